#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "DataModel/Action.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Widgets/Buttons/PushTargets.h"
#include "Widgets/Common/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

using CActionHolder = Core::TConnectablePointer<Objects::IConstAction>;

// The input of a push button that runs an action: a left press or Return pushes it, a release over
// the widget (or Return's release) releases it and then runs the action held at that moment.
// Leaving while pushed releases and re-entering pushes again. A disabled widget takes no input, and
// disabling it releases the button. Every event then goes on to the inner targets. Main thread.
class CActionButtonUserControl : public CPushTargets
{
public:
    // The widget, the holder and the state (not owned) must outlive this object.
    CActionButtonUserControl(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner,
                             GUI::ILightWidget& widget, CActionHolder& action, CPushableWidgetState& state);
    CActionButtonUserControl(const CActionButtonUserControl&) = delete;
    CActionButtonUserControl& operator=(const CActionButtonUserControl&) = delete;
    ~CActionButtonUserControl() override;

    void OnLButtonDown(const GUI::IMouseEvent& event) override;
    void OnLButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

    void OnWidgetEnabledChanged();

private:
    bool IsShownPushed() const { return m_State.Get() == PushableWidget::kPushed; }
    void PressWork();
    void ReleaseWork();

    GUI::ILightWidget& m_Widget;
    bool m_PushedOnLeave = false;
    CActionHolder& m_Action;
    CPushableWidgetState& m_State;
    Core::TCommand<CActionButtonUserControl> m_EnabledListener{this, &CActionButtonUserControl::OnWidgetEnabledChanged};
};

}  // namespace Zephal::DataModel::GUIWidgets
