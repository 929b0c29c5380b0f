#pragma once

#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Buttons/ButtonUserControl.h"
#include "Widgets/Common/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

// What the image and the invisible parameter buttons share: the parameter control, the pushable
// state and the stepping input handler (loop on). The derived button adds its drawer. Main thread.
class CGUIParamButtonBase : public GUI::CLightWidget
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one.
    explicit CGUIParamButtonBase(Objects::ICaptureParam& defaultParam);

    void SetLoop(bool loop) { m_UserControl.SetLoop(loop); }
    Controls::CParamControl& GetParamControl() { return m_ParamControl; }
    CPushableWidgetState& GetPushableState() { return m_State; }
    CButtonUserControl* GetUserMouseTarget() override { return &m_UserControl; }
    CButtonUserControl* GetUserKeyboardTarget() override { return &m_UserControl; }

private:
    Controls::CParamControl m_ParamControl;
    CPushableWidgetState m_State{*this};
    CButtonUserControl m_UserControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(), *this,
                                     m_ParamControl, m_State};
};

}  // namespace Zephal::DataModel::GUIWidgets
