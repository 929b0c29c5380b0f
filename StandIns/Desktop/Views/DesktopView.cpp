/*
 * Implements the view tree: reference counts and destruction, moving views between superviews,
 * frames, hidden flags, dirty rectangles, hit testing and coordinate conversion. A view reaches
 * its window only through the root of its tree, whose m_ContentOf is set, so each window lookup
 * walks up the superview chain. Changes that affect drawing add rectangles to m_DirtyRects through
 * AddRectMerged and set the window's m_NeedsDisplay flag. Owner callbacks for frame, hidden and
 * window changes run while a TDesktopRef holds the view. Once Destroy sets m_Destroying, Retain
 * and Release do nothing, so references taken during destruction neither revive the view nor
 * delete it twice.
 */
#include "Desktop/Views/DesktopView.h"

#include "Desktop/Views/DesktopGeometry.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopWindow.h"

#include <algorithm>
#include <utility>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// Beyond this many separate rectangles a view waits with their bounding box instead.
constexpr std::size_t kMaxDirtyRects = 32;

bool Contains(const C2DRectangle& outer, const C2DRectangle& inner)
{
    // True when inner lies wholly within outer, judged by their intersection being inner itself.
    return outer.Intersection(inner) == inner;
}

// Needs a non-empty list (front is read first); edges are summed in long long so x + width cannot
// overflow int.
C2DRectangle BoundingBox(const std::vector<C2DRectangle>& rects)
{
    long long left = rects.front().x, top = rects.front().y;
    long long right = left + rects.front().width, bottom = top + rects.front().height;
    // Example: (0, 0, 10, 10) and (20, 5, 5, 5) give left 0, top 0, right 25, bottom 10, so the
    // box is (0, 0, 25, 10).
    for (const C2DRectangle& rect : rects) {
        left = std::min<long long>(left, rect.x);
        top = std::min<long long>(top, rect.y);
        right = std::max<long long>(right, static_cast<long long>(rect.x) + rect.width);
        bottom = std::max<long long>(bottom, static_cast<long long>(rect.y) + rect.height);
    }
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

}  // namespace

void AddRectMerged(std::vector<C2DRectangle>& rects, const C2DRectangle& rect)
{
    // The containment check runs before the removal, so a rectangle already covered leaves the
    // list untouched.
    for (const C2DRectangle& existing : rects) {
        if (Contains(existing, rect))
            return;
    }
    std::erase_if(rects, [&rect](const C2DRectangle& existing) { return Contains(rect, existing); });
    rects.push_back(rect);
    // Past kMaxDirtyRects the whole list collapses into one bounding box, which may cover area
    // nobody marked.
    if (rects.size() > kMaxDirtyRects) {
        const C2DRectangle box = BoundingBox(rects);
        rects.assign(1, box);
    }
}

CDesktopView* AsDesktopView(void* handle)
{
    // Relies on every handle made here pointing at a CDesktopObject, whose stored kind decides the
    // cast.
    auto* object = static_cast<CDesktopObject*>(handle);
    return object != nullptr && object->GetObjectKind() == EDesktopObjectKind::View ? static_cast<CDesktopView*>(object)
                                                                                    : nullptr;
}

// The reference count starts at 1 and m_Heap stays false, so a view built this way is never
// deleted by Release.
CDesktopView::CDesktopView(const C2DRectangle& frame)
    : CDesktopObject(EDesktopObjectKind::View), m_Frame(WithoutNegativeSize(frame))
{
}

CDesktopView::~CDesktopView()
{
    // Destroy sets m_Destroying, so a view already destroyed through it is not destroyed a second
    // time here.
    if (!m_Destroying)
        Destroy();
}

CDesktopView* CDesktopView::Create(const C2DRectangle& frame)
{
    auto* view = new CDesktopView(frame);
    // Marks the view for deletion by its last Release.
    view->m_Heap = true;
    return view;
}

void CDesktopView::Retain()
{
    if (!m_Destroying)
        ++m_References;
}

void CDesktopView::Release()
{
    // During destruction the count is frozen, so releases made by callbacks inside Destroy neither
    // reach 0 again nor delete.
    if (m_Destroying || --m_References > 0)
        return;
    // A view held as a value dies with its holder, whatever its count says.
    if (!m_Heap)
        return;
    // Destroy runs before delete so the owner and adopter see a whole view when told.
    Destroy();
    delete this;
}

