#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/CriticalSection.h"
#include "Core/EventProvider.h"
#include "DataModel/ActionWrapper.h"
#include "GUI/CustomWidget.h"
#include "Plugin/GUIConnections.h"
#include "Plugin/PluginGUI.h"
#include "SkinUI/SkinWindow.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Zephal::Audio::Plugin {

// The skin files a window accepts: regular files no larger than the skin parser reads. Anything
// else (a FIFO, a device, a folder, a huge file, a path longer than the system takes) is refused
// before the parser sees it, so it neither blocks nor floods the window's thread.
constexpr std::uint64_t kMaxSkinFileBytes = 64u * 1024 * 1024;
bool IsLoadableSkinFile(const char* path);

// A skin path as the plug-in state stores it: relative to the data folder when it lies inside it
// (the folder compared letter by letter, so /a/Data is not /a/data), else the normalised path.
Core::CCharString MakeSkinPathRelative(const char* path, const char* dataFolder);
// The stored form back: a path beginning with '/' stays, else it is put under the data folder.
Core::CCharString MakeSkinPathAbsolute(const char* path, const char* dataFolder);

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
    explicit CAudioPluginSkinGUI(const char* dataFolder = nullptr);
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
    SkinEngine::CGUISkinWindow m_SkinWindow;
    GUI::CIsolationWidget m_IsolationView;
    CGUIConnections m_Connections;
    std::unique_ptr<CHistoryAction> m_UndoAction;
    std::unique_ptr<CHistoryAction> m_RedoAction;
    mutable System::CCriticalSection m_Lock;
    bool m_SizeNoticePending = false;
    // Mirrors, for other threads, whether the window has its views.
    std::atomic<bool> m_WindowOpen{false};
};

}  // namespace Zephal::Audio::Plugin
