#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"
#include "Desktop/DesktopObject.h"
#include "Desktop/DesktopView.h"

#include <cairo.h>

namespace Zephal::Desktop {

class CDesktop;
class CDesktopWindow;

// What a window tells the object that owns it (a window of the platform layer). Calls come on the
// window's thread; the window stays alive until the call returns.
class IWindowOwner
{
public:
    // The window became the key window or stopped being it (IsKey says which).
    virtual void OnWindowKeyChanged(CDesktopWindow&) {}
    // The window's frame moved or changed size.
    virtual void OnWindowFrameChanged(CDesktopWindow&) {}
    // Close ran: the window is off screen and takes no more input.
    virtual void OnWindowClosed(CDesktopWindow&) {}
    // The last reference went; the content view is still there. The owner must forget the window.
    virtual void OnWindowDestroyed(CDesktopWindow&) {}

protected:
    virtual ~IWindowOwner() = default;
};

// A top-level window of the headless desktop: a frame on the screen (its content rectangle, in
// screen coordinates with the origin at the screen's top-left corner; the stand-in draws no title
// bar), a content view that fills it, a first responder (a view of its tree, or none) and its
// pixels, an ARGB32 Cairo image surface that display passes draw into (opaque white where no view
// draws). Reference counted like views: Create hands out one reference. A window exists only while
// its desktop does: a window outliving it is closed and inert. One thread, the desktop's.
class CDesktopWindow : public CDesktopObject
{
public:
    CDesktopWindow(const CDesktopWindow&) = delete;
    CDesktopWindow& operator=(const CDesktopWindow&) = delete;

    // A new window, not shown, on desktop (null: the calling thread's current desktop), with an
    // empty content view of the frame's size.
    static CDesktopWindow* Create(const Core::C2DRectangle& frame, CDesktop* desktop = nullptr);
    void Retain()
    {
        if (!m_Destroying)
            ++m_References;
    }
    void Release();

    void SetOwner(IWindowOwner* owner) { m_Owner = owner; }
    IWindowOwner* GetOwner() const { return m_Owner; }
    CDesktop* GetDesktop() const { return m_Desktop; }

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

private:
    friend class CDesktop;
    friend class CDesktopView;

    CDesktopWindow(const Core::C2DRectangle& frame, CDesktop* desktop);
    ~CDesktopWindow();
    void ForgetDesktop();
    void ForgetViewsOf(const CDesktopView& subtree);
    // Makes the pixels match the content size; true when they are new (and all need drawing).
    bool EnsureSurface();

    int m_References = 1;
    bool m_Destroying = false;
    CDesktop* m_Desktop;
    IWindowOwner* m_Owner = nullptr;
    Core::C2DRectangle m_Frame;
    CDesktopView* m_ContentView = nullptr;
    CDesktopView* m_FirstResponder = nullptr;
    bool m_Visible = false;
    bool m_Closed = false;
    bool m_NeedsDisplay = false;
    cairo_surface_t* m_Surface = nullptr;
};

}  // namespace Zephal::Desktop
