#pragma once

#include "GUI/LayoutGroup.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/Widget.h"

namespace Zephal::Audio::Plugin::SettingsLayout {

// Alignments of a cell in its slot (Core::Align values).
inline constexpr int kLeft = 0;
inline constexpr int kCentre = 1;
inline constexpr int kRight = 2;
inline constexpr int kTop = 0;

// What the panes share: the system colour of text backgrounds, the height and bold weight of their
// texts, the height of a separator, and the row count that lets a table take its rows from its cells.
inline constexpr int kTextBackgroundColour = 2;
inline constexpr int kFontHeight = 14;
inline constexpr int kBoldWeight = 700;
inline constexpr int kSeparatorHeight = 5;
inline constexpr int kRowFromCells = -1;

// A pane's content root: a light widget filled with the text background colour.
GUI::ILightWidget* MakePaneContentRoot();

// Options that place a cell by alignment only: no relative size, no flex.
Layout::CLayoutOptions Aligned(int hAlign, int vAlign);
// A cell (margins 0, spacing 0, vertical) for a native widget or a light widget at its current
// size, added to the group, which owns it.
void AddWidget(Layout::IGroupLayoutCell& group, GUI::IWidget& widget, int hAlign, int vAlign);
void AddLightWidget(Layout::IGroupLayoutCell& group, GUI::ILightWidget& widget, int hAlign, int vAlign);
// A new group with automatic size added to the group, which owns it; returned for filling.
Layout::CGroupLayoutCell& AddGroup(Layout::IGroupLayoutCell& group, int hMargin, int vMargin, int spacing,
                                   int layoutType, int hAlign, int vAlign);
// An empty vertical group (margins 0, spacing 0), centred: a spacer.
void AddSpacer(Layout::IGroupLayoutCell& group);

}  // namespace Zephal::Audio::Plugin::SettingsLayout