void CDesktopView::Destroy()
{
    // Set first so that Retain and Release done by the calls below do nothing.
    m_Destroying = true;
    DetachFromTree();
    if (IViewOwner* owner = m_Owner)
        owner->OnViewDestroyed(*this);
    // The adopter pointer is cleared as it is read, so it is told once.
    if (IViewOwner* adopter = std::exchange(m_Adopter, nullptr))
        adopter->OnViewDestroyed(*this);
    std::vector<CDesktopView*> subviews;
    // Swapping empties m_Subviews before any subview is released, so nothing below sees or changes
    // this view's list.
    subviews.swap(m_Subviews);
    for (CDesktopView* subview : subviews) {
        // Cleared before Release so a subview's own DetachFromTree does not reach back into this
        // view.
        subview->m_Superview = nullptr;
        subview->Release();
    }
}

void CDesktopView::DetachFromTree()
{
    if (CDesktopWindow* window = GetWindow())
        window->ForgetViewsOf(*this);
    if (m_Superview != nullptr) {
        m_Superview->SetNeedsDisplayInRect(m_Frame);
        // TakeSubview drops the pointer without Release: the superview's reference goes with the
        // view itself.
        m_Superview->TakeSubview(this);
    } else if (m_ContentOf != nullptr) {
        // The window never stays without a content view.
        CDesktopWindow* window = m_ContentOf;
        m_ContentOf = nullptr;
        // Cleared before the replacement is set, so SetContentView does not find this view still
        // in place.
        window->m_ContentView = nullptr;
        CDesktopView* replacement = Create(GetBounds());
        window->SetContentView(replacement);
        // Gives up Create's reference; the window keeps its own on the new content view.
        replacement->Release();
    }
}

CDesktopView* CDesktopView::TakeSubview(CDesktopView* view)
{
    // Removes the pointer only; the caller decides what happens to the reference it stood for.
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found != m_Subviews.end())
        m_Subviews.erase(found);
    view->m_Superview = nullptr;
    return view;
}

void CDesktopView::InsertSubview(CDesktopView* view, std::size_t index)
{
    // An index past the end is clamped to the size, so it puts the view on top; the caller passes
    // on a reference.
    m_Subviews.insert(m_Subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_Subviews.size())), view);
    view->m_Superview = this;
}

const CDesktopView* CDesktopView::GetRoot() const
{
    const CDesktopView* view = this;
    while (view->m_Superview != nullptr)
        view = view->m_Superview;
    return view;
}

CDesktopWindow* CDesktopView::GetWindow() const
{
    // Only a root that is some window's content view has a window, so a detached subtree reports
    // null.
    return GetRoot()->m_ContentOf;
}

bool CDesktopView::IsDescendantOf(const CDesktopView& ancestor) const
{
    // The loop starts at the view itself, so a view counts as its own descendant.
    for (const CDesktopView* view = this; view != nullptr; view = view->m_Superview) {
        if (view == &ancestor)
            return true;
    }
    return false;
}

bool CDesktopView::AddSubview(CDesktopView* view, CDesktopView* sibling)
{
    // IsDescendantOf(*view) refuses this view and its ancestors, which would make a cycle.
    if (view == nullptr || IsDescendantOf(*view) || view->m_ContentOf != nullptr || view->m_Destroying)
        return false;
    if (sibling != nullptr && sibling->m_Superview != this)
        return false;
    // A view asked to go above itself is left where it is.
    if (sibling == view)
        return true;
    // Keeps the view alive through TakeSubview and the owner calls of NotifyWindowChange, which
    // may release it.
    const TDesktopRef<CDesktopView> keep(view);
    CDesktopWindow* oldWindow = view->GetWindow();
    CDesktopWindow* newWindow = GetWindow();
    if (view->m_Superview != nullptr) {
        if (oldWindow != nullptr && oldWindow != newWindow)
            oldWindow->ForgetViewsOf(*view);
        // The former superview's reference passes to this one.
        view->m_Superview->SetNeedsDisplayInRect(view->m_Frame);
        view->m_Superview->TakeSubview(view);
    } else {
        // A view without a superview gains the reference that this superview will hold.
        view->Retain();
    }
    std::size_t index = m_Subviews.size();
    if (sibling != nullptr)
        index =
            static_cast<std::size_t>(std::find(m_Subviews.begin(), m_Subviews.end(), sibling) - m_Subviews.begin()) + 1;
    InsertSubview(view, index);
    view->SetNeedsDisplay();
    // Flags the window even for a zero-size view, for which SetNeedsDisplay marks nothing.
    view->MarkWindowDirty();
    // Owners are told only when the window really changes; a move within one window is silent.
    if (oldWindow != newWindow)
        view->NotifyWindowChange(oldWindow);
    return true;
}

