/*
 * Drives a stepping button through SetButtonDown, the one place that pairs the control's BeginEdit
 * with EndEdit and changes the pushed state. A press opens the gesture, and a release may step the
 * control to its next visible position before closing it. A request that matches the shown state
 * is ignored, so repeated presses or releases cannot open or close a gesture twice.
 */
#include "Widgets/Buttons/ButtonUserControl.h"

#include <cmath>

namespace Zephal::DataModel::GUIWidgets {

using GUI::IKeyEvent;
using GUI::IMouseEvent;

bool IsButtonPressKey(int keyCode)
{
    return keyCode == GUI::kKeyReturn || (keyCode >= GUI::kKeyUp && keyCode <= GUI::kKeyPageDown);
}

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner,
                                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state)
    : CPushTargets(mouseInner, keyboardInner), m_Widget(widget), m_Control(control), m_State(state)
{
    m_Widget.GetEnableChangedEventProvider().AddListener(&m_EnabledListener);
}

CButtonUserControl::~CButtonUserControl()
{
    m_Widget.GetEnableChangedEventProvider().RemoveListener(&m_EnabledListener);
}

// The next position of the visible grid after the nearest one to the current position.
void CButtonUserControl::StepForward()
{
    // The control's value is treated as a position in 0..1 over n grid points spaced 1/(n-1)
    // apart; fewer than two points leave nothing to step to.
    const float n = std::trunc(m_Control.GetVisibleSteps());
    if (!(n > 1.0f))
        return;
    const float m = n - 1.0f;
    // Rounds to the nearest index. With n = 5 (m = 4) and value 0.6, 2.4 + 0.5 truncates to 2, so
    // the next position is 3/4 = 0.75. At index 4 it wraps to 0 only with loop on.
    const double i = std::trunc(double(m_Control.GetValue() * m) + 0.5);
    if (double(m) > i)
        m_Control.SetPosition(float(i + 1.0) / m);
    else if (m_Loop)
        m_Control.SetPosition(0.0f);
}

void CButtonUserControl::SetButtonDown(bool down, bool advance)
{
    if (down == IsShownPushed())
        return;
    if (down) {
        m_Control.BeginEdit();
    } else {
        // The step comes before EndEdit so that it belongs to the same gesture.
        if (advance)
            StepForward();
        m_Control.EndEdit();
    }
    m_State.SetPushed(down);
}

void CButtonUserControl::PressWork(const IMouseEvent& event)
{
    if (!m_Widget.IsEnabled())
        return;
    m_Control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    // Alt-click resets inside its own complete gesture and leaves the button unpushed.
    if (event.IsModifierDown(GUI::kModifierAlt)) {
        m_Control.BeginEdit();
        m_Control.ResetToDefault();
        m_Control.EndEdit();
    } else {
        SetButtonDown(true, true);
    }
}

void CButtonUserControl::ReleaseWork(const IMouseEvent& event)
{
    if (!m_Widget.IsEnabled())
        return;
    m_Control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    // The control steps only when the release is over the widget; a release elsewhere closes the
    // gesture unchanged.
    SetButtonDown(false, m_Widget.IsMouseOver());
    m_PushedOnLeave = false;
}

void CButtonUserControl::OnLButtonDown(const IMouseEvent& event)
{
    PressWork(event);
    CMouseTarget::OnLButtonDown(event);
}

void CButtonUserControl::OnLButtonUp(const IMouseEvent& event)
{
    ReleaseWork(event);
    CMouseTarget::OnLButtonUp(event);
}

void CButtonUserControl::OnRButtonDown(const IMouseEvent& event)
{
    if (m_Widget.IsEnabled()) {
        m_Control.BeginEdit();
        m_Control.ResetToDefault();
    }
    CMouseTarget::OnRButtonDown(event);
}

void CButtonUserControl::OnRButtonUp(const IMouseEvent& event)
{
    if (m_Widget.IsEnabled())
        m_Control.EndEdit();
    CMouseTarget::OnRButtonUp(event);
}

void CButtonUserControl::OnMouseEnter(const IMouseEvent& event)
{
    // Re-pushes without stepping when the pointer left while pushed, which reopens the gesture;
    // otherwise the matching state makes this do nothing.
    if (m_Widget.IsEnabled())
        SetButtonDown(m_PushedOnLeave, false);
    CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    if (m_Widget.IsEnabled()) {
        m_PushedOnLeave = IsShownPushed();
        SetButtonDown(false, false);
    }
    CMouseTarget::OnMouseLeave(event);
}

bool CButtonUserControl::AcceptsKey(const IKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (m_Widget.IsEnabled() && (IsButtonPressKey(code) || (code == GUI::kKeyCharacter && event.GetCharacter() == 'd')))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CButtonUserControl::OnKeyDown(const IKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (m_Widget.IsEnabled()) {
        // The "d" key resets at once, without opening a gesture.
        if (code == GUI::kKeyCharacter && event.GetCharacter() == 'd')
            m_Control.ResetToDefault();
        else if (IsButtonPressKey(code))
            SetButtonDown(true, true);
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const IKeyEvent& event)
{
    if (m_Widget.IsEnabled() && IsButtonPressKey(event.GetKeyCode()))
        SetButtonDown(false, true);
    CKeyboardTarget::OnKeyUp(event);
}

// A button disabled while held releases without a step; any gesture it holds open (a press, the
// right button) closes.
void CButtonUserControl::OnWidgetEnabledChanged()
{
    if (m_Widget.IsEnabled())
        return;
    m_PushedOnLeave = false;
    m_State.SetPushed(false);
    // Called unconditionally, so a gesture opened by a held press or by the right button is closed
    // as well.
    m_Control.EndEdit();
}

}  // namespace Zephal::DataModel::GUIWidgets
