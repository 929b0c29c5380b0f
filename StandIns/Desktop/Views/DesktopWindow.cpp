/*
 * Implements a top-level window of a headless desktop. Construction registers the window with a
 * desktop, gives it an invoker on that desktop's run loop and gives it a content view sized to its
 * frame. Release ends in a destructor that drops pending posts, tells the owner, cuts window links
 * and leaves the desktop. Frame and content changes keep the content view at the window's size,
 * and Close runs a fixed order of owner notices and key and first-responder resets, guarded by
 * counted references held across callbacks. Pixels live in a Cairo image surface that
 * EnsureSurface recreates only when the capped size changes. Parent and served-window links are
 * pairs of an up pointer and a down list, named by member pointers and kept in step by LinkUp,
 * CutUp and CutDown.
 */
#include "Desktop/Views/DesktopWindow.h"

#include "Core/Command.h"
#include "Desktop/Loop/RunLoopInvoker.h"
#include "Desktop/Views/DesktopGeometry.h"
#include "Desktop/Views/DesktopRef.h"

#include <algorithm>
#include <cmath>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// The largest side of a window's pixels, that of the largest view a host shows: a bigger window
// shows its top-left part (a skin may declare 16,384 pixels a side, which would take a gigabyte).
constexpr int kMaxSurfaceSide = 4096;

// The user's close, posted through the window's invoker (which goes before the window does).
class CCloseCommand : public Core::ICommand
{
public:
    explicit CCloseCommand(CDesktopWindow& window) : m_Window(window) {}
    void Execute() override { m_Window.Close(); }

private:
    CDesktopWindow& m_Window;
};

}  // namespace

// The handle must point to a CDesktopObject or be null; the kind tag is checked before the
// downcast, so a null handle or any other kind of object gives null.
CDesktopWindow* AsDesktopWindow(void* handle)
{
    auto* object = static_cast<CDesktopObject*>(handle);
    return object != nullptr && object->GetObjectKind() == EDesktopObjectKind::Window
               ? static_cast<CDesktopWindow*>(object)
               : nullptr;
}

CDesktopWindow* CDesktopWindow::Create(const C2DRectangle& frame, IWindowDesktop* desktop)
{
    return new CDesktopWindow(frame, desktop != nullptr ? desktop : &IWindowDesktop::ForThisThread());
}

CDesktopWindow* CDesktopWindow::CreateWithStyle(const C2DRectangle& outerFrame, EWindowStyle style,
                                                IWindowDesktop* desktop)
{
    // The content rectangle is worked out before creation, so the constructor already builds a
    // content view of the content size. For example, outer {0,0,200,100} with Titled gives content
    // {0,22,200,78}.
    CDesktopWindow* window = Create(ContentRectForOuterFrame(outerFrame, style), desktop);
    window->m_Style = style;
    return window;
}

CDesktopWindow::CDesktopWindow(const C2DRectangle& frame, IWindowDesktop* desktop)
    : CDesktopObject(EDesktopObjectKind::Window), m_Desktop(desktop), m_Frame(WithoutNegativeSize(frame))
{
    m_Desktop->AddWindow(this);
    // The invoker is bound to the run loop of the desktop chosen above.
    m_Invoker = std::make_unique<CRunLoopInvoker>(m_Desktop->GetRunLoop());
    CDesktopView* content = CDesktopView::Create({0, 0, m_Frame.width, m_Frame.height});
    SetContentView(content);
    // SetContentView took its own reference, so this drops the one from Create and leaves the
    // window as the view's only holder.
    content->Release();
}

