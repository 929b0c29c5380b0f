/*
 * Handles the reset gestures in front of the button's own handler: each one checks that the widget
 * is enabled and then resets the parameter to its default.
 */
#include "Widgets/Buttons/SkinParamDropDownUserControl.h"

namespace Zephal::DataModel::GUIWidgets {

bool CSkinParamDropDownUserControl::IsResetKey(const GUI::IKeyEvent& event)
{
    const int character = event.GetCharacter();
    return character == 'd' || character == 'D';
}

void CSkinParamDropDownUserControl::OnRButtonClick(const GUI::IMouseEvent& event)
{
    // The inner target sees the click first, whether or not a reset follows.
    CMouseTarget::OnRButtonClick(event);
    if (!m_Widget.IsEnabled())
        return;
    m_Control.BeginEdit();
    m_Control.ResetToDefault();
    m_Control.EndEdit();
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    // The reset key is claimed while the widget is enabled, so it reaches OnKeyDown even when the
    // inner target would refuse it.
    if (m_Widget.IsEnabled() && IsResetKey(event))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    // The reset runs before the inner target sees the key.
    if (m_Widget.IsEnabled() && IsResetKey(event))
        m_Control.ResetToDefault();
    CKeyboardTarget::OnKeyDown(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
