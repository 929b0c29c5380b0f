#pragma once

#include "Core/2DPoint.h"
#include "DataModel/ParamControl.h"
#include "Platform/InputTarget.h"
#include "Platform/LightWidget.h"

namespace Zephal::DataModel::GUIWidgets {

// The mouse behaviour of the scratch pad and the joystick: a left drag moves x with the horizontal
// and y with the vertical travel relative to its start (Shift for fine steps), the wheel moves z,
// Alt-click and the right button reset all three. Every event then goes on to the inner target.
// Main thread.
class CScratchPadMouseControl : public GUI::CMouseTarget
{
public:
    static constexpr float kDefaultPixelRange = 40.0f;

    // The widget and the controls (not owned) must outlive this object.
    CScratchPadMouseControl(GUI::IMouseTarget* inner, GUI::ILightWidget& widget, Controls::IParamControl& x,
                            Controls::IParamControl& y, Controls::IParamControl& z);

    void SetXPixelRange(int range) { m_XRange = float(range); }
    void SetYPixelRange(int range) { m_YRange = float(range); }
    void SetZPixelRange(int range) { m_ZRange = float(range); }
    float GetXPixelRange() const { return m_XRange; }
    float GetYPixelRange() const { return m_YRange; }
    float GetZPixelRange() const { return m_ZRange; }
    void SetZEnabled(bool enabled) { m_ZEnabled = enabled; }
    bool IsZEnabled() const { return m_ZEnabled; }

    void OnLButtonDown(const GUI::IMouseEvent& event) override;
    void OnLButtonUp(const GUI::IMouseEvent& event) override;
    void OnRButtonDown(const GUI::IMouseEvent& event) override;
    void OnRButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

private:
    void SetFineModes(bool fine);

    GUI::ILightWidget& m_Widget;
    Controls::IParamControl& m_X;
    Controls::IParamControl& m_Y;
    Controls::IParamControl& m_Z;
    bool m_Dragging = false;
    bool m_Fine = false;
    Core::C2DPoint m_Anchor;
    Core::C2DPoint m_Last;
    float m_StartX = 0.0f;
    float m_StartY = 0.0f;
    float m_XRange = kDefaultPixelRange;
    float m_YRange = kDefaultPixelRange;
    float m_ZRange = kDefaultPixelRange;
    bool m_ZEnabled = true;
};

}  // namespace Zephal::DataModel::GUIWidgets
