// Replaced when the preset operations land; until then a factory entry only loads its preset.
#include "GUIHost/AudioPluginSkinGUI.h"
#include "Plugin/AudioPluginPresets.h"

namespace Zephal::Audio::Plugin {

void CAudioPluginSkinGUI::LoadFactoryPreset(int index)
{
    IPresets* presets = m_Connections.GetPresets();
    if (presets != nullptr && index >= 0 && index < presets->GetCount())
        presets->GetAt(index).Load();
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
