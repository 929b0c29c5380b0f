#pragma once

#include "Core/Command.h"
#include "DataModel/ParamControl.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Widgets/Buttons/PushTargets.h"
#include "Widgets/Common/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

// The input of a button that steps a discrete parameter: a press (left button, or Return, an
// arrow or a page key) opens the gesture and shows the button pushed; the release over the widget
// steps to the next position (after the last back to the first with loop on) and closes the
// gesture. Alt-click, the right button and "d" reset. A disabled widget takes no input; disabling
// it releases the button and closes its gesture. Every event then goes on to the inner targets.
// Main thread.
class CButtonUserControl : public CPushTargets
{
public:
    // The widget, control and state (not owned) must outlive this object.
    CButtonUserControl(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner, GUI::ILightWidget& widget,
                       Controls::IParamControl& control, CPushableWidgetState& state);
    CButtonUserControl(const CButtonUserControl&) = delete;
    CButtonUserControl& operator=(const CButtonUserControl&) = delete;
    ~CButtonUserControl() override;

    void SetLoop(bool loop) { m_Loop = loop; }
    bool GetLoop() const { return m_Loop; }
    // A press opens the gesture; a release steps (when advance is set) and closes it. A press while
    // shown pushed, or a release while not, does nothing.
    void SetButtonDown(bool down, bool advance);

    void OnLButtonDown(const GUI::IMouseEvent& event) override;
    void OnLButtonUp(const GUI::IMouseEvent& event) override;
    void OnRButtonDown(const GUI::IMouseEvent& event) override;
    void OnRButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

    void OnWidgetEnabledChanged();

private:
    bool IsShownPushed() const { return m_State.Get() == PushableWidget::kPushed; }
    void StepForward();
    void PressWork(const GUI::IMouseEvent& event);
    void ReleaseWork(const GUI::IMouseEvent& event);

    GUI::ILightWidget& m_Widget;
    bool m_PushedOnLeave = false;
    Controls::IParamControl& m_Control;
    CPushableWidgetState& m_State;
    bool m_Loop = true;
    Core::TCommand<CButtonUserControl> m_EnabledListener{this, &CButtonUserControl::OnWidgetEnabledChanged};
};

// The keys that press a stepping button: Return, the arrows and the page keys.
bool IsButtonPressKey(int keyCode);

}  // namespace Zephal::DataModel::GUIWidgets
