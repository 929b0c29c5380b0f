#pragma once

#include "Core/Command.h"
#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Common/PushableWidgetState.h"
#include "Widgets/Pads/ImageJoystickGraphics.h"
#include "Widgets/Pads/ScratchPadKeyboardControl.h"
#include "Widgets/Pads/ScratchPadMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

// A handle image moved over an area by two parameters, edited like the scratch pad with pixel
// ranges equal to the inner travel area, so that the handle follows the mouse. Main thread.
class CGUIImageParamJoystick : public GUI::CLightWidget
{
public:
    // The default parameters (not owned) stand in until the skin connects the real ones.
    CGUIImageParamJoystick(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& z);
    ~CGUIImageParamJoystick() override;

    // The travel area, less the margins, as the x and y pixel ranges of both controls.
    void UpdatePixelRanges();
    void SetZEnabled(bool enabled);

    Controls::CParamControl& GetXControl() { return m_X; }
    Controls::CParamControl& GetYControl() { return m_Y; }
    Controls::CParamControl& GetZControl() { return m_Z; }
    CPushableWidgetState& GetPushableState() { return m_State; }
    CImageJoystickGraphics* GetGraphics() override { return &m_Graphics; }
    CScratchPadMouseControl* GetUserMouseTarget() override { return &m_MouseControl; }
    CScratchPadKeyboardControl* GetUserKeyboardTarget() override { return &m_KeyboardControl; }

private:
    Controls::CParamControl m_X;
    Controls::CParamControl m_Y;
    Controls::CParamControl m_Z;
    CPushableWidgetState m_State{*this};
    CImageJoystickGraphics m_Graphics{m_State, m_X, m_Y};
    // The inner targets are the widget's default user targets: the light target would call back here.
    CScratchPadMouseControl m_MouseControl{CLightWidget::GetUserMouseTarget(), *this, m_X, m_Y, m_Z};
    CScratchPadKeyboardControl m_KeyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_X, m_Y, m_Z};
    Core::TCommand<CGUIImageParamJoystick> m_RangeCommand{this, &CGUIImageParamJoystick::UpdatePixelRanges};
};

}  // namespace Zephal::DataModel::GUIWidgets
