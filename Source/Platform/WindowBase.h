#pragma once

#include "Desktop/Views/DesktopWindow.h"
#include "Platform/NativeTargets.h"
#include "Platform/OSXThreadInvoker.h"
#include "Platform/OSXTimerProvider.h"
#include "Platform/RuntimeClassRegistry.h"
#include "Platform/WindowRoot.h"

namespace Zephal::GUI {

class ILightWidget;
class CWindowBase;

namespace Private {

// One window callback (or none) as the framework's native event: default handling goes to the
// receiving window's DefaultWindowProc. Lives on the stack for one call.
class CWindowNativeEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    CWindowNativeEvent(CWindowBase* receiver, const Desktop::CViewEvent* event) : m_Receiver(receiver), m_Event(event)
    {
    }
    INativeEvent* GetNativeEvent() const override { return const_cast<CWindowNativeEvent*>(this); }
    void CallDefault() override;
    // Null when the call carried no desktop event.
    const Desktop::CViewEvent* GetViewEvent() const { return m_Event; }

private:
    CWindowBase* m_Receiver;
    const Desktop::CViewEvent* m_Event;
};

}  // namespace Private

// The platform part of every window: a window root bound to one desktop window, which it creates
// and closes, with a timer provider on the run loop current at construction and a thread invoker
// on the loop of the thread that creates the native window. It turns the window's callbacks (key
// status, resizes, keys, closing, going away) into framework events. Main thread.
class CWindowBase : public CWindowRoot, public Desktop::IWindowOwner, public CRuntimeClassUser
{
public:
    CWindowBase();
    // Closes the native window without any callback reaching this object.
    ~CWindowBase() override;

    System::ITimerProvider* GetTimerProvider() override { return &m_TimerProvider; }
    System::IThreadInvoker* GetThreadInvoker() override { return &m_ThreadInvoker; }
    // The widget of the native window's content view (a foreign view is adopted); null without a
    // native window.
    IWidget* GetContentWidget() override;
    // A content with a native view becomes the native window's content view, and the window takes
    // its size.
    void SetContentWidget(IWidget* widget, bool owned) override;
    // Closes the native window: it leaves its parent window, the native-destroyed event is
    // notified, the close handling runs and the object is left without a native window.
    void DestroyNativeView() override;
    // The default handling of the platform: a desktop window has none beyond what the desktop
    // does, so this only counts the calls (a test can see what was passed on).
    void DefaultWindowProc(INativeEvent& event) override;
    int GetDefaultHandlingCount() const { return m_DefaultHandlings; }
    // The native window's class in the kept registry (prefix + "CWindow_" + "NSWindow" or
    // "NSPanel"); null without a registry or before the native window is made.
    CRuntimeClass* GetWindowClass() const { return m_WindowClass; }

    // The desktop window's callbacks.
    void OnWindowKeyChanged(Desktop::CDesktopWindow&) override { m_FocusChanged.Notify(); }
    void OnWindowFrameChanged(Desktop::CDesktopWindow&) override;
    void OnWindowWillClose(Desktop::CDesktopWindow&) override { OnWillClose(); }
    void OnWindowKey(Desktop::CDesktopWindow&, const Desktop::CViewEvent& event) override;
    void OnWindowDestroyed(Desktop::CDesktopWindow&) override;

protected:
    Desktop::CDesktopWindow* GetDesktopWindow() const { return Desktop::AsDesktopWindow(GetNativeHandle()); }
    // Binds the object to a new desktop window, which is released when it closes.
    void AttachNativeWindow(Desktop::CDesktopWindow* window);
    // Stops the native window's callbacks reaching this object and forgets it.
    void DetachNativeWindow();
    // Registers the window's kinds in the kept registry: its thread invoker's, and its native
    // window's class (on the named superclass) once that exists.
    void RegisterRuntimeKinds(const char* windowSuperclassName);
    void OnRuntimeClassRegistrySet() override { RegisterRuntimeKinds(m_WindowSuperclassName); }

    virtual void OnNativeDealloc(INativeEvent& event);
    virtual void OnNativeKeyDown(INativeEvent& event);
    virtual void OnClose(INativeEvent& event);
    virtual void HandleKeyDown(Private::CWindowNativeEvent& event) { event.CallDefault(); }
    // Hooks: the native window changed size, or is about to close.
    virtual void OnResized() {}
    virtual void OnWillClose() {}
    // Later invocations go to the calling thread's run loop.
    void SetInvokerThread();

private:
    void NotifyNativeEventListeners(const IEvent& event);

    COSXTimerProvider m_TimerProvider;
    COSXThreadInvoker m_ThreadInvoker;
    Core::C2DSize m_LastFrameSize;
    int m_DefaultHandlings = 0;
    const char* m_WindowSuperclassName = nullptr;
    CRuntimeClass* m_WindowClass = nullptr;
};

// A window that makes its native window inside a parent: a titled frame window or a utility
// panel. It keeps the default events handler (which sees the open and close events) and keyboard
// target, and closes on Escape when asked to. The kind of window is the derived class's choice.
// Main thread.
class CWindow : public CWindowBase, public virtual ICreatableWindow
{
public:
    CWindow();
    ~CWindow() override;

    // IChildCreate
    // The light widget's host window; the window first moves by the light widget's position in
    // its host. False when the light widget has no host.
    bool CreateInLightWidget(ILightWidget* parent) override;
    // The native window that shows the parent's view.
    bool CreateInWidget(IWidget* parent) override;
    bool CreateInWindow(IWindow* parent) override;
    // Makes the native window of the derived class's kind with a parent native window (null, or a
    // handle that is no window, for none); true when the window exists afterwards.
    virtual bool CreateNative(void* parentWindow) = 0;

    // The dialogs return their own events target, to see the open and close events.
    virtual IWidgetEventsTarget* GetEventsHandler() { return &m_EventsHandler; }
    virtual IKeyboardTarget* GetKeyboardTarget() { return &m_KeyboardTarget; }
    // In the middle of the screen across, in its upper part down.
    void Center();
    // Runs passes of the native window's run loop in the modal mode (calls and the window's input
    // are delivered, the user's input to other windows is dropped, default-mode timers wait) until
    // the window closes; returns at once without a native window.
    void RunModal();
    // True exactly while RunModal runs.
    bool IsModal() const { return m_Modal; }

protected:
    // A titled window with a close box.
    bool CreateFrameWindow(void* parentWindow);
    // A utility panel (titled, no buttons) that takes the parent's level, but stays no child of it:
    // it only serves the parent.
    bool CreatePanel(void* parentWindow);
    // The native window of a style from the stored position and size (the whole frame, title bar
    // included), made a child of the parent window when there is one; the events handler may
    // refuse it. The cached state (default button, visibility, title, opacity) is applied.
    bool CreateNativeWindow(void* parentWindow, Desktop::EWindowStyle style);
    void OnClose(INativeEvent& event) override;
    // Escape closes the window when the close-on-Escape flag is set.
    void HandleKeyDown(Private::CWindowNativeEvent& event) override;
    // Closing ends a modal run.
    void OnWillClose() override;

private:
    bool m_Modal = false;
    bool m_StopModal = false;
    CNativeWidgetEventsHandler m_EventsHandler{*this};
    CNativeKeyboardTarget m_KeyboardTarget{*this};
};

// The concrete titled window.
class CFrameWindow : public CWindow
{
public:
    bool CreateNative(void* parentWindow) override { return CreateFrameWindow(parentWindow); }
};

}  // namespace Zephal::GUI
