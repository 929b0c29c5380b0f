/*
 * Implements the flat view operations by turning each handle into a desktop view with
 * AsDesktopView and calling that view. A handle that is not a view gives the neutral result.
 * Changes of position, size and parent mark the affected views for redraw after making the change.
 * Widget lookups read the view's owner first and fall back to its adopter. ReparentWidgetView uses
 * them to choose between reparenting the widgets and reparenting the bare views.
 */
#include "Platform/NativeView.h"

#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Platform/WidgetBase.h"

#include <algorithm>
#include <vector>

namespace Zephal::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Desktop::AsDesktopView;
using Desktop::CDesktopView;
using Desktop::CDesktopWindow;

CWidgetBase* GetWidgetBaseFromView(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    if (view == nullptr)
        return nullptr;
    // The owner wins when it is a widget; an owner that is not a CWidgetBase fails the cast and
    // the adopter is tried.
    if (auto* widget = dynamic_cast<CWidgetBase*>(view->GetOwner()))
        return widget;
    return dynamic_cast<CWidgetBase*>(view->GetAdopter());
}

void SetWidgetBaseOfNativeView(void* handle, CWidgetBase* widget)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->SetOwner(widget);
}

void* GetNativeViewWindow(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    CDesktopWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    return window != nullptr ? window->GetHandle() : nullptr;
}

void* GetParentNativeView(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    // A content view reports no parent even when it has a superview.
    if (view == nullptr || view->IsContentView() || view->GetSuperview() == nullptr)
        return nullptr;
    return view->GetSuperview()->GetHandle();
}

bool IsNativeViewOpaque(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    // Opacity is asked of the owner, not the view itself; a view without an owner counts as not
    // opaque.
    return view != nullptr && view->GetOwner() != nullptr && view->GetOwner()->IsViewOpaque(*view);
}

bool IsNativeViewVisible(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    return view != nullptr && !view->IsHiddenOrHasHiddenAncestor();
}

void ShowNativeView(void* handle, bool shown)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->SetHidden(!shown);
}

void SetNativeViewEnabled(void*, bool)
{
}

bool IsNativeViewFocused(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    return view != nullptr && view->IsFocused();
}

void FocusNativeView(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    CDesktopWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    // A view outside any window cannot be focused, and nothing changes.
    if (window == nullptr)
        return;
    window->MakeFirstResponder(view);
    window->MakeKey();
}

void UnfocusNativeView(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    CDesktopWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    // Only the current first responder is cleared, so unfocusing a view that already lost focus
    // leaves another view's focus alone.
    if (window != nullptr && window->GetFirstResponder() == view)
        window->MakeFirstResponder(nullptr);
}

void RemoveNativeViewFromSuperview(void* handle)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->RemoveFromSuperview();
}

void BringNativeViewToFront(void* handle)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->BringToFront();
}

void PlaceNativeViewAbove(void* handle, void* sibling)
{
    CDesktopView* view = AsDesktopView(handle);
    CDesktopView* other = AsDesktopView(sibling);
    if (view != nullptr && other != nullptr)
        view->PlaceAbove(other);
}

void InvalidateNativeView(void* handle)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->SetNeedsDisplay();
}

void InvalidateNativeViewRect(void* handle, const C2DRectangle& rect)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->SetNeedsDisplayInRect(rect);
}

bool IsNativeViewWhollyInvalid(void* handle)
{
    const CDesktopView* view = AsDesktopView(handle);
    if (view == nullptr)
        return false;
    const C2DRectangle bounds = view->GetBounds();
    const std::vector<C2DRectangle>& dirty = view->GetDirtyRects();
    // True when one dirty rectangle alone covers the bounds. For example, bounds (0,0,100,50) and
    // dirty (-10,0,200,60) intersect to (0,0,100,50). Two halves that only together cover the view
    // answer false, as does an empty list.
    return std::any_of(dirty.begin(), dirty.end(),
                       [&bounds](const C2DRectangle& rect) { return rect.Intersection(bounds) == bounds; });
}

bool HitTestNativeView(void* handle, const C2DPoint& point)
{
    CDesktopView* view = AsDesktopView(handle);
    // Only whether HitTest finds a view matters, not which one.
    return view != nullptr && view->HitTest(point) != nullptr;
}

C2DSize GetNativeViewSize(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    return view != nullptr ? view->GetSize() : C2DSize();
}

C2DRectangle GetNativeViewBounds(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    return view != nullptr ? view->GetBounds() : C2DRectangle();
}

C2DPoint GetNativeViewPosition(void* handle)
{
    CDesktopView* view = AsDesktopView(handle);
    // A content view answers (0, 0) whatever its stored position.
    if (view == nullptr || view->IsContentView())
        return {};
    return view->GetPosition();
}

void SetNativeViewPosition(void* handle, const C2DPoint& position)
{
    CDesktopView* view = AsDesktopView(handle);
    // A content view is left where it is.
    if (view == nullptr || view->IsContentView())
        return;
    view->SetPosition(position);
    view->SetNeedsDisplay();
}

void MoveNativeViewBy(void* handle, const C2DPoint& offset)
{
    CDesktopView* view = AsDesktopView(handle);
    // A zero offset returns before any redraw is requested; unlike SetNativeViewPosition, content
    // views are moved here too.
    if (view == nullptr || offset == C2DPoint())
        return;
    view->MoveBy(offset);
    view->SetNeedsDisplay();
}

void ResizeNativeView(void* handle, const C2DSize& size)
{
    CDesktopView* view = AsDesktopView(handle);
    if (view == nullptr)
        return;
    // No content-view check here, unlike the position setters.
    view->SetSize(size);
    view->SetNeedsDisplay();
}

void ReparentNativeView(void* handle, void* parentHandle)
{
    CDesktopView* view = AsDesktopView(handle);
    CDesktopView* parent = AsDesktopView(parentHandle);
    // Already under that parent: nothing happens, not even a redraw.
    if (view == nullptr || parent == nullptr || view->GetSuperview() == parent)
        return;
    // Both the view and its new parent are marked only when Reparent reports success; a failed
    // move leaves both unmarked.
    if (view->Reparent(parent)) {
        view->SetNeedsDisplay();
        parent->SetNeedsDisplay();
    }
}

void ConvertViewPointToScreen(void* handle, C2DPoint& point)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->ConvertToScreen(point);
}

C2DPoint GetNativeViewScreenPosition(void* handle)
{
    // Starts at the view's own origin, so the result is its top-left corner on screen; a non-view
    // handle leaves it at (0, 0).
    C2DPoint point;
    ConvertViewPointToScreen(handle, point);
    return point;
}

void ConvertScreenPointToView(void* handle, C2DPoint& point)
{
    if (CDesktopView* view = AsDesktopView(handle))
        view->ConvertFromScreen(point);
}

void ReparentWidgetView(void* handle, void* parentHandle)
{
    CWidgetBase* child = GetWidgetBaseFromView(handle);
    CWidgetBase* parent = GetWidgetBaseFromView(parentHandle);
    // Widget reparenting is used only when both ends resolve to widgets; a widget under a plain
    // view, or the reverse, falls to the view-level reparent.
    if (child != nullptr && parent != nullptr)
        child->SetParent(parent);
    else
        ReparentNativeView(handle, parentHandle);
}

void ConvertScreenPointToWidget(void* handle, C2DPoint& point)
{
    // No widget-specific offset is applied: the point is converted exactly as for the view.
    ConvertScreenPointToView(handle, point);
}

}  // namespace Zephal::GUI
