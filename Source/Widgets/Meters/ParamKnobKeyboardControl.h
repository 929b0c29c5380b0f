#pragma once

#include "DataModel/ParamControl.h"
#include "Platform/InputTarget.h"
#include "Platform/LightWidgetInterfaces.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog;

// The keyboard behaviour of knob-like controls: arrows step the display, page keys move five
// steps, "+" and "-" follow the value (swapped on a reversed display), "d" resets, "e" opens the
// fine-edit dialog at the widget's origin (the control owns the last one it opened); Shift is fine
// mode. A key gesture lasts from the key down to the key up, auto-repeat included. Main thread.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget
{
public:
    static constexpr float kDefaultPixelRange = 60.0f;

    // The widget and the control (not owned) must outlive this object.
    CParamKnobKeyboardControl(GUI::IKeyboardTarget* inner, GUI::ILightWidget& widget, Controls::IParamControl& control);
    // Deletes the dialog it holds.
    ~CParamKnobKeyboardControl() override;

    void SetPixelRange(int range) { m_PixelRange = float(range); }
    float GetPixelRange() const { return m_PixelRange; }
    // One position of a stepped display, else one pixel of the pixel range.
    float GetStep() const;
    void MovePages(int count);

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;

    // The dialog opened last; null before the first "e".
    CGUISysParamFineEditDialog* GetDialog() const { return m_Dialog.get(); }

private:
    // Opens the gesture and moves by count steps.
    void MoveSteps(float count);

    Controls::IParamControl& m_Control;
    float m_PixelRange = kDefaultPixelRange;
    GUI::ILightWidget& m_Widget;
    std::unique_ptr<CGUISysParamFineEditDialog> m_Dialog;
};

// Whether the key code is one of the four arrows or the two page keys.
bool IsSteppingKey(int keyCode);

// Whether the key is a character key that typed one of the characters.
bool IsCharacterKey(const GUI::IKeyEvent& event, const char* characters);

}  // namespace Zephal::DataModel::GUIWidgets
