#pragma once

#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Buttons/ToggleSwitchUserControl.h"
#include "Widgets/Common/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

// What the image and the invisible toggle switches share: a two-position parameter control, the
// pushable state and the momentary input handler. The derived switch adds its drawer. Main thread.
class CGUIToggleSwitchBase : public GUI::CLightWidget
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one.
    explicit CGUIToggleSwitchBase(Objects::ICaptureParam& defaultParam);

    Controls::CParamControl& GetParamControl() { return m_ParamControl; }
    CPushableWidgetState& GetPushableState() { return m_State; }
    CToggleSwitchUserControl* GetUserMouseTarget() override { return &m_UserControl; }
    CToggleSwitchUserControl* GetUserKeyboardTarget() override { return &m_UserControl; }

private:
    Controls::CParamControl m_ParamControl;
    CPushableWidgetState m_State{*this};
    CToggleSwitchUserControl m_UserControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(),
                                           m_ParamControl, m_State};
};

}  // namespace Zephal::DataModel::GUIWidgets
