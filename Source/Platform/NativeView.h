#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"

namespace Zephal::GUI {

class CWidgetBase;

// Flat operations on native view handles (what CDesktopObject::GetHandle gives). Each first takes
// the handle as a view: a null handle or one of another kind makes the operation do nothing and
// answer false, null, (0, 0) or an empty rectangle, and point conversions leave the point as it is.
// Coordinates are integers with the origin at the top-left corner, y growing downwards, as the
// desktop's own. Main thread; no lock.

// The widget attached to a view: its owner when that is a native widget, else the adapter that
// adopted it; null when neither.
CWidgetBase* GetWidgetBaseFromView(void* view);
// Attaches a widget to a view as its owner (null detaches the current owner).
void SetWidgetBaseOfNativeView(void* view, CWidgetBase* widget);

void* GetNativeViewWindow(void* view);
// Null for a window's content view, which has no parent for the framework.
void* GetParentNativeView(void* view);
bool IsNativeViewOpaque(void* view);
// Neither the view nor an ancestor is hidden.
bool IsNativeViewVisible(void* view);
void ShowNativeView(void* view, bool shown);
// Desktop views have no enabled state: nothing to tell them.
void SetNativeViewEnabled(void* view, bool enabled);
// The first responder of the key window.
bool IsNativeViewFocused(void* view);
// First responder of its window, which is made key.
void FocusNativeView(void* view);
// When the view is its window's first responder, the window keeps none.
void UnfocusNativeView(void* view);
void RemoveNativeViewFromSuperview(void* view);
void BringNativeViewToFront(void* view);
void PlaceNativeViewAbove(void* view, void* sibling);
void InvalidateNativeView(void* view);
// A rectangle of the view's own coordinates; nothing for one without area.
void InvalidateNativeViewRect(void* view, const Core::C2DRectangle& rect);
// Whether all of the view waits to be drawn again: a rectangle of it invalidated now adds nothing.
bool IsNativeViewWhollyInvalid(void* view);
// Whether the view or one of its subviews takes the point (view coordinates).
bool HitTestNativeView(void* view, const Core::C2DPoint& point);
Core::C2DSize GetNativeViewSize(void* view);
Core::C2DRectangle GetNativeViewBounds(void* view);
// The top-left corner in the superview; (0, 0) for a content view.
Core::C2DPoint GetNativeViewPosition(void* view);
// Keeps the size; nothing for a content view.
void SetNativeViewPosition(void* view, const Core::C2DPoint& position);
// Nothing for (0, 0).
void MoveNativeViewBy(void* view, const Core::C2DPoint& offset);
// Keeps the top-left corner; a content view resizes its window.
void ResizeNativeView(void* view, const Core::C2DSize& size);
// Moves the view into parent keeping its position in the parent; nothing when parent holds it.
void ReparentNativeView(void* view, void* parent);
void ConvertViewPointToScreen(void* view, Core::C2DPoint& point);
Core::C2DPoint GetNativeViewScreenPosition(void* view);
// Nothing without a window.
void ConvertScreenPointToView(void* view, Core::C2DPoint& point);

// When both views belong to framework widgets, the child widget's SetParent with the parent's;
// otherwise ReparentNativeView.
void ReparentWidgetView(void* view, void* parent);
void ConvertScreenPointToWidget(void* view, Core::C2DPoint& point);

}  // namespace Zephal::GUI