CDesktopWindow::~CDesktopWindow()
{
    // From here Retain and Release do nothing, so references taken and dropped by the owner's
    // callback or during teardown cannot delete the window a second time.
    m_Destroying = true;
    // What was posted for the window goes unrun.
    m_Invoker.reset();
    if (IWindowOwner* owner = m_Owner)
        owner->OnWindowDestroyed(*this);
    CutLinks();
    SetDefaultButton(nullptr);
    if (m_Desktop != nullptr)
        m_Desktop->RemoveWindow(this);
    // The first responder is cleared without asking the view to resign.
    m_FirstResponder = nullptr;
    if (CDesktopView* content = std::exchange(m_ContentView, nullptr)) {
        // The view's back link is cleared before the release, so the view no longer points at this
        // window.
        content->m_ContentOf = nullptr;
        content->Release();
    }
    if (m_Surface != nullptr)
        cairo_surface_destroy(m_Surface);
}

void CDesktopWindow::Release()
{
    // Calls made during destruction are ignored, so the count cannot reach zero twice.
    if (!m_Destroying && --m_References == 0)
        delete this;
}

void CDesktopWindow::ForgetDesktop()
{
    // This leaves the window closed, hidden and without a desktop, so every method that checks
    // m_Desktop stops doing desktop work, and CanServe refuses it.
    m_Closed = true;
    m_Visible = false;
    m_FirstResponder = nullptr;
    m_Desktop = nullptr;
}

bool CDesktopWindow::SetContentView(CDesktopView* view)
{
    // A null view gives false; the current content view gives true without any change.
    if (view == nullptr || view == m_ContentView)
        return view != nullptr;
    // A view that already sits in a tree, is another window's content view or is being destroyed
    // is refused before anything changes.
    if (view->m_Superview != nullptr || view->m_ContentOf != nullptr || view->m_Destroying)
        return false;
    CDesktopView* old = std::exchange(m_ContentView, nullptr);
    if (old != nullptr) {
        // The first responder is resigned if it lies in the outgoing tree, and the desktop forgets
        // that tree's views.
        ForgetViewsOf(*old);
        old->m_ContentOf = nullptr;
    }
    view->Retain();
    view->m_ContentOf = this;
    m_ContentView = view;
    const C2DRectangle bounds{0, 0, m_Frame.width, m_Frame.height};
    // The view is placed at the origin with the window's content size; a 300 by 200 window gives
    // it {0,0,300,200}.
    if (view->m_Frame != bounds)
        view->ApplyFrame(bounds);
    view->SetNeedsDisplay();
    m_NeedsDisplay = true;
    if (old != nullptr) {
        old->NotifyWindowChange(this);
        // The old view is released only after its notice, so it stays alive through
        // NotifyWindowChange.
        old->Release();
    }
    view->NotifyWindowChange(nullptr);
    return true;
}

void CDesktopWindow::SetFrame(const C2DRectangle& frame)
{
    const C2DRectangle sized = WithoutNegativeSize(frame);
    if (sized == m_Frame)
        return;
    // This keeps the window alive even if the owner's callback drops the last outside reference.
    const TDesktopRef<CDesktopWindow> keep(this);
    // Only a change of size touches the content view and marks a redraw. A pure move, such as
    // {10,10,100,50} to {20,10,100,50}, only tells the owner.
    const bool resized = sized.width != m_Frame.width || sized.height != m_Frame.height;
    m_Frame = sized;
    if (resized && m_ContentView != nullptr) {
        m_ContentView->ApplyFrame({0, 0, sized.width, sized.height});
        m_NeedsDisplay = true;
    }
    if (IWindowOwner* owner = m_Owner)
        owner->OnWindowFrameChanged(*this);
}

void CDesktopWindow::SetPosition(const C2DPoint& position)
{
    SetFrame({position.x, position.y, m_Frame.width, m_Frame.height});
}

void CDesktopWindow::MoveBy(const C2DPoint& offset)
{
    C2DRectangle frame = m_Frame;
    // A copy is offset, so m_Frame changes only inside SetFrame, which compares the frames and
    // sends the notices.
    SetFrame(frame.Offset(offset));
}

void CDesktopWindow::SetSize(const C2DSize& size)
{
    SetFrame({m_Frame.x, m_Frame.y, size.width, size.height});
}