void CDesktopView::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    // Holds the view while Release gives up the superview's reference, so NotifyWindowChange still
    // runs on a live view.
    const TDesktopRef<CDesktopView> keep(this);
    CDesktopWindow* oldWindow = GetWindow();
    if (oldWindow != nullptr)
        oldWindow->ForgetViewsOf(*this);
    m_Superview->SetNeedsDisplayInRect(m_Frame);
    m_Superview->TakeSubview(this);
    Release();
    // After TakeSubview the view is a root without m_ContentOf, so its window is null and owners
    // see it leave.
    if (oldWindow != nullptr)
        NotifyWindowChange(oldWindow);
}

bool CDesktopView::Reparent(CDesktopView* parent)
{
    // Moving into the current parent is reported as success without reordering.
    if (parent != nullptr && parent == m_Superview)
        return true;
    return parent != nullptr && parent->AddSubview(this);
}

bool CDesktopView::BringToFront()
{
    // AddSubview on its own superview takes it out and puts it back on top.
    return m_Superview != nullptr && m_Superview->AddSubview(this);
}

bool CDesktopView::PlaceAbove(CDesktopView* sibling)
{
    if (m_Superview == nullptr || sibling == nullptr || sibling == this || sibling->m_Superview != m_Superview)
        return false;
    return m_Superview->AddSubview(this, sibling);
}

void CDesktopView::NotifyWindowChange(CDesktopWindow* oldWindow)
{
    // Nothing to tell when the window is the same, such as a removal from a tree that had no
    // window.
    if (GetWindow() == oldWindow)
        return;
    // Owners may change the tree while they are told: the views are gathered first.
    std::vector<TDesktopRef<CDesktopView>> views;
    std::vector<CDesktopView*> pending{this};
    while (!pending.empty()) {
        CDesktopView* view = pending.back();
        pending.pop_back();
        views.emplace_back(view);
        // Reversed subviews pop back-to-front, so owners are told in tree order: the view, then
        // each subtree from back to front.
        pending.insert(pending.end(), view->m_Subviews.rbegin(), view->m_Subviews.rend());
    }
    for (const TDesktopRef<CDesktopView>& view : views) {
        if (IViewOwner* owner = view->m_Owner)
            owner->OnViewMovedToWindow(*view);
    }
}

void CDesktopView::SetFrame(const C2DRectangle& frame)
{
    const C2DRectangle sized = WithoutNegativeSize(frame);
    if (m_ContentOf != nullptr) {
        // A content view ignores the position; only the size is passed to the window.
        m_ContentOf->SetSize({sized.width, sized.height});
        return;
    }
    if (sized != m_Frame)
        ApplyFrame(sized);
}

void CDesktopView::SetPosition(const C2DPoint& position)
{
    SetFrame({position.x, position.y, m_Frame.width, m_Frame.height});
}

void CDesktopView::MoveBy(const C2DPoint& offset)
{
    SetPosition(AddPoints(GetPosition(), offset));
}

void CDesktopView::SetSize(const C2DSize& size)
{
    SetFrame({m_Frame.x, m_Frame.y, size.width, size.height});
}

void CDesktopView::ApplyFrame(const C2DRectangle& frame)
{
    const C2DRectangle old = m_Frame;
    m_Frame = frame;
    if (m_Superview != nullptr) {
        // The superview redraws both the area left and the area entered.
        m_Superview->SetNeedsDisplayInRect(old);
        m_Superview->SetNeedsDisplayInRect(frame);
    }
    if (old.width != frame.width || old.height != frame.height) {
        const C2DRectangle bounds = GetBounds();
        // Clipping then dropping empties means that a size of 0 clears every waiting rectangle,
        // and SetNeedsDisplay then adds none.
        for (C2DRectangle& rect : m_DirtyRects)
            rect = rect.Intersection(bounds);
        std::erase_if(m_DirtyRects, IsEmpty);
        SetNeedsDisplay();
    }
    if (IViewOwner* owner = m_Owner) {
        const TDesktopRef<CDesktopView> keep(this);
        owner->OnViewFrameChanged(*this);
    }
}

void CDesktopView::SetHidden(bool hidden)
{
    if (hidden == m_Hidden)
        return;
    m_Hidden = hidden;
    // Inside a superview the frame is marked there, so what lies below the view is redrawn; a root
    // marks itself.
    if (m_Superview != nullptr)
        m_Superview->SetNeedsDisplayInRect(m_Frame);
    else
        SetNeedsDisplay();
    if (IViewOwner* owner = m_Owner) {
        const TDesktopRef<CDesktopView> keep(this);
        owner->OnViewHiddenChanged(*this);
    }
}

void CDesktopView::SetNeedsDisplay()
{
    SetNeedsDisplayInRect(GetBounds());
}

