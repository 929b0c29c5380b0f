#pragma once

#include "DataModel/ParamControl.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Widgets/Buttons/PushTargets.h"
#include "Widgets/Common/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

// The input of a momentary switch: while held down (left button, or Return, an arrow or a page
// key) the parameter sits at position 1 inside one gesture; letting go or leaving returns it to 0
// and closes the gesture; re-entering with the button held presses again. Every event then goes on
// to the inner targets. Main thread.
class CToggleSwitchUserControl : public CPushTargets
{
public:
    // The control and state (not owned) must outlive this object.
    CToggleSwitchUserControl(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner,
                             Controls::IParamControl& control, CPushableWidgetState& state);

    // Nothing when the switch is already so.
    void SetButtonDown(bool down);
    bool IsDown() const { return m_Down; }

    void OnLButtonDown(const GUI::IMouseEvent& event) override;
    void OnLButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    bool m_Down = false;
    bool m_DownOnLeave = false;
    Controls::IParamControl& m_Control;
    CPushableWidgetState& m_State;
};

}  // namespace Zephal::DataModel::GUIWidgets