void CDesktopWindow::Show(bool shown)
{
    const bool wasVisible = m_Visible;
    // A closed window cannot be shown again, and only a change from hidden to visible orders the
    // window front.
    m_Visible = shown && !m_Closed;
    if (m_Visible && !wasVisible)
        OrderFront();
}

void CDesktopWindow::Close()
{
    // A close asked for while one is under way (from the owner's calls) is that one.
    if (m_Closed || m_Closing)
        return;
    const TDesktopRef<CDesktopWindow> keep(this);
    // This flag makes a Close called from within the owner's callbacks return at once.
    m_Closing = true;
    if (IWindowOwner* owner = m_Owner)
        owner->OnWindowWillClose(*this);
    CutLinks();
    if (m_Desktop != nullptr && IsKey())
        m_Desktop->SetKeyWindow(nullptr);
    MakeFirstResponder(nullptr);
    // The first responder is cleared even if it refused to resign.
    m_FirstResponder = nullptr;
    // The window is marked closed before the desktop and owner are told, so both see it closed.
    m_Closed = true;
    m_Closing = false;
    m_Visible = false;
    if (m_Desktop != nullptr)
        m_Desktop->OnWindowClosed(*this);
    if (IWindowOwner* owner = m_Owner)
        owner->OnWindowClosed(*this);
    // The flag is cleared as it is read, so this reference is let go only once; keep holds the
    // window alive until Close returns.
    if (std::exchange(m_ReleasedWhenClosed, false))
        Release();
}

void CDesktopWindow::PostClose()
{
    // Nothing is posted once the window is closed or its invoker is gone.
    if (m_Invoker != nullptr && !m_Closed)
        m_Invoker->Post(new CCloseCommand(*this), true);
}

bool CDesktopWindow::IsKey() const
{
    return m_Desktop != nullptr && m_Desktop->GetKeyWindow() == this;
}

void CDesktopWindow::MakeKey()
{
    if (m_Desktop != nullptr)
        m_Desktop->SetKeyWindow(this);
}

bool CDesktopWindow::MakeFirstResponder(CDesktopView* view)
{
    // Asking again for the current view, including null when there is none, succeeds without
    // asking any view.
    if (view == m_FirstResponder)
        return true;
    if (view != nullptr) {
        if (view->GetWindow() != this || view->m_Owner == nullptr || !view->m_Owner->AcceptsFirstResponder(*view))
            return false;
    }
    // These references keep the window, the old view and the new view alive across owner callbacks
    // that may release them.
    const TDesktopRef<CDesktopWindow> keepWindow(this);
    const TDesktopRef<CDesktopView> keepOld(m_FirstResponder);
    const TDesktopRef<CDesktopView> keepNew(view);
    if (CDesktopView* old = m_FirstResponder) {
        if (old->m_Owner != nullptr && !old->m_Owner->ResignFirstResponder(*old))
            return false;
        // The slot is emptied before the new view is asked, so if that view refuses, the window
        // ends with no first responder and the call returns false.
        m_FirstResponder = nullptr;
    }
    if (view == nullptr)
        return true;
    // The view may have left the window while the former first responder was asked.
    if (view->GetWindow() != this || view->m_Owner == nullptr || !view->m_Owner->BecomeFirstResponder(*view))
        return false;
    m_FirstResponder = view;
    return true;
}

void CDesktopWindow::ForgetViewsOf(const CDesktopView& subtree)
{
    if (m_FirstResponder != nullptr && m_FirstResponder->IsDescendantOf(subtree)) {
        // The slot is emptied first, so whatever the view answers when asked to resign is not
        // consulted.
        const TDesktopRef<CDesktopView> old(std::exchange(m_FirstResponder, nullptr));
        // It leaves the window: told, whatever it answers.
        if (old->m_Owner != nullptr)
            old->m_Owner->ResignFirstResponder(*old);
    }
    if (m_Desktop != nullptr)
        m_Desktop->ForgetViewsOf(subtree);
}

