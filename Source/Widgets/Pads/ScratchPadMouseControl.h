#pragma once

#include "Core/2DPoint.h"
#include "Platform/InputTarget.h"
#include "Widgets/Pads/ScratchPadAxes.h"

namespace Zephal::DataModel::GUIWidgets {

// The mouse behaviour of the scratch pad and the joystick: a left drag moves x with the horizontal
// and y with the vertical travel relative to its start (Shift for fine steps), the wheel moves z,
// Alt-click and the right button reset all three, a double click opens z's fine-edit dialog at
// the pointer. Every event then goes on to the inner target.
// Main thread.
class CScratchPadMouseControl : public GUI::CMouseTarget, public CScratchPadAxes
{
public:
    // The widget and the controls (not owned) must outlive this object.
    CScratchPadMouseControl(GUI::IMouseTarget* inner, GUI::ILightWidget& widget, Controls::IParamControl& x,
                            Controls::IParamControl& y, Controls::IParamControl& z);

    void OnLButtonDown(const GUI::IMouseEvent& event) override;
    void OnLButtonUp(const GUI::IMouseEvent& event) override;
    void OnRButtonDown(const GUI::IMouseEvent& event) override;
    void OnRButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;
    // With z enabled, opens z's fine-edit dialog at the pointer.
    void OnLButtonDblClick(const GUI::IMouseEvent& event) override;

private:
    void SetFineModes(bool fine);

    bool m_Dragging = false;
    bool m_Fine = false;
    Core::C2DPoint m_Anchor;
    Core::C2DPoint m_Last;
    float m_StartX = 0.0f;
    float m_StartY = 0.0f;
};

}  // namespace Zephal::DataModel::GUIWidgets
