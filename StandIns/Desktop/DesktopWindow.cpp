/*
 * Windows of the desktop: each registers with its desktop, owns a content view sized to its frame,
 * tracks its first responder, and keeps an image surface the desktop draws into. Windows are
 * reference counted; the owner hears of frame changes, closing and destruction. Methods that call
 * out hold a TDesktopRef on the window, so a callback releasing it cannot free it mid-call. After
 * ForgetDesktop the window is closed and detached, and the methods that go through m_Desktop do
 * nothing.
 */
#include "Desktop/DesktopWindow.h"

#include "Desktop/Desktop.h"
#include "Desktop/DesktopGeometry.h"
#include "Desktop/DesktopRef.h"

#include <algorithm>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// The largest side of a window's pixels: a bigger window shows its top-left part.
constexpr int kMaxSurfaceSide = 8192;

}  // namespace

CDesktopWindow* AsDesktopWindow(void* handle)
{
    // A non-null handle must point to a CDesktopObject; one of another kind gives null rather than
    // a wrong cast.
    auto* object = static_cast<CDesktopObject*>(handle);
    return object != nullptr && object->GetObjectKind() == EDesktopObjectKind::Window
               ? static_cast<CDesktopWindow*>(object)
               : nullptr;
}

CDesktopWindow* CDesktopWindow::Create(const C2DRectangle& frame, CDesktop* desktop)
{
    return new CDesktopWindow(frame, desktop != nullptr ? desktop : &CDesktop::GetCurrent());
}

CDesktopWindow::CDesktopWindow(const C2DRectangle& frame, CDesktop* desktop)
    : CDesktopObject(EDesktopObjectKind::Window), m_Desktop(desktop), m_Frame(WithoutNegativeSize(frame))
{
    m_Desktop->AddWindow(this);
    CDesktopView* content = CDesktopView::Create({0, 0, m_Frame.width, m_Frame.height});
    SetContentView(content);
    // SetContentView took its own reference, so the one from Create is dropped.
    content->Release();
}

CDesktopWindow::~CDesktopWindow()
{
    // Set first, so Release calls made by callbacks during teardown do not delete the window
    // again.
    m_Destroying = true;
    if (IWindowOwner* owner = m_Owner)
        owner->OnWindowDestroyed(*this);
    if (m_Desktop != nullptr)
        m_Desktop->RemoveWindow(this);
    m_FirstResponder = nullptr;
    if (CDesktopView* content = std::exchange(m_ContentView, nullptr)) {
        // The content view may outlive the window, so its link back is cleared.
        content->m_ContentOf = nullptr;
        content->Release();
    }
    if (m_Surface != nullptr)
        cairo_surface_destroy(m_Surface);
}

void CDesktopWindow::Release()
{
    if (!m_Destroying && --m_References == 0)
        delete this;
}

void CDesktopWindow::ForgetDesktop()
{
    m_Closed = true;
    m_Visible = false;
    m_FirstResponder = nullptr;
    m_Desktop = nullptr;
}

bool CDesktopWindow::SetContentView(CDesktopView* view)
{
    // Null fails; setting the current view again succeeds and changes nothing.
    if (view == nullptr || view == m_ContentView)
        return view != nullptr;
    // A view already in a hierarchy, content of a window, or being destroyed is refused.
    if (view->m_Superview != nullptr || view->m_ContentOf != nullptr || view->m_Destroying)
        return false;
    CDesktopView* old = std::exchange(m_ContentView, nullptr);
    if (old != nullptr) {
        // The old view's first responder and the desktop's references into it go before it leaves.
        ForgetViewsOf(*old);
        old->m_ContentOf = nullptr;
    }
    view->Retain();
    view->m_ContentOf = this;
    m_ContentView = view;
    const C2DRectangle bounds{0, 0, m_Frame.width, m_Frame.height};
    if (view->m_Frame != bounds)
        view->ApplyFrame(bounds);
    view->SetNeedsDisplay();
    m_NeedsDisplay = true;
    // The old view is told and released only once the new one is in place, so it lives through its
    // notification.
    if (old != nullptr) {
        old->NotifyWindowChange(this);
        old->Release();
    }
    view->NotifyWindowChange(nullptr);
    return true;
}

