#pragma once

#include "Platform/InputTarget.h"
#include "Widgets/Pads/ScratchPadAxes.h"

namespace Zephal::DataModel::GUIWidgets {

// The keyboard behaviour of the scratch pad and the joystick: arrows step x and y, page keys move
// y five steps, "+" and "-" move z (swapped on a reversed display), "d" resets all three, "e" opens
// z's fine-edit dialog at the widget's centre; Shift is fine mode. A key gesture lasts from the key
// down to the key up. Main thread.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget, public CScratchPadAxes
{
public:
    // The widget and the controls (not owned) must outlive this object.
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* inner, GUI::ILightWidget& widget, Controls::IParamControl& x,
                               Controls::IParamControl& y, Controls::IParamControl& z);

    // One visible position of the control's display, else one pixel of the range.
    static float GetStep(const Controls::IParamControl& control, float pixelRange);
    static void MovePages(Controls::IParamControl& control, int count, float pixelRange);

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;

private:
    void SetFineModes(bool fine);
};

}  // namespace Zephal::DataModel::GUIWidgets
