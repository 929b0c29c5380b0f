#pragma once

#include "DataModel/ParamViewer.h"
#include "GUI/LightWidget.h"
#include "Widgets/Common/InactiveWidgetState.h"
#include "Widgets/Meters/ParamFilmStripGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// The meter's film strips: slot 0 for a disabled meter, slot 1 for an enabled one. Only these two
// slots are ever shown, so the catalog holds two whatever the images count: a skin's huge count
// costs no memory.
using CGUIImageParamMeterGraphics = TParamFilmStripGraphics<InactiveWidget::EStateValue, 2>;

// A meter: one film-strip frame chosen from a parameter's position, like a knob that cannot be
// turned. It takes no input: clicks reach the widget behind it. Main thread.
class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one.
    explicit CGUIImageParamMeter(Objects::IConstCaptureParam& defaultParam);
    ~CGUIImageParamMeter() override;

    Controls::CParamViewer& GetViewer() { return m_Viewer; }
    CInactiveWidgetState& GetInactiveState() { return m_State; }
    CGUIImageParamMeterGraphics* GetGraphics() override { return &m_Graphics; }

private:
    Controls::CParamViewer m_Viewer;
    CInactiveWidgetState m_State{*this};
    CGUIImageParamMeterGraphics m_Graphics{m_Viewer, m_State};
};

}  // namespace Zephal::DataModel::GUIWidgets