CDesktopView* CDesktopWindow::HitTest(const C2DPoint& point) const
{
    return m_ContentView != nullptr ? m_ContentView->HitTest(point) : nullptr;
}

C2DPoint CDesktopWindow::ConvertToScreen(const C2DPoint& point) const
{
    // The frame is the content rectangle, so the title bar plays no part. With the frame at
    // (100,50), the point (10,10) becomes (110,60).
    return AddPoints(point, {m_Frame.x, m_Frame.y});
}

C2DPoint CDesktopWindow::ConvertFromScreen(const C2DPoint& point) const
{
    return SubtractPoints(point, {m_Frame.x, m_Frame.y});
}

void CDesktopWindow::Display()
{
    if (m_Desktop != nullptr)
        m_Desktop->DisplayWindow(*this);
}

bool CDesktopWindow::EnsureSurface()
{
    // Each side is capped on its own; a 5000 by 300 frame gives a 4096 by 300 surface.
    const int width = std::min(m_Frame.width, kMaxSurfaceSide);
    const int height = std::min(m_Frame.height, kMaxSurfaceSide);
    // An unchanged size returns false, so callers do not redraw every pixel.
    if (m_Surface != nullptr && cairo_image_surface_get_width(m_Surface) == width &&
        cairo_image_surface_get_height(m_Surface) == height)
        return false;
    if (m_Surface != nullptr)
        cairo_surface_destroy(m_Surface);
    m_Surface = nullptr;
    // A zero side leaves no surface at all, so GetSurface returns null.
    if (width == 0 || height == 0)
        return false;
    m_Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // When Cairo fails it returns an error surface rather than null, and that surface still has to
    // be destroyed.
    if (cairo_surface_status(m_Surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_Surface);
        m_Surface = nullptr;
        return false;
    }
    return true;
}

