#pragma once

#include "Widgets/Buttons/GUIToggleSwitchBase.h"
#include "Widgets/Images/PushableImageWidgetGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// A momentary image switch: the pushed image while held, the parameter at its highest value
// meanwhile. Main thread.
class CGUIImageParamToggleSwitch : public CGUIToggleSwitchBase
{
public:
    explicit CGUIImageParamToggleSwitch(Objects::ICaptureParam& defaultParam);
    ~CGUIImageParamToggleSwitch() override;

    CPushableImageWidgetGraphics* GetGraphics() override { return &m_Graphics; }

private:
    CPushableImageWidgetGraphics m_Graphics{GetPushableState()};
};

}  // namespace Zephal::DataModel::GUIWidgets
