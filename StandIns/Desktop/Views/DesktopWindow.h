#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"
#include "Desktop/Views/DesktopObject.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/PopUpKind.h"
#include "Desktop/Views/WindowDesktop.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktop;
class CDesktopButton;
class CDesktopWindow;
class CRunLoopInvoker;

// What a window looks like around its content: nothing (the content is the whole window), a
// titled window with a close box, or a utility panel (titled, no buttons). The titled kinds have
// a title bar of kTitleBarHeight pixels above the content.
enum class EWindowStyle
{
    Plain,
    Titled,
    Panel,
};

constexpr int kTitleBarHeight = 22;

// Window levels: a window is stacked above every window of a lower level.
constexpr int kNormalWindowLevel = 0;
constexpr int kFloatingWindowLevel = 3;
constexpr int kAboveAllWindowLevel = 1000;

// What a window tells the object that owns it (a window of the platform layer). Calls come on the
// window's thread; the window stays alive until the call returns.
class IWindowOwner
{
public:
    // The window became the key window or stopped being it (IsKey says which).
    virtual void OnWindowKeyChanged(CDesktopWindow&) {}
    // The window's frame moved or changed size.
    virtual void OnWindowFrameChanged(CDesktopWindow&) {}
    // Close began: the window is still on screen (and still key when it was).
    virtual void OnWindowWillClose(CDesktopWindow&) {}
    // Close ran: the window is off screen and takes no more input.
    virtual void OnWindowClosed(CDesktopWindow&) {}
    // A key that no view took (the window has no first responder, or its first responder passed
    // the key on with PassKeyOn).
    virtual void OnWindowKey(CDesktopWindow&, const CViewEvent&) {}
    // The last reference went; the content view is still there. The owner must forget the window.
    virtual void OnWindowDestroyed(CDesktopWindow&) {}

protected:
    virtual ~IWindowOwner() = default;
};

// A top-level window of the headless desktop: a frame on the screen (its content rectangle, in
// screen coordinates with the origin at the screen's top-left corner; a title bar, when the style
// has one, lies above it and is not drawn), a content view that fills it, a first responder (a view of its tree, or
// none) and its pixels, an ARGB32 Cairo image surface that display passes draw into (opaque white where no view draws).
// Reference counted like views: Create hands out one reference. A window exists only while its desktop does: a window
// outliving it is closed and inert. One thread, the desktop's.
class CDesktopWindow : public CDesktopObject
{
public:
    CDesktopWindow(const CDesktopWindow&) = delete;
    CDesktopWindow& operator=(const CDesktopWindow&) = delete;

    // A new window, not shown, on desktop (null: the calling thread's current desktop), with an
    // empty content view of the frame's size.
    static CDesktopWindow* Create(const Core::C2DRectangle& frame, IWindowDesktop* desktop = nullptr);
    // A new window of a style, given its outer frame (title bar included).
    static CDesktopWindow* CreateWithStyle(const Core::C2DRectangle& outerFrame, EWindowStyle style,
                                           IWindowDesktop* desktop = nullptr);
    void Retain()
    {
        if (!m_Destroying)
            ++m_References;
    }
    void Release();

    void SetOwner(IWindowOwner* owner) { m_Owner = owner; }
    IWindowOwner* GetOwner() const { return m_Owner; }
    // The desktop the window is on: null once it went, and when that is not a CDesktop.
    CDesktop* GetDesktop() const;
    IWindowDesktop* GetWindowDesktop() const { return m_Desktop; }

    // Never null. A new content view must be a view without a superview and not another window's
    // content view (false otherwise); it takes the window's content size.
    CDesktopView* GetContentView() const { return m_ContentView; }
    bool SetContentView(CDesktopView* view);

    // The content rectangle on the screen. Sizes below 0 become 0; a new size keeps the top-left
    // corner; the content view follows.
    Core::C2DRectangle GetFrame() const { return m_Frame; }
    void SetFrame(const Core::C2DRectangle& frame);
    void SetPosition(const Core::C2DPoint& position);
    void MoveBy(const Core::C2DPoint& offset);
    void SetSize(const Core::C2DSize& size);
    Core::C2DSize GetSize() const { return {m_Frame.width, m_Frame.height}; }

