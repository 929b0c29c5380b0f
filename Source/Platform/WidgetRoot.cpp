/*
 * Keeps the widget's state and turns each widget operation into a call on its native view. Before
 * a view exists, position and size are read and written in a cache. Once the handle is set, the
 * getters read the view and copy what they find back into the cache. The Set… methods push the
 * change to the view, while the Store… methods only record what the view already reports. Both
 * notify their event only when the value really changes.
 */
#include "Platform/WidgetRoot.h"

#include "Desktop/Views/DesktopGeometry.h"
#include "Graphics/Cursor.h"
#include "Platform/NativeView.h"
#include "Platform/WidgetAdapter.h"

#include <algorithm>

namespace Zephal::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

CWidgetRoot::CWidgetRoot() = default;

// The destroyed event fires while the handle is still set, so listeners can still reach the view;
// the handle is cleared afterwards.
CWidgetRoot::~CWidgetRoot()
{
    m_Destroyed.Notify();
    m_NativeHandle = nullptr;
}

// An equal value returns early, so the view is not touched and listeners hear nothing. A new value
// goes to the view first and is then announced.
void CWidgetRoot::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    SetNativeViewEnabled(m_NativeHandle, enabled);
    m_EnabledChanged.Notify();
}

// The view already has this state, so it is only recorded and announced.
void CWidgetRoot::StoreEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    m_EnabledChanged.Notify();
}

void* CWidgetRoot::GetWindow()
{
    return GetNativeViewWindow(m_NativeHandle);
}

void CWidgetRoot::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    ShowNativeView(m_NativeHandle, visible);
    m_VisibilityChanged.Notify();
}

void CWidgetRoot::StoreVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    m_VisibilityChanged.Notify();
}

// A widget without a view counts as shown; visibility is only asked of the view once one exists.
bool CWidgetRoot::IsShown() const
{
    return m_NativeHandle == nullptr || IsNativeViewVisible(m_NativeHandle);
}

void CWidgetRoot::SetPosition(const C2DPoint& position)
{
    // GetPosition runs before the assignment, so with a view this compares against the view's
    // actual position, not a stale cache.
    const bool differs = position != GetPosition();
    m_Position = position;
    if (differs && m_NativeHandle != nullptr)
        SetNativeViewPosition(m_NativeHandle, position);
}

// With a view, only the view moves and the cache is left as it is; the next GetPosition reads the
// new place back. Without a view, the delta is added to the cache, for example (10, 20) moved by
// (5, -5) gives (5, 15).
void CWidgetRoot::Move(const C2DPoint& delta)
{
    if (m_NativeHandle != nullptr) {
        MoveNativeViewBy(m_NativeHandle, delta);
        return;
    }
    m_Position = Desktop::AddPoints(m_Position, delta);
}

C2DPoint CWidgetRoot::GetPosition() const
{
    if (m_NativeHandle != nullptr)
        m_Position = GetNativeViewPosition(m_NativeHandle);
    return m_Position;
}

void CWidgetRoot::BringToFront()
{
    BringNativeViewToFront(m_NativeHandle);
}

bool CWidgetRoot::IsTransparent()
{
    return !IsNativeViewOpaque(m_NativeHandle);
}

void CWidgetRoot::SetFocus(bool focus)
{
    if (focus)
        FocusNativeView(m_NativeHandle);
    else if (IsNativeViewFocused(m_NativeHandle))
        UnfocusNativeView(m_NativeHandle);
}

bool CWidgetRoot::HasFocus() const
{
    return IsNativeViewFocused(m_NativeHandle);
}

void CWidgetRoot::SetOpacity(float opacity)
{
    // NaN compares false both ways and so becomes 0.
    opacity = std::min(opacity, 1.0f);
    // For example, 1.5 becomes 1 and -0.2 becomes 0, so the stored value always lies in [0, 1].
    opacity = opacity > 0.0f ? opacity : 0.0f;
    if (opacity == m_Opacity)
        return;
    m_Opacity = opacity;
    InvalidateAll();
    m_OpacityChanged.Notify();
}

bool CWidgetRoot::HitTest(const C2DPoint& point)
{
    return HitTestNativeView(m_NativeHandle, point);
}

// Nothing is invalidated before the view exists or while it is not shown.
void CWidgetRoot::InvalidateAll()
{
    if (m_NativeHandle != nullptr && IsShown())
        Invalidate(GetClientRectangle());
}

void CWidgetRoot::SetCursor(const ICursor* cursor)
{
    // The widget keeps its own clone and never the caller's cursor; null clears it.
    m_Cursor.reset(cursor != nullptr ? cursor->Clone() : nullptr);
}

void CWidgetRoot::DestroyNativeView()
{
    RemoveNativeViewFromSuperview(m_NativeHandle);
    m_NativeHandle = nullptr;
}

C2DSize CWidgetRoot::GetClientSize() const
{
    return m_NativeHandle != nullptr ? GetNativeViewSize(m_NativeHandle) : m_Size;
}

C2DRectangle CWidgetRoot::GetClientRectangle() const
{
    const C2DSize size = GetClientSize();
    return {0, 0, size.width, size.height};
}

IWidget* CWidgetRoot::GetParent()
{
    return GetWidgetForNativeView(GetParentNativeView(m_NativeHandle));
}

void CWidgetRoot::SetParent(IWidget* parent)
{
    if (m_NativeHandle != nullptr && parent != nullptr)
        ReparentNativeView(m_NativeHandle, parent->GetNativeHandle());
}

// Each call allocates a new iterator over this widget.
Containers::IIterator<IWidget>* CWidgetRoot::GetChildren()
{
    return new CWidgetIterator(this);
}

void CWidgetRoot::MoveAbove(IWidget* sibling)
{
    if (sibling != nullptr)
        PlaceNativeViewAbove(m_NativeHandle, sibling->GetNativeHandle());
}

C2DPoint CWidgetRoot::GetPositionInParent() const
{
    // Without a view this falls back to GetScreenPosition, which then returns the cached position,
    // so both cases give the same cache.
    return m_NativeHandle != nullptr ? GetNativeViewPosition(m_NativeHandle) : GetScreenPosition();
}

C2DPoint CWidgetRoot::GetScreenPosition() const
{
    return m_NativeHandle != nullptr ? GetNativeViewScreenPosition(m_NativeHandle) : m_Position;
}

// The cache always takes the size. The view is resized only when its current size differs, which
// avoids a redundant resize and the frame callbacks it would cause.
void CWidgetRoot::SetSize(const C2DSize& size)
{
    m_Size = size;
    if (m_NativeHandle != nullptr && GetNativeViewSize(m_NativeHandle) != size)
        ResizeNativeView(m_NativeHandle, size);
}

C2DSize CWidgetRoot::GetSize() const
{
    if (m_NativeHandle != nullptr)
        m_Size = GetNativeViewSize(m_NativeHandle);
    return m_Size;
}

IWidget* CWidgetRoot::FromNativeView(void* view)
{
    return GetWidgetBaseFromView(view);
}

}  // namespace Zephal::GUI
