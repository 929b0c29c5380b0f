/*
 * Forwards every mouse and keyboard callback unchanged to an optional inner target, so a handler
 * built on CMouseTarget or CKeyboardTarget overrides what it handles and chains the rest to the
 * target it wraps. The inner pointer is set at construction. Each method checks it for null before
 * calling, so without one every notice does nothing.
 */
#include "Platform/InputTarget.h"

namespace Zephal::GUI {

void CMouseTarget::OnLButtonDown(const IMouseEvent& event)
{
    // The same check guards every forwarder below. The inner target is not owned, so it must
    // outlive this one.
    if (m_Inner != nullptr)
        m_Inner->OnLButtonDown(event);
}

void CMouseTarget::OnLButtonUp(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnLButtonUp(event);
}

void CMouseTarget::OnLButtonClick(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnLButtonClick(event);
}

void CMouseTarget::OnLButtonDblClick(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnLButtonDblClick(event);
}

void CMouseTarget::OnRButtonDown(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnRButtonDown(event);
}

void CMouseTarget::OnRButtonUp(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnRButtonUp(event);
}

void CMouseTarget::OnRButtonClick(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnRButtonClick(event);
}

void CMouseTarget::OnRButtonDblClick(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnRButtonDblClick(event);
}

void CMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnMouseEnter(event);
}

void CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnMouseMove(event);
}

void CMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnMouseHover(event);
}

// Takes a plain IEvent, as the interface does, so a leave with no position passes through exactly
// as it came.
void CMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnMouseLeave(event);
}

void CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnMouseDrag(event);
}

void CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnMouseWheel(event);
}

void CKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnKeyDown(event);
}

void CKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnKeyUp(event);
}

void CKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnKeyEvent(event);
}

void CKeyboardTarget::OnSetFocus(const IEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnSetFocus(event);
}

void CKeyboardTarget::OnKillFocus(const IEvent& event)
{
    if (m_Inner != nullptr)
        m_Inner->OnKillFocus(event);
}

bool CKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    // Without an inner target the answer is false, so the key is refused rather than claimed by a
    // target that cannot handle it.
    return m_Inner != nullptr && m_Inner->AcceptsKey(event);
}

}  // namespace Zephal::GUI
