#pragma once

#include "DataModel/ParamControl.h"
#include "Platform/InputTarget.h"
#include "Platform/LightWidgetInterfaces.h"

namespace Zephal::DataModel::GUIWidgets {

// The reset gestures of a menu button, in front of its action button's handler: a right click
// resets inside a gesture of its own, "d" or "D" resets without one. A disabled widget takes no
// reset. Every event goes on to the inner targets. Main thread.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // The widget and the control (not owned) must outlive this object.
    CSkinParamDropDownUserControl(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner,
                                  GUI::ILightWidget& widget, Controls::IParamControl& control)
        : CMouseTarget(mouseInner), CKeyboardTarget(keyboardInner), m_Widget(widget), m_Control(control)
    {
    }

    void OnRButtonClick(const GUI::IMouseEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;

private:
    static bool IsResetKey(const GUI::IKeyEvent& event);

    GUI::ILightWidget& m_Widget;
    Controls::IParamControl& m_Control;
};

}  // namespace Zephal::DataModel::GUIWidgets
