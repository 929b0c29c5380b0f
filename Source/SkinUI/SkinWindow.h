#pragma once

#include "Core/CharString.h"
#include "Core/EventProvider.h"
#include "Core/HistoryManager.h"
#include "Core/MemMessageLog.h"
#include "Core/Serializable.h"
#include "Core/ThreadInvokerSerializer.h"
#include "Core/ThreadedTimer.h"
#include "Core/TimerSerializer.h"
#include "GUI/CustomWidget.h"
#include "Graphics/GraphicResourcesManager.h"
#include "Platform/InputTarget.h"
#include "Platform/WidgetEventsTarget.h"
#include "SkinModel/SkinModelState.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinData.h"
#include "SkinUI/SkinUIFactory.h"
#include "SkinUI/SkinWindowInterfaces.h"

#include <atomic>
#include <memory>

namespace Zephal::SkinEngine {

// The native child widget that shows one skin document and owns everything the skin creates.
// Creating its view parses the skin, builds the model and the widgets, restores the saved skin
// state and starts the refresh machinery; closing the view saves the state and unloads the skin.
// Main thread, except that any thread may post commands to the skin model's thread invoker
// ("model_thread"), which runs them on the main thread at its next flush.
class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public GUI::CWidgetEventsTarget,
                       public GUI::IContextMenuOwner
{
public:
    static constexpr int kModelThreadPeriodMs = 50;

    CGUISkinWindow();
    CGUISkinWindow(const CGUISkinWindow&) = delete;
    CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;
    ~CGUISkinWindow() override;

    // The pre-pass alone: the skin model's exposure requests when it succeeded without an error
    // message, else null. The log is reported (when the report is on) and cleared.
    ISkinModelExposure* PreParse(const char* path);
    // Stores the skin file, shows or hides the widget and creates its view inside the parent, which
    // loads the skin; true when the view exists.
    bool Create(GUI::IWidget* parent, const char* path, bool visible);

    void SetAuthor(const char* text) override { m_Author.SetString(text); }
    void SetComment(const char* text) override { m_Comment.SetString(text); }
    void SetName(const char* text) override { m_Name.SetString(text); }
    void SetLanguageVersion(const char* text) override { m_LanguageVersion.SetString(text); }
    void SetEngineVersion(const char* text) override { m_EngineVersion.SetString(text); }
    const char* GetAuthor() const { return m_Author.GetString(); }
    const char* GetComment() const { return m_Comment.GetString(); }
    const char* GetName() const { return m_Name.GetString(); }
    const char* GetLanguageVersion() const { return m_LanguageVersion.GetString(); }
    const char* GetEngineVersion() const { return m_EngineVersion.GetString(); }
    const char* GetSkinFile() const { return m_SkinFile.GetString(); }
    void SetShowInfo(bool show) override { m_ShowInfo = show; }
    void SetShowWarnings(bool show) override { m_ShowWarnings = show; }
    void SetShowReport(bool show) { m_ShowReport = show; }
    ISkinUI* GetSkinUI() override { return &m_SkinData; }
    CGUISkinData& GetSkinData() { return m_SkinData; }
    void SetRefreshPriority(unsigned priority) override;
    bool IsLoaded() const override { return m_Loaded; }
    Core::IEventProvider& GetLoadedChangedEvent() override { return m_LoadedChanged; }
    void SetBackgroundDrawer(Graphics::I2DGraphics* drawer) override;
    Graphics::I2DGraphics* GetBackgroundDrawer() const { return m_Background.get(); }
    // The stored opacity is shown as the native window's alpha (see ComputeSkinWindowAlpha); a
    // changed value is announced while the widget has a native window.
    void SetOpacity(float opacity) override;
    // 1 when the native window is opaque, else the stored opacity.
    float GetOpacity() const override;
    // Shows the stored opacity again, after the widget moved to another native window.
    void ReapplyOpacity() { SetOpacity(m_Opacity); }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    // Fired on the main thread after a persistent object of the skin model changed.
    Core::IEventProvider& GetStateChangedEventProvider() { return m_StateChanged; }

    // "version" 2 and the object "state": the skin model's state (taken from the model first while
    // a skin is loaded, else the state last read or saved).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Without "version" the old format (the state's own fields); without "state" the saved state is
    // cleared. The state is applied to the model; true when "version" was read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Stops the timers and the model thread, drops its queued commands and closes the skin.
    void Unload();

    // What the plug-in window's controller hands the window: the command its context-menu gesture
    // runs and the history that keeps a snapshot at the end of an edit gesture that changed a
    // value (both may be null; not owned).
    void SetContextMenuCommand(Core::ICommand* command) { m_ContextMenuCommand = command; }
    Core::ICommand* GetContextMenuCommand() const { return m_ContextMenuCommand; }
    void SetHistoryManager(Serialization::IHistoryManager* history) { m_HistoryManager = history; }
    Serialization::IHistoryManager* GetHistoryManager() const { return m_HistoryManager; }
    // Listeners for another model's events, any thread: the first posts the window's state-changed
    // event to the window's thread, the second marks that a value changed during the current edit
    // gesture.
    Core::ICommand& GetModelChangedNotifier() { return m_ModelChangedNotifier; }
    Core::ICommand& GetGestureChangedMarker() { return m_GestureChangedMarker; }
    bool IsGestureChanged() const { return m_GestureChanged.load(); }
    // An edit gesture begins (the mark is cleared) or ends (a marked gesture stores a snapshot).
    void BeginEditGesture() { m_GestureChanged.store(false); }
    void EndEditGesture();
    // Runs the context-menu command when there is one: a right press anywhere in the window.
    void OnContextMenuGesture() override;

    CSkinUIFactory& GetFactory() { return m_Factory; }
    CSkinParser& GetParser() { return m_Parser; }
    CoreUtilities::CMemMessageLog& GetLog() { return m_Log; }
    System::CThreadInvokerSerializer& GetModelThread() { return m_ModelThread; }
    System::CTimerSerializer& GetTimerSerializer() { return m_TimerSerializer; }
    System::CThreadedTimer& GetThreadedTimer() { return m_ThreadedTimer; }

    // Widget events.
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void OnMovedToWindow(const GUI::IEvent& event) override;
    GUI::IWidgetEventsTarget* GetEventsHandler() override { return this; }
    Graphics::I2DGraphics* GetDrawer() override { return m_Background.get(); }

private:
    class CStateChangedCommand;

    bool OnCreate();
    void RegisterModelThread();
    void OnModelStateChanged();
    void HookStateRelay(bool hook);
    void ShowReport();
    void PostStateChanged();
    void MarkGestureChanged() { m_GestureChanged.store(true); }

    GUI::CResourcesManager::CUser m_ResourcesUser;
    CoreUtilities::CMemMessageLog m_Log;
    Core::TCommand<CGUISkinWindow> m_StateChangedRelay{this, &CGUISkinWindow::OnModelStateChanged};
    bool m_RelayHooked = false;
    Core::CCharString m_Author;
    Core::CCharString m_Name;
    Core::CCharString m_Comment;
    Core::CCharString m_LanguageVersion;
    Core::CCharString m_EngineVersion;
    Core::CCharString m_SkinFile;
    bool m_ShowWarnings = true;
    bool m_ShowInfo = false;
    bool m_ShowReport = true;
    bool m_Loaded = false;
    // A load failed and what it built is kept, until Unload or the next load (its pre-pass, or
    // the open when there is none).
    bool m_KeepsFailedLoad = false;
    Core::CEventProvider m_LoadedChanged;
    Core::CEventProvider m_StateChanged;
    Core::CEventProvider m_OpacityChanged;
    System::CThreadedTimer m_ThreadedTimer;
    System::CTimerSerializer m_TimerSerializer;
    System::CThreadInvokerSerializer m_ModelThread;
    CGUISkinData m_SkinData;
    CSkinParser m_Parser;
    CSkinUIFactory m_Factory;
    float m_Opacity = 1.0f;
    std::unique_ptr<Graphics::I2DGraphics> m_Background;
    mutable CSkinModel::CState m_SavedState;
    Core::ICommand* m_ContextMenuCommand = nullptr;
    Serialization::IHistoryManager* m_HistoryManager = nullptr;
    std::atomic<bool> m_GestureChanged{false};
    Core::TCommand<CGUISkinWindow> m_ModelChangedNotifier{this, &CGUISkinWindow::PostStateChanged};
    Core::TCommand<CGUISkinWindow> m_GestureChangedMarker{this, &CGUISkinWindow::MarkGestureChanged};
    // The skin data's first capture begins an edit gesture, its last capture's end ends it.
    Core::TCommand<CGUISkinWindow> m_GestureBegin{this, &CGUISkinWindow::BeginEditGesture};
    Core::TCommand<CGUISkinWindow> m_GestureEnd{this, &CGUISkinWindow::EndEditGesture};
};

}  // namespace Zephal::SkinEngine
