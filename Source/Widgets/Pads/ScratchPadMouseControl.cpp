/*
 * Turns mouse gestures into parameter writes for the scratch pad. A left press records the values
 * and the pointer position. Each drag then sets x and y to those start values plus the pointer's
 * travel divided by each axis's pixel range, inside gestures that the left release closes.
 * Alt-click and the right button reset all three axes to their defaults. The wheel steps z in a
 * gesture of its own, and a double click opens z's fine-edit dialog.
 */
#include "Widgets/Pads/ScratchPadMouseControl.h"

#include "GUI/LightWidget.h"
#include "Widgets/Meters/ParamStepping.h"

namespace Zephal::DataModel::GUIWidgets {

using GUI::IMouseEvent;
using GUI::kModifierAlt;
using GUI::kModifierShift;

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* inner, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& x, Controls::IParamControl& y,
                                                 Controls::IParamControl& z)
    : CMouseTarget(inner), CScratchPadAxes(widget, x, y, z)
{
}

void CScratchPadMouseControl::SetFineModes(bool fine)
{
    // Only x and y: z's fine mode is set for each wheel event instead.
    m_X.SetFineMode(fine);
    m_Y.SetFineMode(fine);
}

void CScratchPadMouseControl::OnLButtonDown(const IMouseEvent& event)
{
    // Alt-click opens, resets and closes all three gestures within the one press, so the reset is
    // a complete edit and no drag starts.
    if (event.IsModifierDown(kModifierAlt)) {
        for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z})
            control->BeginEdit();
        for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z})
            control->ResetToDefault();
        for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z})
            control->EndEdit();
    } else {
        m_Dragging = true;
        // Each drag move is computed from these start values and the anchor rather than
        // accumulated, so rounding does not drift.
        m_StartX = m_X.GetValue();
        m_StartY = m_Y.GetValue();
        m_Anchor = m_Last = event.GetPosition();
        SetFineModes(event.IsModifierDown(kModifierShift));
        m_X.BeginEdit();
        m_Y.BeginEdit();
    }
    CMouseTarget::OnLButtonDown(event);
}

void CScratchPadMouseControl::OnLButtonUp(const IMouseEvent& event)
{
    // Closes only the gestures that a drag opened; the release after an Alt-click finds none open.
    if (m_Dragging) {
        m_Dragging = false;
        m_X.EndEdit();
        m_Y.EndEdit();
    }
    SetFineModes(event.IsModifierDown(kModifierShift));
    CMouseTarget::OnLButtonUp(event);
}

void CScratchPadMouseControl::OnRButtonDown(const IMouseEvent& event)
{
    // These gestures stay open until OnRButtonUp ends them.
    for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z}) {
        control->BeginEdit();
        control->ResetToDefault();
    }
    CMouseTarget::OnRButtonDown(event);
}

void CScratchPadMouseControl::OnRButtonUp(const IMouseEvent& event)
{
    for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z})
        control->EndEdit();
    CMouseTarget::OnRButtonUp(event);
}

void CScratchPadMouseControl::OnMouseDrag(const IMouseEvent& event)
{
    if (!m_Dragging) {
        // Without a left drag in progress, moves are passed on as ordinary moves.
        CMouseTarget::OnMouseMove(event);
        return;
    }
    SetFineModes(event.IsModifierDown(kModifierShift));
    const bool fine = m_X.IsFineMode() || m_Y.IsFineMode();
    if (fine != m_Fine) {
        // Shift changed: the new speed applies from where the values stand, without a jump.
        m_Anchor = m_Last;
        m_StartX = m_X.GetValue();
        m_StartY = m_Y.GetValue();
    }
    // The fine ratio divides the speed; for example, ratio 10 turns 40 pixels at range 40 into 0.1
    // instead of 1. A ratio of 0 or less keeps full speed.
    const float kx = fine && m_X.GetFineRatio() > 0 ? 1.0f / float(m_X.GetFineRatio()) : 1.0f;
    const float ky = fine && m_Y.GetFineRatio() > 0 ? 1.0f / float(m_Y.GetFineRatio()) : 1.0f;
    const Core::C2DPoint p = event.GetPosition();
    // A range of 0 locks the axis and avoids dividing by zero. For example, at range 40, a drag of
    // 20 pixels right from 0.3 gives 0.8; y uses the anchor minus the pointer, so dragging up
    // increases it.
    if (m_XRange != 0.0f)
        m_X.SetPosition(kx * float(static_cast<long long>(p.x) - m_Anchor.x) / m_XRange + m_StartX);
    if (m_YRange != 0.0f)
        m_Y.SetPosition(ky * float(static_cast<long long>(m_Anchor.y) - p.y) / m_YRange + m_StartY);
    m_Last = p;
    m_Fine = fine;
    CMouseTarget::OnMouseMove(event);
}

void CScratchPadMouseControl::OnLButtonDblClick(const IMouseEvent& event)
{
    Core::C2DPoint point = event.GetPosition();
    GUI::CLightWidget::ClientToScreen(m_Widget, point);
    OpenZDialog(point);
    CMouseTarget::OnLButtonDblClick(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_Z.BeginEdit();
    m_Z.SetFineMode(event.IsModifierDown(kModifierShift));
    // The wheel delta is scaled through z's pixel range and its fine factor.
    const float increment = WheelIncrement(m_Z, event.GetDelta(), m_ZRange, FineFactor(m_Z));
    m_Z.SetPosition(increment + m_Z.GetValue());
    // Fine mode is cleared so the wheel's Shift does not linger, and the gesture closes within
    // this event.
    m_Z.SetFineMode(false);
    m_Z.EndEdit();
    CMouseTarget::OnMouseWheel(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