bool CDesktopWindow::WriteToPNG(const char* path)
{
    Display();
    if (path == nullptr || m_Surface == nullptr)
        return false;
    // The surface is flushed so that pending drawing reaches its memory before the PNG is written.
    cairo_surface_flush(m_Surface);
    return cairo_surface_write_to_png(m_Surface, path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace Zephal::Desktop

namespace Zephal::Desktop {

// Frames, titles, stacking and parents.

C2DRectangle CDesktopWindow::ContentRectForOuterFrame(const C2DRectangle& outerFrame, EWindowStyle style)
{
    const int titleBar = style == EWindowStyle::Plain ? 0 : kTitleBarHeight;
    const C2DRectangle outer = WithoutNegativeSize(outerFrame);
    // A content height that goes below zero becomes 0. For example, a Titled outer height of 10
    // gives a content height of 0 rather than -12.
    return WithoutNegativeSize(
        {outer.x, ClampedSum(outer.y, titleBar), outer.width, ClampedSum(outer.height, -std::int64_t(titleBar))});
}

C2DRectangle CDesktopWindow::GetOuterFrame() const
{
    const int titleBar = GetTitleBarHeight();
    // This reverses ContentRectForOuterFrame, except where that call clamped the content height to
    // 0.
    return {m_Frame.x, ClampedSum(m_Frame.y, -std::int64_t(titleBar)), m_Frame.width,
            ClampedSum(m_Frame.height, titleBar)};
}

void CDesktopWindow::SetOuterFrame(const C2DRectangle& outerFrame)
{
    SetFrame(ContentRectForOuterFrame(outerFrame, m_Style));
}

C2DRectangle CDesktopWindow::GetClientRect() const
{
    return {0, GetTitleBarHeight(), m_Frame.width, m_Frame.height};
}

void CDesktopWindow::SetAlpha(double alpha)
{
    // std::clamp would pass NaN through unchanged, so NaN is skipped and the old alpha is kept.
    if (!std::isnan(alpha))
        m_Alpha = std::clamp(alpha, 0.0, 1.0);
}

void CDesktopWindow::OrderFront()
{
    if (m_Desktop != nullptr)
        m_OrderStamp = m_Desktop->TakeOrderStamp();
}

void CDesktopWindow::RaiseAboveAll()
{
    // A closed window keeps its level and does not become key; Show alone would not stop those
    // changes.
    if (m_Closed)
        return;
    m_Level = kAboveAllWindowLevel;
    Show(true);
    OrderFront();
    MakeKey();
}

bool CDesktopWindow::CanServe(const CDesktopWindow* window) const
{
    // The walk here is over the proposed upper window and every window above it through parent and
    // served links. The link is refused if this window is among them. For example, if A is B's
    // parent, A.SetParentWindow(B) finds A above B and fails.
    if (window->m_Desktop != m_Desktop || m_Closed || window->m_Closed || m_Destroying || window->m_Destroying)
        return false;
    // Every window above through either link, each once.
    std::vector<const CDesktopWindow*> above{window};
    for (std::size_t i = 0; i < above.size(); ++i) {
        if (above[i] == this)
            return false;
        for (const CDesktopWindow* next : {above[i]->m_Parent, above[i]->m_TransientFor}) {
            // The find keeps a window reached through both kinds of link from being visited twice.
            if (next != nullptr && std::find(above.begin(), above.end(), next) == above.end())
                above.push_back(next);
        }
    }
    return true;
}

bool CDesktopWindow::LinkUp(TLinkUp up, TLinksDown down, CDesktopWindow* window)
{
    // Setting the link that is already there, including null when there is none, succeeds with no
    // change.
    if (window == this->*up)
        return true;
    if (window != nullptr && !CanServe(window))
        return false;
    // A refusal has already returned above, so a refused call leaves the old link in place.
    CutUp(up, down);
    if (window != nullptr) {
        this->*up = window;
        (window->*down).push_back(this);
    }
    return true;
}

void CDesktopWindow::CutUp(TLinkUp up, TLinksDown down)
{
    if (CDesktopWindow* above = std::exchange(this->*up, nullptr))
        std::erase(above->*down, this);
}

void CDesktopWindow::CutDown(TLinkUp up, TLinksDown down)
{
    // The list is emptied first; each window below only loses its up pointer and is not told.
    for (CDesktopWindow* below : std::exchange(this->*down, {}))
        below->*up = nullptr;
}

void CDesktopWindow::CutLinks()
{
    // Both directions of both kinds of link are cut, so no other window keeps a pointer to this
    // one.
    CutUp(&CDesktopWindow::m_Parent, &CDesktopWindow::m_Children);
    CutDown(&CDesktopWindow::m_Parent, &CDesktopWindow::m_Children);
    CutUp(&CDesktopWindow::m_TransientFor, &CDesktopWindow::m_Transients);
    CutDown(&CDesktopWindow::m_TransientFor, &CDesktopWindow::m_Transients);
}

bool CDesktopWindow::SetParentWindow(CDesktopWindow* parent)
{
    return LinkUp(&CDesktopWindow::m_Parent, &CDesktopWindow::m_Children, parent);
}

bool CDesktopWindow::SetTransientFor(CDesktopWindow* window)
{
    return LinkUp(&CDesktopWindow::m_TransientFor, &CDesktopWindow::m_Transients, window);
}

void CDesktopWindow::PassKeyOn(const CViewEvent& event)
{
    const TDesktopRef<CDesktopWindow> keep(this);
    // If the desktop takes the event, for example as a default-button click, the event goes no
    // further.
    if (m_Desktop != nullptr && m_Desktop->ClickDefaultButtonFor(*this, event))
        return;
    if (event.m_Type == EViewEventType::KeyDown && event.m_Key == EKey::Tab &&
        (event.m_Modifiers & (kControlModifier | kAltModifier | kCommandModifier)) == 0) {
        // Without Shift the next key view is selected, and with Shift the previous one.
        SelectKeyView((event.m_Modifiers & kShiftModifier) == 0);
        return;
    }
    if (IWindowOwner* owner = m_Owner)
        owner->OnWindowKey(*this, event);
}

}  // namespace Zephal::Desktop
