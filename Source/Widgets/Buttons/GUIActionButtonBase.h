#pragma once

#include "Core/Command.h"
#include "DataModel/Action.h"
#include "GUI/LightWidget.h"
#include "Widgets/Buttons/ActionButtonUserControl.h"
#include "Widgets/Common/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

// What the image and the invisible action buttons share: the action holder, the pushable state and
// the input handler, and the widget's enabled state kept equal to the held action's. The derived
// button adds its drawer. Main thread.
class CGUIActionButtonBase : public GUI::CLightWidget
{
public:
    // The default action (not owned) stands in until the skin connects the real one; every action
    // held must outlive the button or be replaced first.
    explicit CGUIActionButtonBase(Objects::IConstAction& defaultAction);
    ~CGUIActionButtonBase() override;

    CActionHolder& GetAction() { return m_Action; }
    CPushableWidgetState& GetPushableState() { return m_State; }
    CActionButtonUserControl& GetButtonControl() { return m_UserControl; }
    GUI::IMouseTarget* GetUserMouseTarget() override { return &m_UserControl; }
    GUI::IKeyboardTarget* GetUserKeyboardTarget() override { return &m_UserControl; }

    void OnActionConnected();
    void OnActionDisconnecting();
    void OnActionEnabledChanged();

private:
    CActionHolder m_Action;
    CPushableWidgetState m_State{*this};
    // The inner targets are the widget's default user targets: the light target would call back here.
    CActionButtonUserControl m_UserControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(),
                                           *this, m_Action, m_State};
    Core::TCommand<CGUIActionButtonBase> m_ConnectedCommand{this, &CGUIActionButtonBase::OnActionConnected};
    Core::TCommand<CGUIActionButtonBase> m_DisconnectingCommand{this, &CGUIActionButtonBase::OnActionDisconnecting};
    Core::TCommand<CGUIActionButtonBase> m_EnabledChangedCommand{this, &CGUIActionButtonBase::OnActionEnabledChanged};
};

}  // namespace Zephal::DataModel::GUIWidgets