    // Shown on the screen (ordered in) or not. Showing does not make the window key.
    void Show(bool shown);
    bool IsVisible() const { return m_Visible; }
    // Takes the window off the screen for good: it stops being key, loses its first responder and
    // the pointer, and takes no more input. Its views stay until the window goes.
    void Close();
    bool IsClosed() const { return m_Closed; }

    // The key window receives keys; the desktop has at most one.
    bool IsKey() const;
    void MakeKey();

    // The view that receives keys, null for none. Making a view first responder asks it
    // (AcceptsFirstResponder, BecomeFirstResponder) and the current one (ResignFirstResponder);
    // false when one of them refuses or view is not in this window. Null leaves no first responder.
    bool MakeFirstResponder(CDesktopView* view);
    CDesktopView* GetFirstResponder() const { return m_FirstResponder; }

    // The deepest view taking a point in window coordinates (CDesktopView::HitTest).
    CDesktopView* HitTest(const Core::C2DPoint& point) const;
    Core::C2DPoint ConvertToScreen(const Core::C2DPoint& point) const;
    Core::C2DPoint ConvertFromScreen(const Core::C2DPoint& point) const;

    // Whether a view of the window waits to be drawn; Display draws what waits now. A display pass
    // runs after every run-loop pass anyway.
    bool NeedsDisplay() const { return m_NeedsDisplay; }
    void Display();
    // The window's pixels as the last display pass left them (null for an empty window).
    cairo_surface_t* GetSurface() const { return m_Surface; }
    // Displays what waits, then writes the pixels to a PNG file; false when that fails.
    bool WriteToPNG(const char* path);

    // The frame around the content. The outer frame is the whole window on the screen, title bar
    // included; the client rectangle is where the content lies in it. Setting the outer frame keeps
    // the title bar (a content of negative height becomes 0). Plain windows: all three agree.
    EWindowStyle GetStyle() const { return m_Style; }
    int GetTitleBarHeight() const { return m_Style == EWindowStyle::Plain ? 0 : kTitleBarHeight; }
    Core::C2DRectangle GetOuterFrame() const;
    void SetOuterFrame(const Core::C2DRectangle& outerFrame);
    Core::C2DRectangle GetClientRect() const;
    // The content rectangle a window of the style would have in an outer frame.
    static Core::C2DRectangle ContentRectForOuterFrame(const Core::C2DRectangle& outerFrame, EWindowStyle style);

    // The title (null sets ""), and the opacity, 0 to 1 (values outside are clamped, NaN ignored).
    void SetTitle(const char* title) { m_Title = title != nullptr ? title : ""; }
    const std::string& GetTitle() const { return m_Title; }
    void SetAlpha(double alpha);
    double GetAlpha() const { return m_Alpha; }

    // Stacking: the level (kNormalWindowLevel unless set) and the order within it. Showing a window
    // or ordering it front puts it above the others of its level; RaiseAboveAll sets the level to
    // kAboveAllWindowLevel, shows the window and makes it key.
    void SetLevel(int level) { m_Level = level; }
    int GetLevel() const { return m_Level; }
    void OrderFront();
    void RaiseAboveAll();

    // A pop-up (menu or tooltip) shows on a real display without a frame, above the others.
    void SetPopUpKind(EPopUpKind kind) { m_PopUpKind = kind; }
    EPopUpKind GetPopUpKind() const { return m_PopUpKind; }

    // The parent window (not owned; null for none). A child is taken from its parent when it
    // closes or goes, and a parent that closes or goes lets go of its children. Refused (false)
    // for the window itself, for one of its children's children and for a window of another
    // desktop.
    bool SetParentWindow(CDesktopWindow* parent);
    CDesktopWindow* GetParentWindow() const { return m_Parent; }
    const std::vector<CDesktopWindow*>& GetChildWindows() const { return m_Children; }

    // The window this one serves (not owned; null for none): a dialog's, an alert's or a panel's
    // own window, also when it is not its parent. A display keeps a window above the one it serves
    // and lists it with that one, not among the running windows. The link goes when either closes
    // or goes; refused (false) as SetParentWindow refuses a parent.
    bool SetTransientFor(CDesktopWindow* window);
    CDesktopWindow* GetTransientFor() const { return m_TransientFor; }
    // The window it serves, else its parent (null for neither).
    CDesktopWindow* GetServedWindow() const { return m_TransientFor != nullptr ? m_TransientFor : m_Parent; }

    // Whether the user may change the window's size on a display (false unless set): a window that
    // may not keeps the size its program gives it.
    void SetResizable(bool resizable) { m_Resizable = resizable; }
    bool IsResizable() const { return m_Resizable; }

