#pragma once

#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Common/PushableWidgetState.h"
#include "Widgets/Meters/ParamKnobGraphics.h"
#include "Widgets/Meters/ParamKnobKeyboardControl.h"
#include "Widgets/Meters/ParamKnobMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

// A knob: one film-strip frame chosen from the parameter's position, dragged, turned with the
// wheel, stepped with keys and reset, each edit one gesture of its parameter control. Main thread.
class CGUIImageParamKnob : public GUI::CLightWidget
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one.
    explicit CGUIImageParamKnob(Objects::ICaptureParam& defaultParam);
    ~CGUIImageParamKnob() override;
    // The widget's enabled state reaches its parameter control: a disabled widget takes no writes, not even
    // through its published position.
    void SetEnabled(bool enabled) override;

    void SetHorizontalDrag(bool horizontal) { m_MouseControl.SetHorizontal(horizontal); }
    // The pixel range of mouse and keys.
    void SetPixelRange(int range);

    Controls::CParamControl& GetParamControl() { return m_ParamControl; }
    CPushableWidgetState& GetPushableState() { return m_State; }
    CParamKnobGraphics* GetGraphics() override { return &m_Graphics; }
    CParamKnobMouseControl* GetUserMouseTarget() override { return &m_MouseControl; }
    CParamKnobKeyboardControl* GetUserKeyboardTarget() override { return &m_KeyboardControl; }

private:
    Controls::CParamControl m_ParamControl;
    CPushableWidgetState m_State{*this};
    CParamKnobGraphics m_Graphics{m_ParamControl, m_State};
    // The inner targets are the widget's default user targets: the light target would call back here.
    CParamKnobMouseControl m_MouseControl{CLightWidget::GetUserMouseTarget(), *this, m_State, m_ParamControl};
    CParamKnobKeyboardControl m_KeyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_ParamControl};
};

}  // namespace Zephal::DataModel::GUIWidgets
