#pragma once

#include "Core/2DPoint.h"
#include "DataModel/ParamControl.h"
#include "Platform/InputTarget.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Widgets/Common/PushableWidgetState.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog;

// The mouse behaviour of knob-like controls: a left drag moves the position relative to where it
// started (Shift for fine steps, re-anchored without a jump when Shift changes), Alt-click and the
// right button reset to the default, the wheel steps; each edit is one gesture of the control. A
// double click opens the fine-edit dialog at the pointer; the control owns the last one it opened.
// Every event then goes on to the inner target. Main thread.
class CParamKnobMouseControl : public GUI::CMouseTarget
{
public:
    static constexpr float kDefaultPixelRange = 60.0f;

    // The widget, state and control (not owned) must outlive this object.
    CParamKnobMouseControl(GUI::IMouseTarget* inner, GUI::ILightWidget& widget, CPushableWidgetState& state,
                           Controls::IParamControl& control);
    // Deletes the dialog it holds.
    ~CParamKnobMouseControl() override;

    void SetPixelRange(int range) { m_PixelRange = float(range); }
    float GetPixelRange() const { return m_PixelRange; }
    void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }
    bool IsHorizontal() const { return m_Horizontal; }
    bool IsDragging() const { return m_Dragging; }

    void OnLButtonDown(const GUI::IMouseEvent& event) override;
    void OnLButtonUp(const GUI::IMouseEvent& event) override;
    void OnRButtonDown(const GUI::IMouseEvent& event) override;
    void OnRButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;
    void OnLButtonDblClick(const GUI::IMouseEvent& event) override;

    // The dialog opened last; null before the first double click.
    CGUISysParamFineEditDialog* GetDialog() const { return m_Dialog.get(); }

protected:
    GUI::ILightWidget& GetWidget() const { return m_Widget; }
    Controls::IParamControl& GetControl() const { return m_Control; }

private:
    GUI::ILightWidget& m_Widget;
    Controls::IParamControl& m_Control;
    CPushableWidgetState& m_State;
    bool m_Dragging = false;
    bool m_Fine = false;
    Core::C2DPoint m_Anchor;
    Core::C2DPoint m_Last;
    float m_StartPosition = 0.0f;
    float m_PixelRange = kDefaultPixelRange;
    bool m_Horizontal = false;
    std::unique_ptr<CGUISysParamFineEditDialog> m_Dialog;
};

}  // namespace Zephal::DataModel::GUIWidgets
