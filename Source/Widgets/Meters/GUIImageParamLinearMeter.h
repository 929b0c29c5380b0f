#pragma once

#include "DataModel/ParamViewer.h"
#include "GUI/LightWidget.h"
#include "Widgets/Meters/SkinParamLinearMeterGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// The linear meter's drawing: two state slots in each catalog, 0 for a disabled widget and 1
// otherwise, so that hover and focus change nothing.
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 2, GUI::IWidgetBase::EWidgetState>
{
public:
    using TGUISkinParamLinearMeterGraphics::TGUISkinParamLinearMeterGraphics;

    int GetImageIndex(GUI::IWidgetBase::EWidgetState state) const override
    {
        return state != GUI::IWidgetBase::kDisabled ? 1 : 0;
    }
};

// A linear meter: a bar lit up to a parameter's position with an optional thumb at the boundary,
// like a slider that cannot be moved. It takes no input: clicks reach the widget behind it. Main
// thread.
class CGUIImageParamLinearMeter : public GUI::CLightWidget
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one.
    explicit CGUIImageParamLinearMeter(Objects::IConstCaptureParam& defaultParam);
    ~CGUIImageParamLinearMeter() override;

    Controls::CParamViewer& GetViewer() { return m_Viewer; }
    CGUIImageParamLinearMeterGraphics* GetGraphics() override { return &m_Graphics; }

private:
    Controls::CParamViewer m_Viewer;
    CGUIImageParamLinearMeterGraphics m_Graphics{m_Viewer, GetState()};
};

}  // namespace Zephal::DataModel::GUIWidgets
