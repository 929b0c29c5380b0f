/*
 * Turns mouse events into gestures on a parameter control. A left press either resets at once with
 * Alt or starts a drag that sets the position from the pointer's distance to an anchor. The right
 * button's press and release bound a reset gesture, and the wheel makes one complete step gesture.
 * The pushed state marks the drag for the graphics.
 */
#include "Widgets/Meters/ParamKnobMouseControl.h"

#include "GUI/LightWidget.h"
#include "Widgets/FineEdit/GUISysParamFineEditDialog.h"
#include "Widgets/Meters/ParamStepping.h"

namespace Zephal::DataModel::GUIWidgets {

using GUI::IMouseEvent;
using GUI::kModifierAlt;
using GUI::kModifierShift;

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* inner, GUI::ILightWidget& widget,
                                               CPushableWidgetState& state, Controls::IParamControl& control)
    : CMouseTarget(inner), m_Widget(widget), m_Control(control), m_State(state)
{
}

CParamKnobMouseControl::~CParamKnobMouseControl() = default;

void CParamKnobMouseControl::OnLButtonDblClick(const IMouseEvent& event)
{
    Core::C2DPoint point = event.GetPosition();
    // Event positions are client coordinates; the dialog opens at the pointer's screen point.
    GUI::CLightWidget::ClientToScreen(m_Widget, point);
    OpenParamFineEditDialog(m_Dialog, m_Widget, m_Control, point);
    CMouseTarget::OnLButtonDblClick(event);
}

void CParamKnobMouseControl::OnLButtonDown(const IMouseEvent& event)
{
    m_Control.SetFineMode(event.IsModifierDown(kModifierShift));
    if (event.IsModifierDown(kModifierAlt)) {
        // Alt-click is a whole gesture on its own: no drag starts and the widget is not shown
        // pushed.
        m_Control.BeginEdit();
        m_Control.ResetToDefault();
        m_Control.EndEdit();
    } else {
        m_Dragging = true;
        // The drag measures from this value and this point.
        m_StartPosition = m_Control.GetValue();
        m_Anchor = m_Last = event.GetPosition();
        m_Fine = m_Control.IsFineMode();
        m_Control.BeginEdit();
        m_State.SetPushed(true);
    }
    CMouseTarget::OnLButtonDown(event);
}

void CParamKnobMouseControl::OnLButtonUp(const IMouseEvent& event)
{
    m_Control.SetFineMode(event.IsModifierDown(kModifierShift));
    m_Dragging = false;
    m_Control.EndEdit();
    m_State.SetPushed(false);
    CMouseTarget::OnLButtonUp(event);
}

void CParamKnobMouseControl::OnRButtonDown(const IMouseEvent& event)
{
    // The reset gesture stays open until the right button is released.
    m_Control.BeginEdit();
    m_Control.ResetToDefault();
    CMouseTarget::OnRButtonDown(event);
}

void CParamKnobMouseControl::OnRButtonUp(const IMouseEvent& event)
{
    m_Control.EndEdit();
    CMouseTarget::OnRButtonUp(event);
}

void CParamKnobMouseControl::OnMouseDrag(const IMouseEvent& event)
{
    // Without a drag under way, the event is handled as a plain move.
    if (!m_Dragging) {
        CMouseTarget::OnMouseMove(event);
        return;
    }
    m_Control.SetFineMode(event.IsModifierDown(kModifierShift));
    const bool fine = m_Control.IsFineMode();
    if (fine != m_Fine) {
        // Shift changed: the new speed applies from where the knob stands, without a jump.
        m_Anchor = m_Last;
        m_StartPosition = m_Control.GetValue();
    }
    const float k = FineFactor(m_Control);
    const Core::C2DPoint q = event.GetPosition();
    // Differences of 64-bit coordinates: positions far apart never overflow.
    const float d = m_Horizontal ? float(static_cast<long long>(q.x) - m_Anchor.x)
                                 : float(static_cast<long long>(m_Anchor.y) - q.y);
    // Example: with pixel range 60 and factor 1, a pointer 30 pixels above the anchor (y smaller
    // by 30) adds 0.5 to the start position; a zero range leaves the position unchanged.
    if (m_PixelRange != 0.0f)
        m_Control.SetPosition(k * d / m_PixelRange + m_StartPosition);
    m_Last = q;
    m_Fine = fine;
    CMouseTarget::OnMouseMove(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_Control.SetFineMode(event.IsModifierDown(kModifierShift));
    const float increment = WheelIncrement(m_Control, event.GetDelta(), m_PixelRange, FineFactor(m_Control));
    m_Control.BeginEdit();
    m_Control.SetPosition(increment + m_Control.GetValue());
    m_Control.EndEdit();
    // Fine mode does not outlast the wheel event.
    m_Control.SetFineMode(false);
    CMouseTarget::OnMouseWheel(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
