/*
 * Keeps a native check box in step with a parameter. Each value change runs InvalidateView, which
 * sets the check mark from the value and then redraws. A user click writes the current value, then
 * 1 or 0, within one BeginEdit and EndEdit pair.
 */
#include "Widgets/Texts/GUISysParamCheckBox.h"

namespace Zephal::DataModel::GUIWidgets {

CGUISysParamCheckBox::CGUISysParamCheckBox(Objects::ICaptureParam& defaultParam) : m_Control(defaultParam)
{
    m_Control.GetValueChangedEvent().AddListener(&m_RedrawCommand);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
    m_Control.GetValueChangedEvent().RemoveListener(&m_RedrawCommand);
}

void CGUISysParamCheckBox::InvalidateView()
{
    // A value of exactly 0.5 shows unchecked.
    const bool on = m_Control.GetValue() > 0.5f;
    // The check mark is set only when it differs from the value.
    if (on != IsChecked())
        SetChecked(on);
    CCheckBoxBase::InvalidateView();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClicked()
{
    Controls::CParamControl& control = m_Box.m_Control;
    control.BeginEdit();
    // For example, at value 0.3 a click that checks the box writes 0.3 and then 1.
    control.SetPosition(control.GetValue());
    control.SetPosition(m_Box.IsChecked() ? 1.0f : 0.0f);
    control.EndEdit();
}

}  // namespace Zephal::DataModel::GUIWidgets
