#include "Core/WholeFileSave.h"
#include "Core/XmlDataObject.h"
#include "GUIHost/AudioPluginSkinGUI.h"
#include "Platform/FileDialog.h"
#include "Platform/PlatformUtilities.h"
#include "Plugin/AudioPluginDefaultSettings.h"
#include "Plugin/AudioPluginPresets.h"
#include "Plugin/MIDIController.h"

#include <memory>
#include <string>

namespace Zephal::Audio::Plugin {

namespace {

constexpr const char* kPresetRoot = "Preset";
constexpr const char* kPresetFileType = "Presets Files (*.preset)";
constexpr const char* kPresetExtension = "preset";
constexpr const char* kSaveTitle = "Save Preset As";
constexpr const char* kLoadTitle = "Load Preset";
constexpr const char* kSaveFailedText = "Could not save preset file.";
constexpr const char* kSaveFailedTitle = "Save Preset Error";
constexpr const char* kLoadFailedText = "Could not load preset file. Invalid preset file.";
constexpr const char* kLoadFailedTitle = "Load Preset Error";

// Runs a preset file panel; the chosen path, or an empty pointer when the user cancelled.
std::unique_ptr<char[]> RunPresetPanel(GUI::Dialogs::CFileDialog& dialog, const char* title, GUI::IWidget* owner)
{
    dialog.SetTitle(title);
    dialog.AddFileType(kPresetFileType, kPresetExtension);
    char* chosen = nullptr;
    if (!dialog.Run(owner, &chosen))
        return nullptr;
    return std::unique_ptr<char[]>(chosen);
}

}  // namespace

void CAudioPluginSkinGUI::SavePresetAs()
{
    const Serialization::ISerializable* state = m_Connections.GetPluginState();
    if (state == nullptr)
        return;
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetDefaultExtension(kPresetExtension);
    const std::unique_ptr<char[]> path = RunPresetPanel(dialog, kSaveTitle, &m_SkinWindow);
    if (path == nullptr)
        return;
    Serialization::CXmlDataObject document(kPresetRoot);
    // Both steps are tried: a state that could not be written whole is still no reason to write nothing.
    const bool written = state->Serialize(document);
    Core::CCharString reason;
    const bool saved = document.SaveFile(path.get(), &reason);
    if (!saved)
        CoreUtilities::ReportProblem(std::string("The preset was not saved to ") + path.get() + ": " +
                                     reason.GetString());
    if (!saved || !written)
        GUI::ShowMessageBox(m_SkinWindow.GetNativeHandle(), kSaveFailedText, kSaveFailedTitle,
                            GUI::kCriticalAlertStyle);
}

void CAudioPluginSkinGUI::LoadPreset()
{
    Serialization::ISerializable* state = m_Connections.GetPluginState();
    if (state == nullptr)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    const std::unique_ptr<char[]> path = RunPresetPanel(dialog, kLoadTitle, &m_SkinWindow);
    if (path == nullptr)
        return;
    // The data object reads only regular files of a settings file's size, so a pipe, a device or a
    // huge file is refused before anything of it is parsed; any root element name is taken.
    Serialization::CXmlDataObject document(kPresetRoot);
    const bool loaded = document.LoadFile(path.get()) && state->DeSerialize(document);
    if (!loaded)
        GUI::ShowMessageBox(m_SkinWindow.GetNativeHandle(), kLoadFailedText, kLoadFailedTitle,
                            GUI::kCriticalAlertStyle);
    else
        ReloadSkinWithFallbacksWhenEmpty();
    // Also after a failure: the history drops a snapshot equal to the current one.
    StoreUndoSnapshot();
}

void CAudioPluginSkinGUI::LoadFactoryPreset(int index)
{
    IPresets* presets = m_Connections.GetPresets();
    if (presets == nullptr || index < 0 || index >= presets->GetCount())
        return;
    presets->GetAt(index).Load();
    ReloadSkinWithFallbacksWhenEmpty();
    StoreUndoSnapshot();
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
    IAudioPluginDefaultSettings* settings = m_Connections.GetDefaultSettings();
    IMIDIController* midi = m_Connections.GetMIDIController();
    Core::TValue<bool>* inputDefault = m_Connections.GetMIDIInputDefault();
    Core::TValue<bool>* outputDefault = m_Connections.GetMIDIOutputDefault();
    if (settings == nullptr || midi == nullptr || inputDefault == nullptr || outputDefault == nullptr)
        return;
    // The mappings first: the flags are set last, so that nothing that follows a mapping change
    // clears them again.
    settings->GetInputCCSettings(midi->GetInputCCSettings());
    settings->GetOutputCCSettings(midi->GetOutputCCSettings());
    inputDefault->Set(true);
    outputDefault->Set(true);
    StoreUndoSnapshot();
}

void CAudioPluginSkinGUI::ReloadSkinWithFallbacksWhenEmpty()
{
    // A preset's own skin that does not load would leave the open window empty, without even the
    // context menu to choose another: the window falls back as it does when it opens.
    if (m_IsolationView.GetNativeHandle() != nullptr && !m_SkinWindow.IsLoaded())
        LoadSkin();
}

}  // namespace Zephal::Audio::Plugin
