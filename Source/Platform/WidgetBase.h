#pragma once

#include "Core/Command.h"
#include "Desktop/Views/DesktopView.h"
#include "Platform/NativeEvent.h"
#include "Platform/NativeTargets.h"
#include "Platform/OSXThreadInvoker.h"
#include "Platform/OSXTimerProvider.h"
#include "Platform/RuntimeClassRegistry.h"
#include "Platform/WidgetRoot.h"

#include <memory>

namespace Zephal::Graphics {
class IBitmap;
class IDrawSurface;
class I2DGraphics;
class ISimple2DRegion;
}  // namespace Zephal::Graphics

namespace Zephal::GUI {

// The platform part of every native widget: a widget root bound to one desktop view, whose owner
// it is. It keeps the focused flag, the frame size last seen, a timer provider on the run loop
// current at construction and a thread invoker on the loop of the thread that makes the view, and
// turns the view's callbacks into framework events. It keeps its module's registry of run-time
// classes (given, or taken from the parent it is made in) and registers its kinds there. Main thread.
class CWidgetBase : public CWidgetRoot, public virtual IWindowProc, public Desktop::IViewOwner, public CRuntimeClassUser
{
public:
    CWidgetBase();
    // Forgets the view (it is removed from its superview).
    ~CWidgetBase() override;

    System::ITimerProvider* GetTimerProvider() override { return &m_TimerProvider; }
    System::IThreadInvoker* GetThreadInvoker() override { return &m_ThreadInvoker; }
    bool HasFocus() const override { return m_Focused; }
    void Invalidate(const Core::C2DRectangle& rect) override;
    // The whole view.
    virtual void InvalidateView();
    bool CanBecomeKeyView() const override { return m_Focusable; }
    void SetFocusable(bool focusable) override { m_Focusable = focusable; }
    void SetAsyncRedraw(bool on) override { m_AsyncRedraw = on; }
    // Removes the view; its widget part (destroyed event, close handling) runs first.
    void DestroyNativeView() override;
    // The default handling of the platform: a desktop view has no behaviour of its own beyond what
    // the desktop does, so this counts the calls (a test can see what was passed on) and hands keys
    // on to the view's window.
    void DefaultWindowProc(INativeEvent& event) override;
    int GetDefaultHandlingCount() const { return m_DefaultHandlings; }
    // Draws what waits in the view now; the asynchronous redraw runs it.
    void RedrawNow();
    bool IsRedrawPending() const { return m_RedrawPending; }
    // The kind of the widget's view class; none by default.
    virtual CRuntimeKind GetViewKind() const { return {}; }
    // The view's class in the kept registry; null without a registry or before the view is made.
    CRuntimeClass* GetViewClass() const { return m_ViewClass; }

    // The view's callbacks.
    void OnViewInput(Desktop::CDesktopView&, const Desktop::CViewEvent& event) override;
    void OnViewTracking(Desktop::CDesktopView&, const Desktop::CViewEvent& event) override;
    bool IsViewOpaque(Desktop::CDesktopView&) override { return !IsTransparent(); }
    void OnViewFrameChanged(Desktop::CDesktopView&) override { OnFrameChanged(); }
    void OnViewHiddenChanged(Desktop::CDesktopView& view) override { StoreVisible(!view.IsHidden()); }
    bool AcceptsFirstResponder(Desktop::CDesktopView&) override { return OnAcceptsFirstResponder(); }
    // Tab visits the views of focusable widgets that take the keys.
    bool JoinsKeyViewLoop(Desktop::CDesktopView&) override { return m_Focusable && OnAcceptsFirstResponder(); }
    bool BecomeFirstResponder(Desktop::CDesktopView&) override;
    bool ResignFirstResponder(Desktop::CDesktopView&) override;
    void OnViewDestroyed(Desktop::CDesktopView&) override { OnNativeDealloc(); }

protected:
    Desktop::CDesktopView* GetView() const { return Desktop::AsDesktopView(GetNativeHandle()); }
    // Binds the widget to a view it owns (or adopted); the invoker follows the calling thread.
    void AttachView(Desktop::CDesktopView* view);
    // Forgets the view without touching it.
    void ForgetView();

    virtual void OnClose(INativeEvent& event);
    virtual void HandleNSEvent(Private::COSXNativeEvent& event) { event.CallDefault(); }
    virtual void HandleTrackingEvent(Private::COSXNativeEvent&) {}
    virtual void NotifySizeAndPosition() {}
    virtual bool OnAcceptsFirstResponder() { return false; }
    virtual void OnSetFocusNotice(Private::COSXNativeEvent&) {}
    virtual void OnKillFocusNotice(Private::COSXNativeEvent&) {}
    // The view is going away under the widget.
    virtual void OnNativeDealloc();
    void OnFrameChanged();
    void StoreFrameSize() { m_StoredFrameSize = GetSize(); }
    void NotifyNativeEventListeners(const IEvent& event);
    // Registers the widget's kinds in the kept registry: its tracking-area owner and thread
    // invoker, and its view's class once the view exists.
    virtual void RegisterRuntimeKinds();
    void OnRuntimeClassRegistrySet() override { RegisterRuntimeKinds(); }

private:
    void OnTrackingEvent(const Desktop::CViewEvent& event);
    void PassKeyToWindow(INativeEvent& event);
    void ShowCursor();
    void AfterInvalidate();

