#pragma once

#include "Widgets/Buttons/GUIParamButtonBase.h"
#include "Widgets/Meters/ParamKnobGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// An image button that steps a discrete parameter: one film-strip frame per position, a strip per
// state. Main thread.
class CGUIImageParamButton : public CGUIParamButtonBase
{
public:
    explicit CGUIImageParamButton(Objects::ICaptureParam& defaultParam);
    ~CGUIImageParamButton() override;

    CParamKnobGraphics* GetGraphics() override { return &m_Graphics; }

private:
    CParamKnobGraphics m_Graphics{GetParamControl(), GetPushableState()};
};

}  // namespace Zephal::DataModel::GUIWidgets
