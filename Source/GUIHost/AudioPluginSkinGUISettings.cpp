// The window's settings dialogs: working copies of the preset's or the global settings, a modal
// dialog over them, and applying them when the user confirms.
#include "GUIHost/AudioPluginSkinGUI.h"
#include "Platform/FileDialog.h"
#include "Plugin/AudioPluginDefaultSettings.h"
#include "Plugin/MIDIController.h"
#include "Settings/PluginSettingsDialog.h"
#include "Settings/SettingsLearnMessage.h"

#include <memory>

namespace Zephal::Audio::Plugin {

namespace {

using DataModel::Objects::IConstCaptureParam;

// A vector seen read-only as a vector of a base interface: element i is the source's element
// i + offset; a count of -1 takes the source's count minus the offset.
template <class To, class From>
class TConstVectorAdapter : public Containers::IConstVector<To>
{
public:
    // The source is held by pointer and not owned, so it must outlive the adapter; offset and
    // count are stored as given and are clamped only in GetCount.
    explicit TConstVectorAdapter(const Containers::IConstVector<From>* source, int offset = 0, int count = -1)
        : m_Source(source), m_Offset(offset), m_Count(count)
    {
    }
    // With a null source the adapter is empty, and GetAt must then not be called.
    int GetCount() const override
    {
        if (m_Source == nullptr)
            return 0;
        const int available = m_Source->GetCount() - m_Offset;
        // For example, a source of 10 with offset 2 gives 8 for a count of -1 and also for a count
        // of 20, and 5 for a count of 5; an offset of 12 gives -2, which the next line raises to
        // 0.
        const int count = m_Count < 0 || m_Count > available ? available : m_Count;
        return count > 0 ? count : 0;
    }
    // There is no range or null check: the caller keeps index below GetCount(). The From element
    // is returned as its To base, so each From must derive from To.
    const To& GetAt(int index) const override { return m_Source->GetAt(index + m_Offset); }

private:
    const Containers::IConstVector<From>* m_Source;
    int m_Offset;
    int m_Count;
};

using CInputParamsAdapter = TConstVectorAdapter<IConstCaptureParam, DataModel::Objects::ICaptureParam>;

// "Browse..." of the general pane: the platform's file-open panel, titled for the dialog's kind.
class CSkinGUIFileChooser : public ISkinFileChooser
{
public:
    // The flag only picks the panel's title; the panel itself is the same for both dialogs.
    explicit CSkinGUIFileChooser(bool global) : m_Global(global) {}
    bool ChooseFile(const char* typeName, const char* extension, const char* initialPath, GUI::IWidget* parent,
                    Core::CCharString& chosen) override
    {
        GUI::Dialogs::CFileOpenDialog panel;
        panel.SetTitle(m_Global ? "Choose global skin" : "Choose skin for current preset");
        panel.AddFileType(typeName, extension);
        if (initialPath != nullptr)
            panel.SetInitialPath(initialPath);
        char* path = nullptr;
        // A cancelled run or a run that gives no path counts as no choice; a path handed back by a
        // failed run is freed here, and delete[] on null does nothing.
        if (!panel.Run(parent, &path) || path == nullptr) {
            delete[] path;
            return false;
        }
        chosen = Core::CCharString(path, true);
        return true;
    }

private:
    bool m_Global;
};

// Each element a copy of the source's.
void CopyInto(const Containers::IConstVector<IMIDICCSetting>& source, CMIDICCSettings& copy)
{
    // The resize comes before the copy, so the copy ends up with exactly the source's count: a
    // source of 3 over a copy of 5 leaves 3.
    copy.GetVector().Resize(source.GetCount(), true);
    for (int i = 0; i < source.GetCount(); ++i)
        copy.GetVector()[i] = source.GetAt(i);
}

// This is the same as the MIDI overload, for the automation settings.
void CopyInto(const Containers::IConstVector<IAutomationSetting>& source, CAutomationSettings& copy)
{
    copy.GetVector().Resize(source.GetCount(), true);
    for (int i = 0; i < source.GetCount(); ++i)
        copy.GetVector()[i] = source.GetAt(i);
}

// A missing flag reads as false, so the dialog shows that choice unchecked.
bool ValueOf(const Core::TValue<bool>* flag)
{
    return flag != nullptr && flag->Get();
}

// With no flag to write, the value is dropped.
void StoreInto(Core::TValue<bool>* flag, bool value)
{
    if (flag != nullptr)
        flag->Set(value);
}

// A missing collection counts as 0, so the global dialog's copies start out empty.
int CountOf(const Containers::IConstCount* collection)
{
    return collection != nullptr ? collection->GetCount() : 0;
}

}  // namespace

// The chooser is set before the dialog is created. The dialog is built hidden, titled, centered
// and given the state saved at its last closing, and only then shown. The result is true only when
// the modal run was confirmed.
bool CAudioPluginSkinGUI::RunSettingsDialog(CPluginSettingsDialog& dialog, bool global,
                                            Serialization::CMemDataObject& state)
{
    CSkinGUIFileChooser chooser(global);
    dialog.SetSkinFileChooser(&chooser);
    dialog.SetVisible(false);
    dialog.CreateInWidget(&m_SkinWindow);
    const DataModel::Objects::IConstProductInfo* product = m_Connections.GetProductInfo();
    dialog.SetTitle(MakeSettingsDialogTitle(product != nullptr ? product->GetName() : nullptr, global));
    dialog.Center();
    dialog.ReadState(state);
    dialog.SetVisible(true);
    // While this is non-null, both Open functions return at once, so a second settings dialog
    // cannot stack on this one.
    m_OpenSettingsDialog = &dialog;
    const bool confirmed = dialog.RunModal();
    m_OpenSettingsDialog = nullptr;
    // The chooser lives on this stack, so the dialog must not keep its address after the return.
    dialog.SetSkinFileChooser(nullptr);
    return confirmed;
}

// When useGlobal is false, the edited copy replaces the live mappings. When it is true, the live
// mappings are filled from the global input or output defaults; without default settings they stay
// as they are.
void CAudioPluginSkinGUI::ApplyPresetMIDISettings(bool useGlobal, const Containers::IVector<IMIDICCSetting>& copy,
                                                  Containers::IVector<IMIDICCSetting>& live, bool input)
{
    if (!useGlobal) {
        CopyMIDICCSettings(copy, live);
        return;
    }
    if (IAudioPluginDefaultSettings* settings = m_Connections.GetDefaultSettings()) {
        if (input)
            settings->GetInputCCSettings(live);
        else
            settings->GetOutputCCSettings(live);
    }
}

// The dialog edits only working copies of the controller's mappings, the automation, the
// use-global flags and the skin path. Confirming applies them to the live objects; cancelling
// drops them.
void CAudioPluginSkinGUI::OpenPresetSettings()
{
    IMIDIController* controller = m_Connections.GetMIDIController();
    if (controller == nullptr || m_OpenSettingsDialog != nullptr)
        return;
    auto input = std::make_unique<CMIDICCSettings>();
    auto output = std::make_unique<CMIDICCSettings>();
    auto automation = std::make_unique<CAutomationSettings>();
    CopyInto(controller->GetInputCCSettings(), *input);
    CopyInto(controller->GetOutputCCSettings(), *output);
    CopyInto(controller->GetAutomationSettings(), *automation);
    // The skin flag starts from m_UseDefaultSkin, and the MIDI and automation flags start from the
    // connections.
    auto useGlobalSkin = std::make_unique<Core::TValue<bool>>(m_UseDefaultSkin);
    auto inputUsesGlobal = std::make_unique<Core::TValue<bool>>(ValueOf(m_Connections.GetMIDIInputDefault()));
    auto outputUsesGlobal = std::make_unique<Core::TValue<bool>>(ValueOf(m_Connections.GetMIDIOutputDefault()));
    auto automationUsesGlobal =
        std::make_unique<Core::TValue<bool>>(ValueOf(m_Connections.GetAutomationOutputDefault()));
    auto skinPath = std::make_unique<DataModel::CCaptureText>(m_SkinFilePath);
    auto inputParams = std::make_unique<CInputParamsAdapter>(m_Connections.GetInputParams());
    auto learn = std::make_unique<CSettingsLearnMessage>(controller->GetLastCCMessage());

    // The null argument is the refresh rate, which only the global dialog edits.
    auto dialog = std::make_unique<CPluginSettingsDialog>(
        &learn->GetProxy(), skinPath.get(), inputParams.get(), input.get(), m_Connections.GetOutputParams(),
        output.get(), automation.get(), nullptr, useGlobalSkin.get(), inputUsesGlobal.get(), outputUsesGlobal.get(),
        automationUsesGlobal.get());
    if (RunSettingsDialog(*dialog, false, m_PresetDialogState)) {
        ApplyPresetMIDISettings(inputUsesGlobal->Get(), *input, controller->GetInputCCSettings(), true);
        ApplyPresetMIDISettings(outputUsesGlobal->Get(), *output, controller->GetOutputCCSettings(), false);
        IMIDIController::AutomationSettings& liveAutomation = controller->GetAutomationSettings();
        if (automationUsesGlobal->Get()) {
            if (IAudioPluginDefaultSettings* settings = m_Connections.GetDefaultSettings())
                settings->GetAutomationSettings(liveAutomation);
        } else {
            // Only indices present in both lists are applied, and only their enabled flag: with 8
            // copied and 6 live, the first 6 change.
            const int count =
                automation->GetCount() < liveAutomation.GetCount() ? automation->GetCount() : liveAutomation.GetCount();
            for (int i = 0; i < count; ++i)
                liveAutomation.GetAt(i).SetEnabled(automation->GetAt(i).IsEnabled());
        }
        // The flags are stored after the mappings, as in ResetPresetMIDISettings.
        StoreInto(m_Connections.GetMIDIInputDefault(), inputUsesGlobal->Get());
        StoreInto(m_Connections.GetMIDIOutputDefault(), outputUsesGlobal->Get());
        StoreInto(m_Connections.GetAutomationOutputDefault(), automationUsesGlobal->Get());
        m_UseDefaultSkin = useGlobalSkin->Get();
        // With the global skin chosen, the edited path text is ignored and the global skin file is
        // used.
        const Core::CCharString path(m_UseDefaultSkin ? GetGlobalSkinFile() : Core::CCharString(skinPath->GetText()));
        // The choice is kept while the window is closed too, so that the next opening shows it.
        if (path != m_SkinFilePath) {
            m_SkinFilePath = path;
            // The skin is loaded only while the window exists; otherwise only the path is stored.
            if (m_SkinWindow.GetNativeHandle() != nullptr)
                LoadSkin();
        }
        // A snapshot and a change notification follow only a confirmed dialog.
        StoreUndoSnapshot();
        NotifyStateChanged();
    }
    // This runs after a cancel too, so that RunSettingsDialog's ReadState restores the dialog's
    // layout at the next opening.
    m_PresetDialogState.Clear();
    dialog->WriteState(m_PresetDialogState);
    // The dialog goes before the copies it edits.
    dialog.reset();
}

// The working copies are sized by the parameter counts and filled from the defaults. Confirming
// writes every one back and saves; the window's skin changes only when it follows the global skin.
void CAudioPluginSkinGUI::OpenGlobalSettings()
{
    IAudioPluginDefaultSettings* settings = m_Connections.GetDefaultSettings();
    if (settings == nullptr || m_OpenSettingsDialog != nullptr)
        return;
    auto input = std::make_unique<CMIDICCSettings>(CountOf(m_Connections.GetInputParams()));
    auto output = std::make_unique<CMIDICCSettings>(CountOf(m_Connections.GetOutputParams()));
    auto automation = std::make_unique<CAutomationSettings>(CountOf(m_Connections.GetOutputParams()));
    settings->GetInputCCSettings(*input);
    settings->GetOutputCCSettings(*output);
    settings->GetAutomationSettings(*automation);
    auto refreshRate = std::make_unique<Core::TValue<double>>(settings->GetOutputRefreshRate());
    auto skinPath = std::make_unique<DataModel::CCaptureText>(GetGlobalSkinFile());
    auto inputParams = std::make_unique<CInputParamsAdapter>(m_Connections.GetInputParams());
    // Without a controller there is no learn source, and the dialog gets a null proxy.
    std::unique_ptr<CSettingsLearnMessage> learn;
    if (IMIDIController* controller = m_Connections.GetMIDIController())
        learn = std::make_unique<CSettingsLearnMessage>(controller->GetLastCCMessage());

    // The four null flags are the use-global choices, which the global dialog does not offer.
    auto dialog = std::make_unique<CPluginSettingsDialog>(
        learn != nullptr ? &learn->GetProxy() : nullptr, skinPath.get(), inputParams.get(), input.get(),
        m_Connections.GetOutputParams(), output.get(), automation.get(), refreshRate.get(), nullptr, nullptr, nullptr,
        nullptr);
    if (RunSettingsDialog(*dialog, true, m_GlobalDialogState)) {
        settings->SetInputCCSettings(*input);
        settings->SetOutputCCSettings(*output);
        settings->SetAutomationSettings(*automation);
        settings->SetSkinFile(skinPath->GetText());
        settings->SetOutputRefreshRate(refreshRate->Get());
        // Save runs after all the setters, so a single save stores all of them.
        settings->Save();
        const Core::CCharString path(skinPath->GetText());
        // A preset with its own skin keeps it. While the window is closed, m_SkinFilePath is not
        // changed here.
        if (m_UseDefaultSkin && path != m_SkinFilePath && m_SkinWindow.GetNativeHandle() != nullptr) {
            m_SkinFilePath = path;
            LoadSkin();
            StoreUndoSnapshot();
        }
    }
    m_GlobalDialogState.Clear();
    dialog->WriteState(m_GlobalDialogState);
    // The dialog goes before the copies it edits.
    dialog.reset();
}

// Only an edit made while the skin data is captured turns the preset's input mappings into its own
// by clearing the use-global flag; changes outside a capture, such as ResetPresetMIDISettings,
// leave the flag set.
void CAudioPluginSkinGUI::OnMIDIInputSettingEdited()
{
    if (m_SkinWindow.GetSkinData().IsCaptured() && m_Connections.GetMIDIInputDefault() != nullptr)
        m_Connections.GetMIDIInputDefault()->Set(false);
}

// This is the same rule for the output mappings and their flag.
void CAudioPluginSkinGUI::OnMIDIOutputSettingEdited()
{
    if (m_SkinWindow.GetSkinData().IsCaptured() && m_Connections.GetMIDIOutputDefault() != nullptr)
        m_Connections.GetMIDIOutputDefault()->Set(false);
}

}  // namespace Zephal::Audio::Plugin
