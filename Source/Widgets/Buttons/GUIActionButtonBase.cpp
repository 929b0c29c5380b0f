/*
 * Keeps the button's enabled state in step with whichever action its holder is connected to.
 */
#include "Widgets/Buttons/GUIActionButtonBase.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIActionButtonBase::CGUIActionButtonBase(Objects::IConstAction& defaultAction) : m_Action(defaultAction)
{
    defaultAction.GetEnableChangedEventProvider().AddListener(&m_EnabledChangedCommand);
    SetEnabled(defaultAction.IsEnabled());
    SetAutoFocus(true);
    // Before a reconnection the enable listener leaves the old action; after it, the listener
    // joins the new action and the enabled state is synced again.
    m_Action.GetAfterChangeEvent().AddListener(&m_ConnectedCommand);
    m_Action.GetBeforeChangeEvent().AddListener(&m_DisconnectingCommand);
}

CGUIActionButtonBase::~CGUIActionButtonBase()
{
    m_Action.GetAfterChangeEvent().RemoveListener(&m_ConnectedCommand);
    m_Action.GetBeforeChangeEvent().RemoveListener(&m_DisconnectingCommand);
    // Goes through the holder, so it unsubscribes from whichever action is connected at that
    // moment.
    m_Action->GetEnableChangedEventProvider().RemoveListener(&m_EnabledChangedCommand);
}

void CGUIActionButtonBase::OnActionDisconnecting()
{
    m_Action->GetEnableChangedEventProvider().RemoveListener(&m_EnabledChangedCommand);
}

void CGUIActionButtonBase::OnActionConnected()
{
    m_Action->GetEnableChangedEventProvider().AddListener(&m_EnabledChangedCommand);
    SetEnabled(m_Action->IsEnabled());
}

void CGUIActionButtonBase::OnActionEnabledChanged()
{
    SetEnabled(m_Action->IsEnabled());
}

}  // namespace Zephal::DataModel::GUIWidgets