    COSXTimerProvider m_TimerProvider;
    COSXThreadInvoker m_ThreadInvoker{nullptr};
    bool m_Focused = false;
    Core::C2DSize m_StoredFrameSize;
    bool m_Focusable = false;
    bool m_RedrawPending = false;
    bool m_AsyncRedraw = false;
    bool m_Notifying = false;
    int m_DefaultHandlings = 0;
    Core::TCommand<CWidgetBase> m_RedrawCommand;
    CRuntimeClass* m_ViewClass = nullptr;
};

// Where a new native object finds its module's registry: the widget of a view (its owner or
// adopter) when that keeps one, else the framework window that shows the view; null when neither
// has one. The same for a widget (its own, else its window's).
const CRuntimeClassUser* GetRuntimeClassUserOfView(void* view);
const CRuntimeClassUser* GetRuntimeClassUserOfWidget(IWidget* widget);

// The view kind of a creatable widget (and of the classes derived from it): prefix + base name +
// "_" + the superclass's name, with the widget view and drawing methods and two back-pointers.
inline CRuntimeKind MakeWidgetViewKind(const char* baseName, const char* superclassName)
{
    return CRuntimeKind{baseName, superclassName, true, kWidgetViewMethods, kWidgetDrawingMethods, kWidgetVariables};
}

// The creatable native widget: makes its own view (a plain view) inside a parent, keeps the default
// input and widget-events targets, the mouse-button marks and the off-screen mode, and draws its
// drawer on a surface made over what the desktop hands the view, directly or through an off-screen
// bitmap. Main thread.
class CWidget : public CWidgetBase, public virtual ICreatableWidget
{
public:
    CWidget();
    ~CWidget() override;

    // IChildCreate
    bool CreateInLightWidget(ILightWidget* parent) override;
    bool CreateInWidget(IWidget* parent) override { return CreateInParent(parent); }
    // Made inside the window's content view, then handed to the window as its content (not
    // owned): the widget's view becomes the content view and the window takes its size.
    bool CreateInWindow(IWindow* window) override;
    virtual bool CreateInParent(IWidget* parent) = 0;

    // A plain view inside the parent's view.
    bool CreateIn(IWidget* parent);
    bool CreateNativeViewIn(void* parentView);
    // Makes the view from the cached position, size and visibility inside parentView; false when
    // there is no parent view or the open event is refused.
    bool CreateNativeViewOfClass(void* parentView);
    // The same with a view made by the caller (a native control's): the widget becomes its owner.
    bool CreateNativeViewOfClass(void* parentView, Desktop::CDesktopView& view);

    // False while not mouse-sensitive; true where the widget is opaque; else the drawer's answer.
    virtual bool HitTestPoint(const Core::C2DPoint& point);
    virtual bool SendOpenEvent(const IWindowCreateEvent& event) { return GetEventsHandler()->OnOpen(event); }
    virtual Graphics::I2DGraphics* GetDrawer() { return nullptr; }
    virtual IWidgetEventsTarget* GetEventsHandler() { return &m_EventsHandler; }
    virtual IMouseTarget* GetMouseTarget() { return &m_MouseTarget; }
    virtual IKeyboardTarget* GetKeyboardTarget() { return &m_KeyboardTarget; }
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("CWidget", "NSView"); }

    // 0 and 1 draw straight into the view, 2 through an off-screen bitmap of the widget's size.
    void SetOffscreenMode(int mode) override;
    int GetOffscreenMode() const { return m_DrawMode; }
    const Graphics::IBitmap* GetOffscreenBitmapForTest() const { return m_OffscreenBitmap.get(); }
    // With a drawer and no view yet, the drawer gets the size first.
    void SetSize(const Core::C2DSize& size) override;
    void SetEnabled(bool enabled) override;
    bool IsTransparent() override;
    bool RedrawsWholeView() const override;

    void OnViewDraw(Desktop::CDesktopView& view, cairo_surface_t* surface,
                    std::span<const Core::C2DRectangle> rects) override;
    bool IsPointInView(Desktop::CDesktopView&, const Core::C2DPoint& point) override { return HitTestPoint(point); }
    void OnViewMovedToWindow(Desktop::CDesktopView&) override;

protected:
    // The do-nothing handler the widget starts with, whatever GetEventsHandler returns.
    IWidgetEventsTarget& GetDefaultEventsHandler() { return m_EventsHandler; }
    void OnClose(INativeEvent& event) override;
    void HandleNSEvent(Private::COSXNativeEvent& event) override;
    void HandleTrackingEvent(Private::COSXNativeEvent& event) override;
    void NotifySizeAndPosition() override;
    bool OnAcceptsFirstResponder() override;
    void OnSetFocusNotice(Private::COSXNativeEvent& event) override;
    void OnKillFocusNotice(Private::COSXNativeEvent& event) override;

private:
    bool HasDefaultTargets();
    void HandleButton(Private::COSXNativeEvent& event, bool down);
    static void NotifyContextMenuOwner(Desktop::CDesktopView* view);
    void HandleKey(Private::COSXNativeEvent& event, bool down);
    void HandleModifiers(Private::COSXNativeEvent& event);
    Graphics::IBitmap* GetOffscreenBitmap();
    // Mode 2 for a transparent drawer or a part of the view: drawn into the off-screen bitmap, whose
    // rectangles are then copied onto the view's surface (of the given height).
    void DrawThroughBitmap(Graphics::I2DGraphics& drawer, cairo_surface_t* target, int height,
                           const Graphics::ISimple2DRegion& region, std::span<const Core::C2DRectangle> rects);

    CNativeWidgetEventsHandler m_EventsHandler{*this};
    CNativeMouseTarget m_MouseTarget{*this};
    CNativeKeyboardTarget m_KeyboardTarget{*this};
    bool m_RightDown = false;
    bool m_LeftDown = false;
    bool m_MiddleDown = false;
    unsigned m_LastModifiers = 0;
    std::unique_ptr<Graphics::IBitmap> m_OffscreenBitmap;
    int m_DrawMode = 1;
};

}  // namespace Zephal::GUI
