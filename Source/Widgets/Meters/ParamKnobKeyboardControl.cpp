/*
 * Turns key events into edits of a parameter control: each key down opens a gesture and moves or
 * resets the position, each accepted key up closes it, and Shift sets fine mode on both. Steps
 * come from the shared stepping helpers, scaled by the pixel range and the fine factor.
 */
#include "Widgets/Meters/ParamKnobKeyboardControl.h"

#include "GUI/LightWidget.h"
#include "Widgets/FineEdit/GUISysParamFineEditDialog.h"
#include "Widgets/Meters/ParamStepping.h"

#include <cstring>

namespace Zephal::DataModel::GUIWidgets {

using GUI::IKeyEvent;

bool IsCharacterKey(const IKeyEvent& event, const char* characters)
{
    const int character = event.GetCharacter();
    // A zero character is excluded because strchr would match the string's terminator.
    return event.GetKeyCode() == GUI::kKeyCharacter && character > 0 && std::strchr(characters, character) != nullptr;
}

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* inner, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : CKeyboardTarget(inner), m_Control(control), m_Widget(widget)
{
}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl() = default;

float CParamKnobKeyboardControl::GetStep() const
{
    return PositionStep(m_Control, m_PixelRange, FineFactor(m_Control));
}

void CParamKnobKeyboardControl::MoveSteps(float count)
{
    m_Control.BeginEdit();
    // Example: three repeats with a step of 1/60 add 0.05; every repeat opens the gesture again,
    // and only the key up closes it.
    m_Control.SetPosition(m_Control.GetValue() + count * GetStep());
}

void CParamKnobKeyboardControl::MovePages(int count)
{
    m_Control.BeginEdit();
    m_Control.SetPosition(m_Control.GetValue() + GetStep() * m_Control.GetPageSteps() * float(count));
}

void CParamKnobKeyboardControl::OnKeyDown(const IKeyEvent& event)
{
    m_Control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    const float repeat = float(event.GetRepeatCount());
    // Only plus and minus follow the value, so their sign flips on a reversed display; arrows and
    // page keys keep their direction.
    const float valueward = m_Control.IsReverse() ? -repeat : repeat;
    switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
    case GUI::kKeyRight:
        MoveSteps(repeat);
        break;
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
        MoveSteps(-repeat);
        break;
    case GUI::kKeyPageUp:
        MovePages(event.GetRepeatCount());
        break;
    case GUI::kKeyPageDown:
        MovePages(-event.GetRepeatCount());
        break;
    case GUI::kKeyCharacter:
        if (IsCharacterKey(event, "+"))
            MoveSteps(valueward);
        else if (IsCharacterKey(event, "-"))
            MoveSteps(-valueward);
        else if (IsCharacterKey(event, "dD"))
            m_Control.ResetToDefault();
        else if (IsCharacterKey(event, "eE"))
            OpenParamFineEditDialog(m_Dialog, m_Widget, m_Control, GUI::CLightWidget::GetScreenOrigin(m_Widget));
        break;
    default:
        break;
    }
    // Every key, handled or not, goes on to the base target.
    CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const IKeyEvent& event)
{
    m_Control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    if (AcceptsKey(event))
        m_Control.EndEdit();
    CKeyboardTarget::OnKeyUp(event);
}

bool IsSteppingKey(int keyCode)
{
    // A range test: the six key codes must stay consecutive in the key enumeration.
    return keyCode >= GUI::kKeyUp && keyCode <= GUI::kKeyPageDown;
}

bool CParamKnobKeyboardControl::AcceptsKey(const IKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Shift is accepted, so its key up also ends a gesture.
    return code == GUI::kKeyShift || IsSteppingKey(code) || IsCharacterKey(event, "+-DEde") ||
           CKeyboardTarget::AcceptsKey(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
