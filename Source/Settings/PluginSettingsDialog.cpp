/*
 * Modal settings dialog that shows each settings pane as a tab and reports which button closed it.
 * The panes edit the caller's values directly. Ok and Cancel only set the result that RunModal
 * returns, then close the native window. OnOpen builds the tabs and buttons under a working
 * cursor, and adds each button listener once. WriteState and ReadState save and restore the
 * selected tab.
 */
#include "Settings/PluginSettingsDialog.h"

#include "Desktop/Services/PlatformCursor.h"
#include "Desktop/Views/DesktopRef.h"
#include "GUI/WidgetLayoutCell.h"
#include "Graphics/Cursor.h"
#include "Platform/PlatformUtilities.h"
#include "Settings/SettingsDialogSizes.h"
#include "Settings/SettingsLayout.h"

#include <string>

namespace Zephal::Audio::Plugin {

using namespace SettingsLayout;

namespace {

constexpr int kWorkingCursor = 11;

// Null or empty settings lists get no tab.
bool HasItems(const Containers::IVector<IMIDICCSetting>* settings)
{
    return settings != nullptr && settings->GetCount() > 0;
}

// Shows the working cursor while the dialog builds, then the one shown before.
class CWorkingCursor
{
public:
    // Remembers the current cursor before switching. If the working cursor cannot be made, the
    // cursor is left as it is.
    CWorkingCursor() : m_Previous(GUI::GetCurrentCursor()), m_Working(GUI::CCursor::CreateSystemCursor(kWorkingCursor))
    {
        if (m_Working != nullptr)
            GUI::SetCurrentCursor(m_Working->GetNativeCursor());
    }
    CWorkingCursor(const CWorkingCursor&) = delete;
    CWorkingCursor& operator=(const CWorkingCursor&) = delete;
    // Runs on every exit from the scope, so the previous cursor comes back even when OnOpen
    // returns false.
    ~CWorkingCursor() { GUI::SetCurrentCursor(m_Previous.Get()); }

private:
    Desktop::TDesktopRef<Desktop::CPlatformCursor> m_Previous;
    std::unique_ptr<GUI::CCursor> m_Working;
};

}  // namespace

// Without a skin path, the General pane is bound to the dialog's own empty m_NoSkinPath, so its
// reference always refers to something. Both MIDI panes share one learn message, and the
// automation pane shows the output parameters.
CPluginSettingsDialog::CPluginSettingsDialog(
    CConstMIDICCMessageTimerProxy* learnMessage, DataModel::CCaptureText* skinPath,
    const IConstSettingParams* inputParams, Containers::IVector<IMIDICCSetting>* midiInput,
    const IConstSettingParams* outputParams, Containers::IVector<IMIDICCSetting>* midiOutput,
    Containers::IVector<IAutomationSetting>* automation, Core::TValue<double>* refreshRate,
    Core::TValue<bool>* useGlobalSkin, Core::TValue<bool>* midiInputUsesGlobal,
    Core::TValue<bool>* midiOutputUsesGlobal, Core::TValue<bool>* automationUsesGlobal)
    : CWidgetEventsTarget(*CWindow::GetEventsHandler()), m_NoSkinPath(""), m_MIDIInput(midiInput),
      m_MIDIOutput(midiOutput),
      m_GeneralPane(skinPath != nullptr ? *skinPath : m_NoSkinPath, useGlobalSkin, refreshRate),
      m_MIDIInputPane(learnMessage, inputParams, midiInput, midiInputUsesGlobal),
      m_MIDIOutputPane(learnMessage, outputParams, midiOutput, midiOutputUsesGlobal),
      m_AutomationPane(outputParams, automation, automationUsesGlobal)
{
    // Set before any opening, so the output pane offers channels 1 to 16.
    m_MIDIOutputPane.SetOutputFlavour(true);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
    // The listeners are removed before the commands are freed, so neither button is left holding a
    // freed listener.
    if (m_OkCommand != nullptr)
        m_OkButton.GetClickedEventProvider().RemoveListener(m_OkCommand.get());
    if (m_CancelCommand != nullptr)
        m_CancelButton.GetClickedEventProvider().RemoveListener(m_CancelCommand.get());
    m_OkCommand.reset();
    m_CancelCommand.reset();
    // No callback of the closing native window may reach the members as they go.
    DestroyNativeView();
}

bool CPluginSettingsDialog::RunModal()
{
    CWindow::RunModal();
    // The value set last by OnOk or OnCancel.
    return m_Result;
}

void CPluginSettingsDialog::AddPane(GUI::Widgets::CScrollablePane& pane, const char* label)
{
    // Every pane gets the same fixed size and position inside the tab widget.
    pane.SetSize(Core::C2DSize(kSettingsPaneWidth, kSettingsPaneHeight));
    pane.SetPosition(Core::C2DPoint(kSettingsPaneLeft, kSettingsPaneTop));
    m_TabWidget.AddTab(&pane, label);
}

bool CPluginSettingsDialog::OnOpen(const GUI::IWindowCreateEvent& event)
{
    // Shown while the tabs and buttons are built, and restored on every return.
    const CWorkingCursor working;
    CWidgetEventsTarget::OnOpen(event);
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;
    GUI::CWidgetLayoutCell root(*content, 4, 4, 4, Layout::kVertical);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);

