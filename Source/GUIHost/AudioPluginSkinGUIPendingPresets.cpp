// Replaced when the preset operations land; until then these entries do nothing.
#include "GUIHost/AudioPluginSkinGUI.h"

namespace Zephal::Audio::Plugin {

void CAudioPluginSkinGUI::LoadFactoryPreset(int)
{
}

void CAudioPluginSkinGUI::LoadPreset()
{
}

void CAudioPluginSkinGUI::SavePreset()
{
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
}

}  // namespace Zephal::Audio::Plugin
