#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/ContainerInterfaces.h"
#include "Core/DataStream.h"
#include "Core/Serializable.h"
#include "Core/Value.h"
#include "DataModel/CaptureText.h"
#include "Platform/Button.h"
#include "Platform/TabWidget.h"
#include "Platform/WidgetEventsTarget.h"
#include "Platform/WindowBase.h"
#include "Plugin/AutomationSetting.h"
#include "Plugin/MIDICCMessage.h"
#include "Plugin/MIDICCSetting.h"
#include "Settings/AutomationSettingsPane.h"
#include "Settings/GeneralSettingsPane.h"
#include "Settings/MIDICCSettingsPane.h"

#include <memory>

namespace Zephal::Audio::Plugin {

// The modal settings window of the current preset or of the plug-in as a whole: a tab widget with
// "General", "MIDI Input" (when there are input settings), "MIDI Output" and "Automation Output"
// (when there are output settings), and "Ok" and "Cancel" below it. It applies nothing: the panes
// write every edit into the caller's working copies, and RunModal tells whether the user confirmed
// (Ok) or not (Cancel, Escape, the close box). The caller owns every value given and keeps it alive
// until the dialog is destroyed.
//
// Calling order: construct; CreateNative (builds the tabs and the layout); SetTitle; Center;
// ReadState from the state saved for this kind of dialog; SetVisible(true); RunModal; apply the
// copies when it returned true; clear the saved state and WriteState into it; destroy the dialog,
// then the copies. Main thread.
class CPluginSettingsDialog : public GUI::CWindow,
                              public GUI::CWidgetEventsTarget,
                              public virtual Serialization::ISerializable
{
public:
    // The "Current Preset Settings" dialog gives the four use-global flags and no rate, the "Global
    // Settings" dialog the rate and no flags; a pane shows a use-global box exactly when it got its
    // flag, the general pane the rate exactly when it got it. Any of the last five may be null; the
    // learn message, the parameter lists and the settings collections may be null for none.
    CPluginSettingsDialog(CConstMIDICCMessageTimerProxy* learnMessage, DataModel::CCaptureText* skinPath,
                          const IConstSettingParams* inputParams, Containers::IVector<IMIDICCSetting>* midiInput,
                          const IConstSettingParams* outputParams, Containers::IVector<IMIDICCSetting>* midiOutput,
                          Containers::IVector<IAutomationSetting>* automation, Core::TValue<double>* refreshRate,
                          Core::TValue<bool>* useGlobalSkin, Core::TValue<bool>* midiInputUsesGlobal,
                          Core::TValue<bool>* midiOutputUsesGlobal, Core::TValue<bool>* automationUsesGlobal);
    CPluginSettingsDialog(const CPluginSettingsDialog&) = delete;
    CPluginSettingsDialog& operator=(const CPluginSettingsDialog&) = delete;
    ~CPluginSettingsDialog() override;

    // Runs until the window closes; true only when Ok closed it.
    bool RunModal();
    // "v" 0 and "tab", the selected tab's index (-1 when none was ever selected); true when both
    // were written.
    bool WriteState(Serialization::IWriteDataStream& stream);
    // Reads "v" (ignored) and "tab"; only when both were read is the tab selected (an index beyond
    // the tabs present is kept and ignored). True when both were read.
    bool ReadState(const Serialization::IReadDataStream& stream);
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return ReadState(stream); }

    // A titled window with a close box.
    bool CreateNative(void* parentWindow) override { return CreateFrameWindow(parentWindow); }
    GUI::IWidgetEventsTarget* GetEventsHandler() override { return this; }
    // Builds the tabs present, the buttons and the layout; false without a content widget.
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    // Empties the tab view.
    void OnDestroy(const GUI::IEvent& event) override;
    void OnOk();
    void OnCancel();
    // How "Browse..." lets the user pick a skin file (not owned; null: the button does nothing).
    void SetSkinFileChooser(ISkinFileChooser* chooser) { m_GeneralPane.SetFileChooser(chooser); }

    GUI::Widgets::CTabWidget& GetTabWidget() { return m_TabWidget; }
    CGeneralSettingsPane& GetGeneralPane() { return m_GeneralPane; }
    CMIDICCSettingsPane& GetMIDIInputPane() { return m_MIDIInputPane; }
    CMIDICCSettingsPane& GetMIDIOutputPane() { return m_MIDIOutputPane; }
    CAutomationSettingsPane& GetAutomationPane() { return m_AutomationPane; }
    GUI::Widgets::CButton& GetOkButton() { return m_OkButton; }
    GUI::Widgets::CButton& GetCancelButton() { return m_CancelButton; }
    // The listeners on the buttons' clicked events; null before the window was first opened.
    const Core::ICommand* GetOkCommand() const { return m_OkCommand.get(); }
    const Core::ICommand* GetCancelCommand() const { return m_CancelCommand.get(); }

private:
    void AddPane(GUI::Widgets::CScrollablePane& pane, const char* label);

    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_OkCommand;
    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_CancelCommand;
    DataModel::CCaptureText m_NoSkinPath;
    Containers::IVector<IMIDICCSetting>* m_MIDIInput;
    Containers::IVector<IMIDICCSetting>* m_MIDIOutput;
    GUI::Widgets::CTabWidget m_TabWidget;
    CGeneralSettingsPane m_GeneralPane;
    CMIDICCSettingsPane m_MIDIInputPane;
    CMIDICCSettingsPane m_MIDIOutputPane;
    CAutomationSettingsPane m_AutomationPane;
    GUI::Widgets::CButton m_OkButton;
    GUI::Widgets::CButton m_CancelButton;
    bool m_Result = false;
};

// The window's title: the product name, a blank and "Current Preset Settings" or "Global Settings";
// the kind's name alone without a product name (null or empty).
Core::CCharString MakeSettingsDialogTitle(const char* productName, bool global);

}  // namespace Zephal::Audio::Plugin
