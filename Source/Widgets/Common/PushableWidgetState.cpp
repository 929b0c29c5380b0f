/*
 * Derives a pushable control's displayed state from its widget and the pushed flag; it is
 * recomputed on each widget state change and each pushed change.
 */
#include "Widgets/Common/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

using namespace PushableWidget;

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<EStateValue>(kNormal), TWidgetStateFollower(widget)
{
    // This corrects the kNormal start for a widget that is already disabled, hovered or focused.
    Update();
}

void CPushableWidgetState::Update()
{
    const GUI::ILightWidget& widget = GetWidget();
    // The checks run in priority order: a pushed button under the mouse shows kPushed, and a
    // disabled pushed one shows kDisabled.
    EStateValue state = kNormal;
    if (!widget.IsEnabled())
        state = kDisabled;
    else if (m_Pushed)
        state = kPushed;
    else if (widget.IsMouseOver())
        state = kMouseOver;
    else if (widget.HasFocus())
        state = kFocused;
    Set(state);
}

void CPushableWidgetState::SetPushed(bool pushed)
{
    if (pushed == m_Pushed)
        return;
    m_Pushed = pushed;
    Update();
}

}  // namespace Zephal::DataModel::GUIWidgets
