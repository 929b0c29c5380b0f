/*
 * Maps the widget's enabled flag to the two-value state, which starts as enabled and is corrected
 * by the first Update.
 */
#include "Widgets/Common/InactiveWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

using namespace InactiveWidget;

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<EStateValue>(kEnabled), TWidgetStateFollower(widget)
{
    Update();
}

void CInactiveWidgetState::Update()
{
    Set(GetWidget().IsEnabled() ? kEnabled : kDisabled);
}

}  // namespace Zephal::DataModel::GUIWidgets
