#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/CriticalSection.h"
#include "Core/EventProvider.h"
#include "Core/MemDataObject.h"
#include "DataModel/ActionWrapper.h"
#include "GUI/CustomWidget.h"
#include "Platform/RuntimeClassRegistry.h"
#include "Plugin/AudioPluginDataPath.h"
#include "Plugin/GUIConnections.h"
#include "Plugin/MIDICCSetting.h"
#include "Plugin/PluginGUI.h"
#include "SkinUI/SkinWindow.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Zephal::GUI {
class IMenu;
}

namespace Zephal::Audio::Plugin {

class CPluginSettingsDialog;

// The maker as the About box names it.
inline constexpr const char* kMakerName = kMakerFolderName;

// The maker's web address that a product's description gives ("http://..." or "https://...", at
// most one trailing '/' dropped), "" when the description is none: no other scheme, no blank or
// control character, nothing after "://" but the host and path.
std::string MakerWebAddressOf(const char* description);

// The skin files a window accepts: regular files no larger than the skin parser reads. Anything
// else (a FIFO, a device, a folder, a huge file, a path longer than the system takes) is refused
// before the parser sees it, so it neither blocks nor floods the window's thread.
constexpr std::uint64_t kMaxSkinFileBytes = 64u * 1024 * 1024;
bool IsLoadableSkinFile(const char* path);

// The controller of one plug-in instance's window: it owns the skin window and the isolation view
// that holds it inside the host's view, chooses and loads the skin (with the fallbacks to a file the
// user chooses, the global and the factory skin), and keeps the skin choice in the plug-in state
// ("useDefault", "skinFile", then the skin window's "version" and "state").
//
// Threads: every operation on the host's main thread. Serialize and DeSerialize may come from any
// thread: while the window is open the work is sent to the window's thread and waited for without
// holding the controller's lock, so a main thread busy in Open or Close never waits for the caller.
class CAudioPluginSkinGUI : public virtual IPluginGUI
{
public:
    // The data folder, the base of relative skin paths; null takes the module's.
    // The run-time classes of the window's native objects go to the module's registry: the one
    // given, or one this host makes and shares with them.
    explicit CAudioPluginSkinGUI(const char* dataFolder = nullptr, GUI::TRuntimeClassRegistryRef runtimeClasses = {});
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
    ~CAudioPluginSkinGUI() override;

