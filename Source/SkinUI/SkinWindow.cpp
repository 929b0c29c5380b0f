#include "SkinUI/SkinWindow.h"

#include "Core/DynamicObject.h"
#include "Core/FreeMemory.h"
#include "Core/Ownership.h"
#include "Graphics/PictureHolder.h"
#include "Platform/NativeWindow.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinParser/SkinParsingReport.h"
#include "SkinUI/SkinWindowAlpha.h"

namespace Zephal::SkinEngine {

using Core::IMessageLog;

// Tells the window's listeners, on the main thread, that the skin state changed. Posted to the skin
// model's thread invoker, whose queue Unload discards: it never runs for a window that went.
class CGUISkinWindow::CStateChangedCommand : public Core::ICommand
{
public:
    explicit CStateChangedCommand(CGUISkinWindow& window) : m_Window(window) {}
    void Execute() override { m_Window.m_StateChanged.Notify(); }

private:
    CGUISkinWindow& m_Window;
};

namespace {

// The process-wide resources manager, held by the user from now on.
GUI::CResourcesManager* AcquireResources(GUI::CResourcesManager::CUser& user)
{
    user.Acquire();
    return GUI::CResourcesManager::GetInstance();
}

}  // namespace

CGUISkinWindow::CGUISkinWindow()
    : CWidgetEventsTarget(GetDefaultEventsHandler()), m_ThreadedTimer(GetThreadInvoker(), false),
      m_TimerSerializer(GetTimerProvider()),
      m_ModelThread(GetThreadInvoker(), &m_TimerSerializer, kModelThreadPeriodMs),
      m_SkinData(&m_TimerSerializer, &m_ModelThread, &m_Log), m_Parser(&m_Log),
      m_Factory(&m_Log, &m_Parser, this, AcquireResources(m_ResourcesUser))
{
    m_SkinData.GetBeginCaptureEvent().AddListener(&m_GestureBegin);
    m_SkinData.GetEndCaptureEvent().AddListener(&m_GestureEnd);
}

CGUISkinWindow::~CGUISkinWindow()
{
    // The close handling runs while the window is whole.
    if (GetNativeHandle() != nullptr)
        DestroyNativeView();
    Unload();
    m_SkinData.GetBeginCaptureEvent().RemoveListener(&m_GestureBegin);
    m_SkinData.GetEndCaptureEvent().RemoveListener(&m_GestureEnd);
    m_Background.reset();
    if (GUI::CResourcesManager* resources = GUI::CResourcesManager::GetInstance())
        resources->Purge(false);
}

// --- Loading -----------------------------------------------------------------------------------------

void CGUISkinWindow::ShowReport()
{
    if (m_ShowReport)
        ShowSkinParsingReport(m_Log, GetNativeHandle(), m_ShowWarnings, m_ShowInfo);
}

ISkinModelExposure* CGUISkinWindow::PreParse(const char* path)
{
    // The next load starts here when the host pre-parses: what a failed load kept goes first, so
    // that the exposure the host now makes stays for the load.
    if (m_KeepsFailedLoad)
        Unload();
    const bool parsed = m_Factory.PreParseModel(path);
    const int errors = m_Log.GetMessagesCount(IMessageLog::kError);
    ShowReport();
    m_Log.Clear();
    if (!parsed || errors != 0)
        return nullptr;
    return &m_SkinData.GetSkinModel().GetExposureRequests();
}

bool CGUISkinWindow::Create(GUI::IWidget* parent, const char* path, bool visible)
{
    m_SkinFile.SetString(path);
    SetVisible(visible);
    return CreateInParent(parent) && GetNativeHandle() != nullptr;
}

bool CGUISkinWindow::OnOpen(const GUI::IWindowCreateEvent& event)
{
    // What a failed load kept goes before the next load builds anew (unless a pre-pass took it).
    if (m_KeepsFailedLoad)
        Unload();
    m_Opacity = 1.0f;
    const bool opened = CWidgetEventsTarget::OnOpen(event);
    SetAutoFocus(false);
    if (!opened)
        return false;
    return OnCreate();
}

void CGUISkinWindow::RegisterModelThread()
{
    auto* object = new Runtime::CDynamicObject();
    object->AddMember(new Core::TOwnership<Core::IRefreshTime>(&m_ModelThread, 0),
                      TMemberId<Core::IRefreshTime>::Get());
    m_SkinData.GetSkinModel().GetObjects().Register("model_thread", object, true);
}

bool CGUISkinWindow::OnCreate()
{
    RegisterModelThread();
    const bool parsed = m_Factory.ParseSkin(m_SkinFile.GetString());
    const int errors = m_Log.GetMessagesCount(IMessageLog::kError);
    ShowReport();
    const Core::C2DSize size = GetSize();
    if (size.width == 0 || size.height == 0)
        SetSize({20, 20});
    bool result = false;
    if (errors == 0 && parsed) {
        if (GUI::CResourcesManager* resources = GUI::CResourcesManager::GetInstance())
            resources->Purge(false);
        m_SkinData.GetSkinModel().RestoreState(m_SavedState);
        HookStateRelay(true);
        m_Log.Clear();
        m_ModelThread.Start();
        if (m_SkinData.GetRefreshPriority() != 0)
            m_ThreadedTimer.SetEnabled(true);
        m_Loaded = true;
        m_LoadedChanged.Notify();
        result = true;
    } else {
        // What was built stays until Unload: the view that the failed open removes takes nothing
        // of it along. What it holds that costs goes at once.
        m_Log.Clear();
        if (auto* background = dynamic_cast<Graphics::IPictureHolder*>(m_Background.get()))
            background->ReleasePictures();
        m_SkinData.ReleaseRefusedLoad(GUI::CResourcesManager::GetInstance());
        m_KeepsFailedLoad = true;
    }
    m_Parser.Reset();
    m_Parser.ClearFileCache();
    m_Factory.Reset();
    // What a refused load freed (its decoded pictures above all) goes back to the system rather
    // than staying with the allocator, which would keep the process as large as the load made it.
    // (A loaded skin keeps its pictures; the walk over the allocator's arenas is not worth its
    // milliseconds on every load.)
    if (!result)
        Core::ReturnFreeMemory();
    return result;
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event)
{
    // A skin that did not load holds a half-built model: the saved state stays as it was given.
    if (m_Loaded)
        m_SkinData.GetSkinModel().SaveState(m_SavedState);
    CWidgetEventsTarget::OnDestroy(event);
    if (!m_KeepsFailedLoad)
        Unload();
}

void CGUISkinWindow::Unload()
{
    m_KeepsFailedLoad = false;
    m_ThreadedTimer.SetEnabled(false);
    m_ModelThread.Stop();
    m_ModelThread.ClearQueue();
    HookStateRelay(false);
    m_SkinData.Close();
    m_ModelThread.ClearQueue();
    if (m_Loaded) {
        m_Loaded = false;
        m_LoadedChanged.Notify();
    }
}

// --- State -------------------------------------------------------------------------------------------

void CGUISkinWindow::HookStateRelay(bool hook)
{
    if (hook == m_RelayHooked)
        return;
    Core::IEventProvider& changed = m_SkinData.GetSkinModel().GetStateChangedEventProvider();
    if (hook)
        changed.AddListener(&m_StateChangedRelay);
    else
        changed.RemoveListener(&m_StateChangedRelay);
    m_RelayHooked = hook;
}

void CGUISkinWindow::OnModelStateChanged()
{
    if (GetNativeHandle() != nullptr)
        m_ModelThread.Post(new CStateChangedCommand(*this), true);
}

void CGUISkinWindow::PostStateChanged()
{
    // The widget's invoker carries it to the window's thread; one still pending when the window
    // goes is dropped with the invoker.
    GetThreadInvoker()->Post(new CStateChangedCommand(*this), true);
}

void CGUISkinWindow::EndEditGesture()
{
    if (m_GestureChanged.exchange(false) && m_HistoryManager != nullptr)
        m_HistoryManager->StoreState();
}

void CGUISkinWindow::OnContextMenuGesture()
{
    if (m_ContextMenuCommand != nullptr)
        m_ContextMenuCommand->Execute();
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (m_Loaded)
        const_cast<CGUISkinData&>(m_SkinData).GetSkinModel().SaveState(m_SavedState);
    stream.WriteInt("version", 2);
    stream.WriteObject("state", m_SavedState);
    return true;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    const bool hasVersion = stream.ReadInt("version", version);
    if (!hasVersion)
        version = 0;
    if (version <= 1)
        m_SavedState.DeSerialize(stream);
    else if (!stream.ReadObject("state", m_SavedState))
        m_SavedState.Clear();
    m_SkinData.GetSkinModel().RestoreState(m_SavedState);
    return hasVersion;
}

// --- Window odds and ends ------------------------------------------------------------------------------

void CGUISkinWindow::SetRefreshPriority(unsigned priority)
{
    const int stored = static_cast<int>(priority);
    if (stored == m_SkinData.GetRefreshPriority())
        return;
    m_SkinData.SetRefreshPriority(stored);
    const bool threaded = priority == 1 || priority == 2;
    m_TimerSerializer.SetTimerProvider(threaded ? static_cast<System::ITimerProvider*>(&m_ThreadedTimer)
                                                : GetTimerProvider());
}

void CGUISkinWindow::SetBackgroundDrawer(Graphics::I2DGraphics* drawer)
{
    m_Background.reset(drawer);
    if (m_Background != nullptr)
        m_Background->SetSize(GetSize());
}

void CGUISkinWindow::SetOpacity(float opacity)
{
    const float previous = m_Opacity;
    m_Opacity = opacity;
    void* window = GetWindow();
    if (window == nullptr)
        return;
    GUI::SetNativeWindowAlphaValue(window, ComputeSkinWindowAlpha(opacity));
    if (opacity != previous)
        m_OpacityChanged.Notify();
}

float CGUISkinWindow::GetOpacity() const
{
    void* window = const_cast<CGUISkinWindow*>(this)->GetWindow();
    return window != nullptr && GUI::IsNativeWindowAlphaOne(window) ? 1.0f : m_Opacity;
}

void CGUISkinWindow::OnMovedToWindow(const GUI::IEvent& event)
{
    CWidgetEventsTarget::OnMovedToWindow(event);
    SetOpacity(m_Opacity);
}

}  // namespace Zephal::SkinEngine