void CDesktopView::SetNeedsDisplayInRect(const C2DRectangle& rect)
{
    // Rejects zero and negative sizes before clipping, then rejects what clipping leaves empty.
    if (IsEmpty(rect))
        return;
    const C2DRectangle clipped = rect.Intersection(GetBounds());
    if (IsEmpty(clipped))
        return;
    AddRectMerged(m_DirtyRects, clipped);
    MarkWindowDirty();
}

void CDesktopView::MarkWindowDirty() const
{
    if (CDesktopWindow* window = GetWindow())
        window->m_NeedsDisplay = true;
}

void CDesktopView::DisplayIfNeeded()
{
    if (CDesktopWindow* window = GetWindow())
        window->Display();
}

CDesktopView* CDesktopView::HitTest(const C2DPoint& point)
{
    if (m_Hidden || !point.IsInside(GetBounds()))
        return nullptr;
    // Held because owner calls below may change the tree; the index check skips entries gone from
    // a shrunken list.
    const TDesktopRef<CDesktopView> keep(this);
    for (std::size_t i = m_Subviews.size(); i-- > 0;) {
        if (i >= m_Subviews.size())
            continue;
        CDesktopView* subview = m_Subviews[i];
        // The point moves into subview coordinates: (15, 20) against a subview at (10, 10) becomes
        // (5, 10).
        if (CDesktopView* hit = subview->HitTest(SubtractPoints(point, subview->GetPosition())))
            return hit;
    }
    if (m_Owner != nullptr && !m_Owner->IsPointInView(*this, point))
        return nullptr;
    return this;
}

C2DPoint CDesktopView::GetOriginInWindow() const
{
    C2DPoint origin;
    // The root's position is not added: a view at (5, 5) in a view at (10, 20) in a content view
    // gives (15, 25).
    for (const CDesktopView* view = this; view->m_Superview != nullptr; view = view->m_Superview)
        origin = AddPoints(origin, view->GetPosition());
    return origin;
}

C2DPoint CDesktopView::ConvertToWindow(const C2DPoint& point) const
{
    return AddPoints(point, GetOriginInWindow());
}

C2DPoint CDesktopView::ConvertFromWindow(const C2DPoint& point) const
{
    return SubtractPoints(point, GetOriginInWindow());
}

C2DRectangle CDesktopView::ConvertRectToWindow(const C2DRectangle& rect) const
{
    C2DRectangle converted = rect;
    return converted.Offset(GetOriginInWindow());
}

C2DRectangle CDesktopView::ConvertRectFromWindow(const C2DRectangle& rect) const
{
    C2DRectangle converted = rect;
    // The origin is negated through SubtractPoints from (0, 0), so the negation is clamped like
    // any sum.
    return converted.Offset(SubtractPoints({}, GetOriginInWindow()));
}

bool CDesktopView::ConvertToView(C2DPoint& point, const CDesktopView& other) const
{
    // Views in one tree convert through the root's coordinates even when the tree has no window.
    if (GetRoot() == other.GetRoot()) {
        point = other.ConvertFromWindow(ConvertToWindow(point));
        return true;
    }
    // Works on a copy so that a failed screen conversion leaves point unchanged.
    C2DPoint converted = point;
    if (!ConvertToScreen(converted) || !other.ConvertFromScreen(converted))
        return false;
    point = converted;
    return true;
}

bool CDesktopView::ConvertToScreen(C2DPoint& point) const
{
    const CDesktopWindow* window = GetWindow();
    if (window == nullptr)
        return false;
    point = window->ConvertToScreen(ConvertToWindow(point));
    return true;
}

bool CDesktopView::ConvertFromScreen(C2DPoint& point) const
{
    const CDesktopWindow* window = GetWindow();
    if (window == nullptr)
        return false;
    point = ConvertFromWindow(window->ConvertFromScreen(point));
    return true;
}

C2DRectangle CDesktopView::GetVisibleRectInWindow() const
{
    if (IsHiddenOrHasHiddenAncestor())
        return {};
    C2DRectangle visible = ConvertRectToWindow(GetBounds());
    // Each ancestor's bounds, the root's included, clip the rectangle in window coordinates.
    for (const CDesktopView* view = m_Superview; view != nullptr; view = view->m_Superview)
        visible = visible.Intersection(view->ConvertRectToWindow(view->GetBounds()));
    // An empty intersection is returned as the default rectangle rather than a rectangle with a
    // zero or negative size.
    return IsEmpty(visible) ? C2DRectangle() : visible;
}

bool CDesktopView::IsFocused() const
{
    const CDesktopWindow* window = GetWindow();
    // True only when the window is key and its first responder is this view.
    return window != nullptr && window->IsKey() && window->GetFirstResponder() == this;
}

}  // namespace Zephal::Desktop