    void SetConnections(IPluginGUIConnections* connections) override;
    bool Open(void* parentView) override;
    void Close() override;
    void Show(bool visible) override;
    void SetRect(int left, int top, int right, int bottom) override;
    void Invalidate() override;
    void GetSize(int& width, int& height) override;
    const char* GetTitle() override { return ""; }
    void* GetNativeView() override { return m_IsolationView.GetNativeHandle(); }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChangedEvent; }
    Core::IEventProvider& GetStateChangedEvent() override { return m_StateChangedEvent; }
    float GetOpacity() override { return m_SkinWindow.GetOpacity(); }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_SkinWindow.GetOpacityChangedEvent(); }

    // Always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // The GUI state itself, on the window's thread.
    virtual bool WriteSkinSettings(Serialization::IWriteDataStream& stream) const;
    virtual bool ReadSkinSettings(const Serialization::IReadDataStream& stream);

    // One load of the current skin file: no fallback, no message.
    bool LoadSkinFile();
    // The load with the fallbacks, as the window opens; false when even the factory skin failed.
    bool LoadSkin();
    // Asks the user for a skin file until one loads (true) or the chooser is cancelled (false).
    bool ChooseSkin();
    // "Set Preset Skin...": the preset gets a skin of its own.
    void ChoosePresetSkin();
    // "Use Global Skin": the preset follows the global skin again.
    void UseGlobalSkin();

    bool IsUsingDefaultSkin() const { return m_UseDefaultSkin; }
    const char* GetSkinFilePath() const { return m_SkinFilePath.GetString(); }
    void SetSkinChoice(bool useDefault, const char* path);
    const char* GetDataFolderPath() const { return m_DataFolderPath.GetString(); }
    SkinEngine::CGUISkinWindow& GetSkinWindow() { return m_SkinWindow; }
    const GUI::TRuntimeClassRegistryRef& GetRuntimeClassRegistry() const { return m_RuntimeClasses; }
    GUI::CIsolationWidget& GetIsolationView() { return m_IsolationView; }
    DataModel::Objects::IConstAction* GetUndoAction() const { return m_UndoAction.get(); }
    DataModel::Objects::IConstAction* GetRedoAction() const { return m_RedoAction.get(); }

    // --- Undo and redo from the window ---
    // One step back or forward in the instance's history, when there is one to take; the actions
    // post these same steps to the window's thread.
    void Undo();
    void Redo();

    // --- Presets from the window ---
    // "Save Preset...": the whole plug-in state into a "*.preset" file the user names.
    void SavePresetAs();
    // "Load Preset...": a "*.preset" file the user chooses into the instance, then an undo step.
    void LoadPreset();
    // Factory preset index into the instance, then an undo step; nothing for an index outside the list.
    void LoadFactoryPreset(int index);
    // The preset's MIDI mappings become the global ones again, then an undo step.
    void ResetPresetMIDISettings();

    // --- The plug-in menu, About and links ------------------------------------------------------
    // The pop-up menu at the mouse, over the skin window; the chosen entry runs while it tracks.
    virtual void OpenMenu();
    virtual void DisplayAbout();
    // The maker's root page ("/?plugin") and skins page ("/Skins/?plugin").
    virtual void OpenWebsite();
    virtual void OpenSkinsWebPage();
    virtual void OpenManual();
    virtual void OpenLegalInformation();
    // The maker's web address, from the connected product information's description (see
    // MakerWebAddressOf); "" without product information or address.
    std::string GetMakerWebAddress() const;
    // Opens the maker's address followed by the query path: true once the desktop's opener runs;
    // false, opening nothing, while the product has no web address, and when the opener cannot be
    // started (the user is told).
    bool OpenMakerWebPage(const char* queryPath);
    // The About box's title and text.
    Core::CCharString GetAboutTitle() const;
    Core::CCharString GetAboutText() const;
    // The action the skin window's context-menu gesture and the skin's "OpenMenu" run: posted, so
    // the menu opens after the mouse handling that asked for it.
    DataModel::Objects::IConstAction& GetOpenMenuAction() { return m_OpenMenuAction; }

    // --- The settings dialogs -----------------------------------------------------------------
    // "Preset Settings..." (nothing without a MIDI controller) and "Global Settings..." (nothing
    // without global settings): a modal dialog over working copies, applied on Ok.
    void OpenPresetSettings();
    void OpenGlobalSettings();
    // The dialog while one runs modally, else null (for whoever drives it from inside the run).
    CPluginSettingsDialog* GetOpenSettingsDialog() const { return m_OpenSettingsDialog; }
    // The remembered layouts of the two dialogs ("v", "tab"), kept in memory only.
    const Serialization::CMemDataObject& GetPresetDialogState() const { return m_PresetDialogState; }
    const Serialization::CMemDataObject& GetGlobalDialogState() const { return m_GlobalDialogState; }
    // Editing a preset's MIDI mapping from the skin, inside an edit gesture, makes the preset's own
    // mapping the one in use (input, then output).
    void OnMIDIInputSettingEdited();
    void OnMIDIOutputSettingEdited();
    Core::ICommand& GetMIDIInputEditListener() { return m_MIDIInputEditListener; }
    Core::ICommand& GetMIDIOutputEditListener() { return m_MIDIOutputEditListener; }

