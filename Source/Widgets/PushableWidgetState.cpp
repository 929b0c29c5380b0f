/*
 * Gives a widget one of five pushable states, recomputed from the widget's enabled, hover and
 * focus flags and its own pushed flag. It recomputes whenever the widget's state changes and
 * whenever the pushed flag changes.
 */
#include "Widgets/PushableWidgetState.h"

#include "Platform/LightWidgetInterfaces.h"

namespace Zephal::DataModel::GUIWidgets {

using namespace PushableWidget;

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<EStateValue>(kNormal), m_UpdateCommand(this, &CPushableWidgetState::Update), m_Widget(widget)
{
    m_Widget.GetState().GetValueChangedEvent().AddListener(&m_UpdateCommand);
    // The value reflects the widget as soon as it is built.
    Update();
}

CPushableWidgetState::~CPushableWidgetState()
{
    m_Widget.GetState().GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
}

void CPushableWidgetState::Update()
{
    EStateValue state = kNormal;
    // Precedence runs disabled, pushed, mouse over, focused, then normal. For example, a pushed
    // widget under the pointer reads as pushed.
    if (!m_Widget.IsEnabled())
        state = kDisabled;
    else if (m_Pushed)
        state = kPushed;
    else if (m_Widget.IsMouseOver())
        state = kMouseOver;
    else if (m_Widget.HasFocus())
        state = kFocused;
    Set(state);
}

void CPushableWidgetState::SetPushed(bool pushed)
{
    // Setting the same pushed flag again does nothing.
    if (pushed == m_Pushed)
        return;
    m_Pushed = pushed;
    Update();
}

}  // namespace Zephal::DataModel::GUIWidgets
