/*
 * Drives a momentary switch. SetButtonDown is the single path that moves the parameter and the
 * pushed state: a press opens a gesture at position 1, and a release sets position 0 and closes
 * it. The mouse, hover and key handlers each call it before forwarding the event to the inner
 * targets. m_DownOnLeave remembers a press across a leave, so that re-entering with the button
 * held presses again.
 */
#include "Widgets/Buttons/ToggleSwitchUserControl.h"

#include "Widgets/Buttons/ButtonUserControl.h"

namespace Zephal::DataModel::GUIWidgets {

using GUI::IKeyEvent;
using GUI::IMouseEvent;

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner,
                                                   Controls::IParamControl& control, CPushableWidgetState& state)
    : CPushTargets(mouseInner, keyboardInner), m_Control(control), m_State(state)
{
}

void CToggleSwitchUserControl::SetButtonDown(bool down)
{
    // This early return keeps BeginEdit and EndEdit paired, so a repeated key down or a second
    // press opens no second gesture.
    if (down == m_Down)
        return;
    m_Down = down;
    if (down) {
        m_Control.BeginEdit();
        // The position is set after BeginEdit, so the move falls inside the gesture.
        m_Control.SetPosition(1.0f);
    } else {
        // The position is set before EndEdit, so the return to 0 belongs to the same gesture.
        m_Control.SetPosition(0.0f);
        m_Control.EndEdit();
    }
    m_State.SetPushed(down);
}

void CToggleSwitchUserControl::OnLButtonDown(const IMouseEvent& event)
{
    SetButtonDown(true);
    CMouseTarget::OnLButtonDown(event);
}

void CToggleSwitchUserControl::OnLButtonUp(const IMouseEvent& event)
{
    SetButtonDown(false);
    // A release ends the remembered press, so a later enter does not press again.
    m_DownOnLeave = false;
    CMouseTarget::OnLButtonUp(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const IMouseEvent& event)
{
    // This restores the press held when the mouse left; when there was none it passes false, which
    // does nothing unless the switch is down.
    SetButtonDown(m_DownOnLeave);
    CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // This must be read before SetButtonDown(false) clears m_Down.
    m_DownOnLeave = m_Down;
    SetButtonDown(false);
    CMouseTarget::OnMouseLeave(event);
}

bool CToggleSwitchUserControl::AcceptsKey(const IKeyEvent& event)
{
    return IsButtonPressKey(event.GetKeyCode()) || CKeyboardTarget::AcceptsKey(event);
}

void CToggleSwitchUserControl::OnKeyDown(const IKeyEvent& event)
{
    if (IsButtonPressKey(event.GetKeyCode()))
        SetButtonDown(true);
    CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const IKeyEvent& event)
{
    if (IsButtonPressKey(event.GetKeyCode()))
        SetButtonDown(false);
    CKeyboardTarget::OnKeyUp(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