private:
    // After a preset was read into the open window: the skin fallbacks when its skin did not load.
    void ReloadSkinWithFallbacksWhenEmpty();

    using CAsyncAction = DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI>;
    // Undo and redo run, and are enabled, as the history says.
    using CHistoryAction = DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>;

    void OnWindowResized();
    void NotifySizeChanged()
    {
        m_SizeNoticePending = false;
        m_SizeChangedEvent.Notify();
    }
    void NotifyStateChanged() { m_StateChangedEvent.Notify(); }
    void HookModelListeners(bool hook);
    void CloseViews();
    Core::CCharString GetGlobalSkinFile() const;
    Core::CCharString GetFactorySkinFile() const;
    void StoreGlobalSkin();
    void StoreUndoSnapshot();
    // Runs work on the window's thread, waiting for it, while the window is open; else here.
    template <class Work>
    void RunOnWindowThread(Work&& work) const;

    bool m_UseDefaultSkin = true;
    Core::CCharString m_SkinFilePath;
    Core::CCharString m_DataFolderPath;
    Core::TCommand<CAudioPluginSkinGUI> m_WindowResized{this, &CAudioPluginSkinGUI::OnWindowResized};
    Core::TCommand<CAudioPluginSkinGUI> m_SizeChangedNotifier{this, &CAudioPluginSkinGUI::NotifySizeChanged};
    Core::CEventProvider m_SizeChangedEvent;
    Core::CEventProvider m_StateChangedEvent;
    Core::TCommand<CAudioPluginSkinGUI> m_StateChangedRelay{this, &CAudioPluginSkinGUI::NotifyStateChanged};
    GUI::TRuntimeClassRegistryRef m_RuntimeClasses;
    SkinEngine::CGUISkinWindow m_SkinWindow;
    GUI::CIsolationWidget m_IsolationView;
    CGUIConnections m_Connections;
    std::unique_ptr<CHistoryAction> m_UndoAction;
    std::unique_ptr<CHistoryAction> m_RedoAction;
    mutable System::CCriticalSection m_Lock;
    bool m_SizeNoticePending = false;
    // Mirrors, for other threads, whether the window has its views.
    std::atomic<bool> m_WindowOpen{false};

    // --- The plug-in menu, About and links ------------------------------------------------------
    using CSyncAction = DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI>;
    bool HasInternals() const { return m_Connections.GetPluginState() != nullptr; }
    void AddFactoryPresets(GUI::IMenu& menu);
    // The permanent actions, titled for the menu.
    CAsyncAction m_OpenMenuAction{"", m_SkinWindow.GetThreadInvoker(), this, &CAudioPluginSkinGUI::OpenMenu};
    CAsyncAction m_LoadPresetAction{"Load Preset...", m_SkinWindow.GetThreadInvoker(), this,
                                    &CAudioPluginSkinGUI::LoadPreset};
    CSyncAction m_SavePresetAction{"Save Preset...", this, &CAudioPluginSkinGUI::SavePresetAs};
    CSyncAction m_AboutAction{"About", this, &CAudioPluginSkinGUI::DisplayAbout};
    CSyncAction m_ManualAction{"User Manual", this, &CAudioPluginSkinGUI::OpenManual};
    CSyncAction m_WebsiteAction{"Check for Updates", this, &CAudioPluginSkinGUI::OpenWebsite};
    CSyncAction m_ResetMIDIAction{"", this, &CAudioPluginSkinGUI::ResetPresetMIDISettings};
    CSyncAction m_LegalAction{"Legal Information", this, &CAudioPluginSkinGUI::OpenLegalInformation};

    // --- The settings dialogs -----------------------------------------------------------------
    // Runs a built dialog: window over the skin window, title, centre, remembered layout, modal
    // run; writes the layout back. True when Ok closed it.
    bool RunSettingsDialog(CPluginSettingsDialog& dialog, bool global, Serialization::CMemDataObject& state);
    void ApplyPresetMIDISettings(bool useGlobal, const Containers::IVector<IMIDICCSetting>& copy,
                                 Containers::IVector<IMIDICCSetting>& live, bool input);
    Serialization::CMemDataObject m_PresetDialogState;
    Serialization::CMemDataObject m_GlobalDialogState;
    CPluginSettingsDialog* m_OpenSettingsDialog = nullptr;
    Core::TCommand<CAudioPluginSkinGUI> m_MIDIInputEditListener{this, &CAudioPluginSkinGUI::OnMIDIInputSettingEdited};
    Core::TCommand<CAudioPluginSkinGUI> m_MIDIOutputEditListener{this, &CAudioPluginSkinGUI::OnMIDIOutputSettingEdited};
};

}  // namespace Zephal::Audio::Plugin
