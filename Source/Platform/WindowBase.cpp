/*
 * Binds a framework window to a desktop window, carries the desktop window's callbacks into
 * framework events and drives its creation, modal run and closing. AttachNativeWindow links both
 * objects, and DetachNativeWindow unlinks them. Every path that ends the native window
 * (destruction, dealloc, a close that leaves it alive) notifies the destroyed event, runs OnClose
 * and then detaches. OnClose stops the thread invoker so that no queued call runs on a closed
 * window. CWindow adds creation inside a parent, panels, Escape handling and a modal loop that
 * ends when the window closes.
 */
#include "Platform/WindowBase.h"

#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopView.h"
#include "Platform/ButtonInterface.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/NativeEvent.h"
#include "Platform/NativeWindow.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/WidgetAdapter.h"

namespace Zephal::GUI {

using Core::C2DRectangle;
using Core::C2DSize;
using Desktop::CDesktopView;
using Desktop::CDesktopWindow;
using Private::CWindowNativeEvent;

// An event without a receiver does nothing on its default path.
void CWindowNativeEvent::CallDefault()
{
    if (m_Receiver != nullptr)
        m_Receiver->DefaultWindowProc(*this);
}

// --- CWindowBase ---

CWindowBase::CWindowBase()
    : m_TimerProvider(Desktop::CDesktop::GetCurrent().GetRunLoop()),
      m_ThreadInvoker(Desktop::CDesktop::GetCurrent().GetRunLoop())
{
}

// The link is removed before closing, so the close can no longer find this half-destroyed object
// through the native window.
CWindowBase::~CWindowBase()
{
    void* handle = GetNativeHandle();
    if (handle == nullptr)
        return;
    DetachNativeWindow();
    CloseNativeWindow(handle);
}

// The size is recorded here so that the first frame callback reports only a real change of size.
void CWindowBase::AttachNativeWindow(CDesktopWindow* window)
{
    window->SetReleasedWhenClosed(true);
    SetWindowBaseOfNativeWindow(window->GetHandle(), this);
    SetNativeHandle(window->GetHandle());
    m_LastFrameSize = GetSize();
}

// The invoker's kind is registered on every call, but the window class only once, and only when
// there is a native window and a superclass name.
void CWindowBase::RegisterRuntimeKinds(const char* windowSuperclassName)
{
    m_WindowSuperclassName = windowSuperclassName;
    RegisterRuntimeKind(GetThreadInvokerCallbackKind());
    if (GetNativeHandle() != nullptr && windowSuperclassName != nullptr && m_WindowClass == nullptr)
        m_WindowClass = RegisterRuntimeKind(CRuntimeKind{"CWindow", windowSuperclassName, true});
}

void CWindowBase::DetachNativeWindow()
{
    SetWindowBaseOfNativeWindow(GetNativeHandle(), nullptr);
    SetNativeHandle(nullptr);
}

void CWindowBase::SetInvokerThread()
{
    m_ThreadInvoker.SetThread(Desktop::CDesktop::GetCurrent().GetRunLoop());
}

IWidget* CWindowBase::GetContentWidget()
{
    return GetWidgetForNativeView(GetNativeWindowContentView(GetNativeHandle()));
}

// The size is read before the view leaves its superview, and the window takes that size only when
// it accepts the view as its content.
void CWindowBase::SetContentWidget(IWidget* widget, bool owned)
{
    if (!StoreContent(widget, owned))
        return;
    CDesktopWindow* window = GetDesktopWindow();
    CDesktopView* view = widget != nullptr ? Desktop::AsDesktopView(widget->GetNativeHandle()) : nullptr;
    if (window != nullptr && view != nullptr && view != window->GetContentView()) {
        // The view leaves its superview for the window; it stays alive meanwhile.
        const Desktop::TDesktopRef<CDesktopView> keep(view);
        const C2DSize size = view->GetSize();
        view->RemoveFromSuperview();
        if (window->SetContentView(view))
            window->SetSize(size);
    }
    FollowContent();
}

void CWindowBase::DestroyNativeView()
{
    void* handle = GetNativeHandle();
    if (handle == nullptr)
        return;
    // Closing usually lets the native window go at once, and OnNativeDealloc does the rest.
    CloseNativeWindow(handle);
    // A changed handle means OnNativeDealloc has already run and detached the window.
    if (GetNativeHandle() != handle)
        return;
    // Someone else still holds it.
    m_NativeDestroyed.Notify();
    // With no view event the receiver is still set, so CallDefault reaches DefaultWindowProc.
    CWindowNativeEvent empty(this, nullptr);
    OnClose(empty);
    DetachNativeWindow();
}

void CWindowBase::DefaultWindowProc(INativeEvent&)
{
    if (GetNativeHandle() != nullptr)
        ++m_DefaultHandlings;
}

// A frame change that keeps the size, such as a pure move, stops at the comparison and notifies
// nothing.
void CWindowBase::OnWindowFrameChanged(CDesktopWindow&)
{
    // Reading the size stores it in the cache.
    const C2DSize size = GetSize();
    if (size == m_LastFrameSize)
        return;
    m_LastFrameSize = size;
    OnResized();
    m_SizeChanged.Notify();
    Private::CDummyEvent empty;
    NotifyNativeEventListeners(empty);
}

// Only key-down goes through the window's key handling; other key events get the default handling
// directly.
void CWindowBase::OnWindowKey(CDesktopWindow&, const Desktop::CViewEvent& event)
{
    CWindowNativeEvent native(this, &event);
    if (event.m_Type == Desktop::EViewEventType::KeyDown)
        OnNativeKeyDown(native);
    else
        native.CallDefault();
}

void CWindowBase::OnNativeKeyDown(INativeEvent& event)
{
    // Events that are not window events, or carry no view event, are dropped without a default
    // call.
    if (auto* native = dynamic_cast<CWindowNativeEvent*>(&event);
        native != nullptr && native->GetViewEvent() != nullptr)
        HandleKeyDown(*native);
}

void CWindowBase::OnWindowDestroyed(CDesktopWindow&)
{
    CWindowNativeEvent native(this, nullptr);
    OnNativeDealloc(native);
}

// Detaching comes last, so OnClose and the listeners still see the native handle.
void CWindowBase::OnNativeDealloc(INativeEvent& event)
{
    m_NativeDestroyed.Notify();
    OnClose(event);
    if (auto* native = dynamic_cast<CWindowNativeEvent*>(&event))
        NotifyNativeEventListeners(*native);
    event.CallDefault();
    DetachNativeWindow();
}

// The thread is cleared before pending calls are cancelled, so nothing new can be queued on the
// loop while they are dropped.
void CWindowBase::OnClose(INativeEvent&)
{
    m_ThreadInvoker.SetThread(nullptr);
    m_ThreadInvoker.CancelPending();
}

void CWindowBase::NotifyNativeEventListeners(const IEvent& event)
{
    m_NativeEvents.Notify(event);
}

// --- CWindow ---

CWindow::CWindow() = default;

CWindow::~CWindow() = default;

bool CWindow::CreateInLightWidget(ILightWidget* parent)
{
    IWidget* host = parent != nullptr ? parent->GetHost() : nullptr;
    if (host == nullptr)
        return false;
    // The window is placed by the light widget's offset in its host, then created in the host.
    Move(parent->GetPositionInHost());
    return CreateInWidget(host);
}

bool CWindow::CreateInWidget(IWidget* parent)
{
    InheritRuntimeClassRegistry(GetRuntimeClassUserOfWidget(parent));
    // The native parent is the parent widget's window, and the runtime registry is taken from the
    // widget.
    return CreateNative(parent != nullptr ? parent->GetWindow() : nullptr);
}

bool CWindow::CreateInWindow(IWindow* parent)
{
    InheritRuntimeClassRegistry(dynamic_cast<const CRuntimeClassUser*>(parent));
    return CreateNative(parent != nullptr ? parent->GetNativeHandle() : nullptr);
}

void CWindow::Center()
{
    CenterNativeWindow(GetNativeHandle());
}

void CWindow::RunModal()
{
    CDesktopWindow* window = GetDesktopWindow();
    if (window == nullptr || window->GetDesktop() == nullptr)
        return;
    const std::shared_ptr<Desktop::CRunLoop> loop = window->GetDesktop()->GetRunLoop();
    // The native window stays an object until the run is over, even when closing lets it go.
    const Desktop::TDesktopRef<CDesktopWindow> keep(window);
    m_Modal = true;
    m_StopModal = false;
    // A window run modally takes the keyboard, so that its keys (Escape, Return) reach it; the
    // user's input to the other windows is dropped while it runs.
    const Desktop::CModalSession session(*window);
    window->MakeKey();
    // The loop ends when OnWillClose sets the stop flag or when the window reports that it is
    // closed.
    while (!m_StopModal && !window->IsClosed())
        loop->RunOnce(Desktop::ERunLoopMode::Modal, -1);
    m_Modal = false;
}

void CWindow::OnWillClose()
{
    if (m_Modal)
        m_StopModal = true;
}

bool CWindow::CreateFrameWindow(void* parentWindow)
{
    return CreateNativeWindow(parentWindow, Desktop::EWindowStyle::Titled);
}

bool CWindow::CreatePanel(void* parentWindow)
{
    if (!CreateNativeWindow(parentWindow, Desktop::EWindowStyle::Panel))
        return false;
    // No child of the parent, but still the parent's panel: a display keeps it above the parent.
    if (CDesktopWindow* window = GetDesktopWindow()) {
        // The parent becomes the transient-for window, and the ordinary parent link is dropped.
        window->SetTransientFor(window->GetParentWindow());
        window->SetParentWindow(nullptr);
    }
    return IsCreated();
}

bool CWindow::CreateNativeWindow(void* parentWindow, Desktop::EWindowStyle style)
{
    // A second creation first destroys the existing native window.
    if (IsCreated())
        DestroyNativeView();
    const C2DSize size = GetStoredSize();
    const C2DRectangle frame(GetStoredPosition().x, GetStoredPosition().y, size.width, size.height);
    CDesktopWindow* window = CDesktopWindow::CreateWithStyle(frame, style);
    AttachNativeWindow(window);
    RegisterRuntimeKinds(style == Desktop::EWindowStyle::Panel ? "NSPanel" : "NSWindow");
    if (CDesktopWindow* parent = Desktop::AsDesktopWindow(parentWindow)) {
        window->SetParentWindow(parent);
        // A child never stays below its parent; for example, with a parent at level 3 and a new
        // window at 0, the window is raised to 3.
        if (window->GetLevel() < parent->GetLevel())
            window->SetLevel(parent->GetLevel());
    }
    SetInvokerThread();
    // A refused open destroys the new window again, and the creation fails.
    if (!GetEventsHandler()->OnOpen(Private::COSXOpenEvent(frame))) {
        DestroyNativeView();
        return false;
    }
    // The open handler may have destroyed the window itself.
    if (!IsCreated())
        return false;
    // A default button chosen earlier is set again now that the native window exists.
    if (IButton* button = GetDefaultButtonManager().GetDefaultButton())
        GetDefaultButtonManager().SetDefaultButton(button);
    ApplyStoredState();
    return IsCreated();
}

void CWindow::OnClose(INativeEvent& event)
{
    // The destroyed event reaches the handler before the base stops the thread invoker.
    GetEventsHandler()->OnDestroy(Private::CEvent(&event));
    CWindowBase::OnClose(event);
}

void CWindow::HandleKeyDown(CWindowNativeEvent& event)
{
    // Escape closes the window only when the flag is set; any other key gets the default handling.
    if (TranslateKeyCode(event.GetViewEvent()) == kKeyEscape && IsCloseOnEscape()) {
        DestroyNativeView();
        return;
    }
    event.CallDefault();
}

}  // namespace Zephal::GUI