    // When set, Close lets go of the reference that Create handed out (false unless set).
    void SetReleasedWhenClosed(bool released) { m_ReleasedWhenClosed = released; }
    bool IsReleasedWhenClosed() const { return m_ReleasedWhenClosed; }
    // The user's close: Close posted through the window's invoker, so it runs after the event
    // being handled, and never after the window went (its invoker drops what is pending).
    void PostClose();
    // The invoker of the window's run loop that the window's posts go through; it goes with the
    // window, dropping what is still pending.
    CRunLoopInvoker* GetInvoker() const { return m_Invoker.get(); }

    // The button that Return clicks while the window is key (null for none). The button's view
    // should lie in the window; a button that goes leaves the slot.
    void SetDefaultButton(CDesktopButton* button);
    CDesktopButton* GetDefaultButton() const { return m_DefaultButton; }

    // A key that the first responder did not take, handed on to the window (its owner's
    // OnWindowKey). Key downs of Return click the default button first; those of Tab (without
    // Control, Alt or Command) select the next key view, with Shift the previous one, and go no
    // further.
    void PassKeyOn(const CViewEvent& event);

    // The key-view loop: the views of the window that Tab visits (shown, and their owners say
    // JoinsKeyViewLoop), in reading order: lines from top to bottom, each from left to right. Views
    // that stand beside each other (each one's vertical centre within the other's height, neither
    // more than twice as high as the other) share a line.
    std::vector<CDesktopView*> GetKeyViewLoop() const;
    // Gives the keys to the key view after the first responder (before it), round the loop; from
    // the first (last) one when the first responder is none or not in the loop. The view is told
    // OnSelectedAsKeyView. False when the loop is empty or the view refused.
    bool SelectNextKeyView();
    bool SelectPreviousKeyView();

private:
    friend class CDesktop;
    friend class CDesktopView;
    friend class CDesktopButton;

    // A kind of link to a window above (the parent, the served window) and that window's list of
    // the windows below it (its children, the windows that serve it).
    using TLinkUp = CDesktopWindow* CDesktopWindow::*;
    using TLinksDown = std::vector<CDesktopWindow*> CDesktopWindow::*;
    // Refused links: to the window itself, across desktops, with a closed or going window, or
    // one that would close a loop through parents and served windows.
    bool CanServe(const CDesktopWindow* window) const;
    bool LinkUp(TLinkUp up, TLinksDown down, CDesktopWindow* window);
    void CutUp(TLinkUp up, TLinksDown down);
    void CutDown(TLinkUp up, TLinksDown down);
    // Every link up and down, of both kinds (the window closes or goes).
    void CutLinks();
    bool SelectKeyView(bool forward);

    CDesktopWindow(const Core::C2DRectangle& frame, IWindowDesktop* desktop);
    ~CDesktopWindow();
    void ForgetDesktop();
    void ForgetViewsOf(const CDesktopView& subtree);
    // Makes the pixels match the content size; true when they are new (and all need drawing).
    bool EnsureSurface();

    int m_References = 1;
    bool m_Destroying = false;
    IWindowDesktop* m_Desktop;
    IWindowOwner* m_Owner = nullptr;
    Core::C2DRectangle m_Frame;
    CDesktopView* m_ContentView = nullptr;
    CDesktopView* m_FirstResponder = nullptr;
    bool m_Visible = false;
    bool m_Closed = false;
    bool m_NeedsDisplay = false;
    cairo_surface_t* m_Surface = nullptr;

    EWindowStyle m_Style = EWindowStyle::Plain;
    std::string m_Title;
    double m_Alpha = 1.0;
    int m_Level = kNormalWindowLevel;
    EPopUpKind m_PopUpKind = EPopUpKind::None;
    std::uint64_t m_OrderStamp = 0;
    CDesktopWindow* m_Parent = nullptr;
    std::vector<CDesktopWindow*> m_Children;
    CDesktopWindow* m_TransientFor = nullptr;
    std::vector<CDesktopWindow*> m_Transients;
    bool m_Resizable = false;
    bool m_ReleasedWhenClosed = false;
    bool m_Closing = false;
    std::unique_ptr<CRunLoopInvoker> m_Invoker;
    CDesktopButton* m_DefaultButton = nullptr;
};

}  // namespace Zephal::Desktop
