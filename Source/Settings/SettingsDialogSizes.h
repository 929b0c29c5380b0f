#pragma once

namespace Zephal::Audio::Plugin {

// The settings dialog's tab widget, each pane in it, and where a pane lies in its tab.
inline constexpr int kSettingsTabWidgetWidth = 680;
inline constexpr int kSettingsTabWidgetHeight = 540;
inline constexpr int kSettingsPaneWidth = 665;
inline constexpr int kSettingsPaneHeight = 510;
inline constexpr int kSettingsPaneLeft = 5;
inline constexpr int kSettingsPaneTop = 24;

}  // namespace Zephal::Audio::Plugin
