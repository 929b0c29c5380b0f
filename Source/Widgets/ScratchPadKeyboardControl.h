#pragma once

#include "DataModel/ParamControl.h"
#include "Platform/InputTarget.h"
#include "Platform/LightWidget.h"

namespace Zephal::DataModel::GUIWidgets {

// The keyboard behaviour of the scratch pad and the joystick: arrows step x and y, page keys move
// y five steps, "+" and "-" move z (swapped on a reversed display), "d" resets all three; Shift is
// fine mode. A key gesture lasts from the key down to the key up. Main thread.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget
{
public:
    static constexpr float kDefaultPixelRange = 40.0f;

    // The widget and the controls (not owned) must outlive this object.
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* inner, GUI::ILightWidget& widget, Controls::IParamControl& x,
                               Controls::IParamControl& y, Controls::IParamControl& z);

    void SetXPixelRange(int range) { m_XRange = float(range); }
    void SetYPixelRange(int range) { m_YRange = float(range); }
    void SetZPixelRange(int range) { m_ZRange = float(range); }
    float GetXPixelRange() const { return m_XRange; }
    float GetYPixelRange() const { return m_YRange; }
    void SetZEnabled(bool enabled) { m_ZEnabled = enabled; }

    // One visible position of the control's display, else one pixel of the range.
    static float GetStep(const Controls::IParamControl& control, float pixelRange);
    static void MovePages(Controls::IParamControl& control, int count, float pixelRange);

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;

private:
    void SetFineModes(bool fine);

    GUI::ILightWidget& m_Widget;
    Controls::IParamControl& m_X;
    Controls::IParamControl& m_Y;
    Controls::IParamControl& m_Z;
    float m_XRange = kDefaultPixelRange;
    float m_YRange = kDefaultPixelRange;
    float m_ZRange = kDefaultPixelRange;
    bool m_ZEnabled = true;
};

}  // namespace Zephal::DataModel::GUIWidgets
