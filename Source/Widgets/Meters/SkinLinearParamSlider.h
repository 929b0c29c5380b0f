#pragma once

#include "Core/Command.h"
#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Common/PushableWidgetState.h"
#include "Widgets/Meters/ParamKnobKeyboardControl.h"
#include "Widgets/Meters/ParamKnobMouseControl.h"
#include "Widgets/Meters/SkinParamLinearMeterGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// The knob's mouse behaviour plus a jump on click: a click on the bar beside the thumb moves the
// position there before the drag starts; a click on the thumb never moves it.
class CParamSliderMouseTarget : public CParamKnobMouseControl
{
public:
    // The graphics (not owned) must outlive this object.
    CParamSliderMouseTarget(GUI::IMouseTarget* inner, GUI::ILightWidget& widget, CPushableWidgetState& state,
                            Controls::IParamControl& control, CSkinParamLinearSliderGraphics& graphics)
        : CParamKnobMouseControl(inner, widget, state, control), m_Graphics(graphics)
    {
    }

    void OnLButtonDown(const GUI::IMouseEvent& event) override;

private:
    // The position of a point on the bar, 0 when the bar has no moving length.
    float PositionAt(const Core::C2DPoint& point) const;

    CSkinParamLinearSliderGraphics& m_Graphics;
};

// A linear slider: a parameter shown as a lit bar with a thumb, edited like a knob whose pixel
// range is the bar's moving length, so that the thumb follows the mouse. Main thread.
class CSkinLinearParamSlider : public GUI::CLightWidget
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one.
    explicit CSkinLinearParamSlider(Objects::ICaptureParam& defaultParam);
    ~CSkinLinearParamSlider() override;
    // The widget's enabled state reaches its parameter control: a disabled widget takes no writes, not even
    // through its published position.
    void SetEnabled(bool enabled) override;

    // Until the bar's next change of size.
    void SetPixelRange(int range);
    void SetHorizontal(bool horizontal);
    virtual void OnBarSizeChanged() { UpdatePixelRange(); }
    void UpdatePixelRange();

    Controls::CParamControl& GetParamControl() { return m_ParamControl; }
    CSkinParamLinearSliderGraphics* GetGraphics() override { return &m_Graphics; }
    CParamSliderMouseTarget* GetUserMouseTarget() override { return &m_MouseTarget; }
    CParamKnobKeyboardControl* GetUserKeyboardTarget() override { return &m_KeyboardControl; }

private:
    Controls::CParamControl m_ParamControl;
    CPushableWidgetState m_State{*this};
    CSkinParamLinearSliderGraphics m_Graphics{m_ParamControl, GetState()};
    // The inner targets are the widget's default user targets: the light target would call back here.
    CParamSliderMouseTarget m_MouseTarget{CLightWidget::GetUserMouseTarget(), *this, m_State, m_ParamControl,
                                          m_Graphics};
    CParamKnobKeyboardControl m_KeyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_ParamControl};
    Core::TCommand<CSkinLinearParamSlider> m_BarSizeCommand{this, &CSkinLinearParamSlider::OnBarSizeChanged};
};

}  // namespace Zephal::DataModel::GUIWidgets