void CDesktopWindow::SetFrame(const C2DRectangle& frame)
{
    const C2DRectangle sized = WithoutNegativeSize(frame);
    // An unchanged frame returns early, so the owner hears only of real changes.
    if (sized == m_Frame)
        return;
    const TDesktopRef<CDesktopWindow> keep(this);
    // Only a size change resizes the content view; a move needs just the owner's notice.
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
    SetFrame(frame.Offset(offset));
}

void CDesktopWindow::SetSize(const C2DSize& size)
{
    SetFrame({m_Frame.x, m_Frame.y, size.width, size.height});
}

void CDesktopWindow::Show(bool shown)
{
    // A closed window stays hidden whatever is asked.
    m_Visible = shown && !m_Closed;
}

void CDesktopWindow::Close()
{
    if (m_Closed)
        return;
    const TDesktopRef<CDesktopWindow> keep(this);
    if (m_Desktop != nullptr && IsKey())
        m_Desktop->SetKeyWindow(nullptr);
    MakeFirstResponder(nullptr);
    // Cleared even if the responder refused to resign.
    m_FirstResponder = nullptr;
    m_Closed = true;
    m_Visible = false;
    if (m_Desktop != nullptr && m_ContentView != nullptr)
        m_Desktop->ForgetViewsOf(*m_ContentView);
    if (m_Desktop != nullptr && m_Desktop->m_PointerWindow == this)
        m_Desktop->m_PointerWindow = nullptr;
    // The owner is told last, once the window is fully closed.
    if (IWindowOwner* owner = m_Owner)
        owner->OnWindowClosed(*this);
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
    if (view == m_FirstResponder)
        return true;
    if (view != nullptr) {
        // The view must be in this window and its owner must accept it.
        if (view->GetWindow() != this || view->m_Owner == nullptr || !view->m_Owner->AcceptsFirstResponder(*view))
            return false;
    }
    const TDesktopRef<CDesktopWindow> keepWindow(this);
    const TDesktopRef<CDesktopView> keepOld(m_FirstResponder);
    const TDesktopRef<CDesktopView> keepNew(view);
    if (CDesktopView* old = m_FirstResponder) {
        // A refusal keeps the old responder and fails.
        if (old->m_Owner != nullptr && !old->m_Owner->ResignFirstResponder(*old))
            return false;
        m_FirstResponder = nullptr;
    }
    // The old responder has resigned by now, so a later refusal by the new view leaves none.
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
    // Only a first responder inside the subtree is dropped; the desktop then forgets its own
    // references into the subtree.
    if (m_FirstResponder != nullptr && m_FirstResponder->IsDescendantOf(subtree)) {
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
    // E.g. with the frame at (100, 50), the window point (10, 20) is (110, 70) on screen;
    // ConvertFromScreen undoes this.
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
    // E.g. a 10000 by 600 window gets an 8192 by 600 surface.
    const int width = std::min(m_Frame.width, kMaxSurfaceSide);
    const int height = std::min(m_Frame.height, kMaxSurfaceSide);
    // True only when a new surface was made; one of the right size is kept and gives false.
    if (m_Surface != nullptr && cairo_image_surface_get_width(m_Surface) == width &&
        cairo_image_surface_get_height(m_Surface) == height)
        return false;
    if (m_Surface != nullptr)
        cairo_surface_destroy(m_Surface);
    m_Surface = nullptr;
    // A window with a zero side has no surface.
    if (width == 0 || height == 0)
        return false;
    m_Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A failed creation leaves no surface rather than one in an error state.
    if (cairo_surface_status(m_Surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_Surface);
        m_Surface = nullptr;
        return false;
    }
    return true;
}

bool CDesktopWindow::WriteToPNG(const char* path)
{
    // Drawn first so the file shows current content; without a surface nothing is written.
    Display();
    if (path == nullptr || m_Surface == nullptr)
        return false;
    // Cairo needs pending drawing flushed before the pixels are read.
    cairo_surface_flush(m_Surface);
    return cairo_surface_write_to_png(m_Surface, path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace Zephal::Desktop
