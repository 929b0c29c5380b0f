/*
 * Turns key events into parameter moves on the scratch pad's three axes. Each key down first sets
 * fine mode on all three controls from Shift. It then opens the affected control's gesture and
 * moves it by the key's repeat count, in steps or pages. The matching key up ends all three
 * gestures when the key is one the pad accepts, and reads Shift again. Step sizes come from the
 * shared stepping helpers, with each axis's pixel range taken from the shared axes base.
 */
#include "Widgets/Pads/ScratchPadKeyboardControl.h"

#include "DataModel/2DGraphics.h"
#include "GUI/LightWidget.h"
#include "Widgets/Meters/ParamKnobKeyboardControl.h"
#include "Widgets/Meters/ParamStepping.h"

namespace Zephal::DataModel::GUIWidgets {

using GUI::IKeyEvent;

namespace {

// The widget's centre on the screen: its origin plus half its drawer's size.
Core::C2DPoint ScreenCentre(GUI::ILightWidget& widget)
{
    // A widget without a drawer counts as zero-sized, so its centre is its screen origin.
    const Graphics::I2DGraphics* drawer = widget.GetGraphicsConst();
    const Core::C2DSize size = drawer != nullptr ? drawer->GetSize() : Core::C2DSize();
    return GUI::CLightWidget::Sum(GUI::CLightWidget::GetScreenOrigin(widget),
                                  Core::C2DPoint(size.width / 2, size.height / 2));
}

// Opens the control's gesture and moves it by count steps.
void MoveSteps(Controls::IParamControl& control, float count, float pixelRange)
{
    control.BeginEdit();
    // No EndEdit here: the gesture stays open until OnKeyUp closes it.
    control.SetPosition(control.GetValue() + count * CScratchPadKeyboardControl::GetStep(control, pixelRange));
}

}  // namespace

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* inner, GUI::ILightWidget& widget,
                                                       Controls::IParamControl& x, Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : CKeyboardTarget(inner), CScratchPadAxes(widget, x, y, z)
{
}

float CScratchPadKeyboardControl::GetStep(const Controls::IParamControl& control, float pixelRange)
{
    // The control's fine factor goes into the step, so the step follows the fine mode just set
    // from Shift.
    return PositionStep(control, pixelRange, FineFactor(control));
}

void CScratchPadKeyboardControl::MovePages(Controls::IParamControl& control, int count, float pixelRange)
{
    control.BeginEdit();
    // A page is the step times the control's page-step count; for example, repeat 2 with 5 page
    // steps moves 10 steps.
    control.SetPosition(GetStep(control, pixelRange) * control.GetPageSteps() * float(count) + control.GetValue());
}

void CScratchPadKeyboardControl::SetFineModes(bool fine)
{
    for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z})
        control->SetFineMode(fine);
}

void CScratchPadKeyboardControl::OnKeyDown(const IKeyEvent& event)
{
    // Fine mode is set before any move, so this press's steps already use it.
    SetFineModes(event.IsModifierDown(GUI::kModifierShift));
    // The auto-repeat count multiplies the move; for example, repeat 3 on Up moves y three steps
    // up.
    const int repeat = event.GetRepeatCount();
    const float r = float(repeat);
    switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
        MoveSteps(m_Y, r, m_YRange);
        break;
    case GUI::kKeyDown:
        MoveSteps(m_Y, -r, m_YRange);
        break;
    case GUI::kKeyRight:
        MoveSteps(m_X, r, m_XRange);
        break;
    case GUI::kKeyLeft:
        MoveSteps(m_X, -r, m_XRange);
        break;
    case GUI::kKeyPageUp:
        MovePages(m_Y, repeat, m_YRange);
        break;
    case GUI::kKeyPageDown:
        MovePages(m_Y, -repeat, m_YRange);
        break;
    case GUI::kKeyCharacter:
        // On a reversed control "+" moves negatively, so it still acts in the direction the
        // display shows as increasing.
        if (IsCharacterKey(event, "+"))
            MoveSteps(m_Z, m_Z.IsReverse() ? -r : r, m_ZRange);
        else if (IsCharacterKey(event, "-"))
            MoveSteps(m_Z, m_Z.IsReverse() ? r : -r, m_ZRange);
        else if (IsCharacterKey(event, "dD"))
            for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z})
                control->ResetToDefault();
        else if (IsCharacterKey(event, "eE"))
            OpenZDialog(ScreenCentre(m_Widget));
        break;
    default:
        break;
    }
    // Passed on after the pad's own handling, so the inner target sees every key.
    CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const IKeyEvent& event)
{
    // An accepted key down may have opened a gesture on any axis, so all three are ended.
    if (AcceptsKey(event))
        for (Controls::IParamControl* control : {&m_X, &m_Y, &m_Z})
            control->EndEdit();
    SetFineModes(event.IsModifierDown(GUI::kModifierShift));
    CKeyboardTarget::OnKeyUp(event);
}

// Accepts the stepping keys, the characters + - d e in either case, and whatever the base target
// accepts.
bool CScratchPadKeyboardControl::AcceptsKey(const IKeyEvent& event)
{
    // Unlike the knob, the pad leaves the Shift key alone.
    return IsSteppingKey(event.GetKeyCode()) || IsCharacterKey(event, "+-DEde") || CKeyboardTarget::AcceptsKey(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