    m_TabWidget.CreateInParent(content);
    AddPane(m_GeneralPane, "General");
    if (HasItems(m_MIDIInput))
        AddPane(m_MIDIInputPane, "MIDI Input");
    // The automation tab follows the output settings, like the MIDI output tab.
    if (HasItems(m_MIDIOutput)) {
        AddPane(m_MIDIOutputPane, "MIDI Output");
        AddPane(m_AutomationPane, "Automation Output");
    }
    m_TabWidget.SetSize(Core::C2DSize(kSettingsTabWidgetWidth, kSettingsTabWidgetHeight));
    AddWidget(root, m_TabWidget, kCentre, kCentre);

    m_OkButton.CreateInParent(content);
    m_OkButton.SetTitle("Ok");
    m_CancelButton.CreateInParent(content);
    m_CancelButton.SetTitle("Cancel");
    // The root layout takes the button group through AddCell.
    auto* buttons = new Layout::CGroupLayoutCell(0, 0, 2, 2, 5, Layout::kHorizontal);
    AddWidget(*buttons, m_OkButton, kCentre, kCentre);
    AddWidget(*buttons, m_CancelButton, kCentre, kCentre);
    root.AddCell(buttons, Aligned(kRight, kCentre), true);
    root.Relayout();

    // Opening the same dialog again adds no second listeners.
    if (m_OkCommand == nullptr) {
        m_OkCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnOk);
        m_OkButton.GetClickedEventProvider().AddListener(m_OkCommand.get());
    }
    if (m_CancelCommand == nullptr) {
        m_CancelCommand =
            std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnCancel);
        m_CancelButton.GetClickedEventProvider().AddListener(m_CancelCommand.get());
    }
    return true;
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event)
{
    // The tab widget lets go of the panes, which are members of the dialog and live on.
    m_TabWidget.RemoveAllTabs();
    CWidgetEventsTarget::OnDestroy(event);
}

void CPluginSettingsDialog::OnOk()
{
    m_Result = true;
    DestroyNativeView();
}

void CPluginSettingsDialog::OnCancel()
{
    m_Result = false;
    DestroyNativeView();
}

bool CPluginSettingsDialog::WriteState(Serialization::IWriteDataStream& stream)
{
    // Both keys are written even when the first write fails; the result is true only when both
    // succeed.
    const bool version = stream.WriteInt("v", 0);
    const bool tab = stream.WriteInt("tab", m_TabWidget.GetSelectedIndex());
    return version && tab;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Writing does not change the dialog; the cast lets the const override reuse WriteState.
    return const_cast<CPluginSettingsDialog*>(this)->WriteState(stream);
}

bool CPluginSettingsDialog::ReadState(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    int tab = -1;
    const bool versionRead = stream.ReadInt("v", version);
    const bool tabRead = stream.ReadInt("tab", tab);
    const bool read = versionRead && tabRead;
    // The tab is selected only when both keys are read. The version value is read but not checked.
    if (read)
        m_TabWidget.SelectTab(tab);
    return read;
}

Core::CCharString MakeSettingsDialogTitle(const char* productName, bool global)
{
    // For example, "Synth" with global set gives "Synth Global Settings"; a null or empty name
    // gives just the kind.
    const std::string kind = global ? "Global Settings" : "Current Preset Settings";
    if (productName == nullptr || productName[0] == '\0')
        return Core::CCharString(kind.c_str());
    return Core::CCharString((std::string(productName) + " " + kind).c_str());
}

}  // namespace Zephal::Audio::Plugin
