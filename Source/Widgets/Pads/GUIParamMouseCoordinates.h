#pragma once

#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Common/EmptyGraphics.h"
#include "Widgets/Pads/MouseCoordinatesMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

// The XY pad: an invisible rectangle whose hovering pointer writes an x and a y parameter. Its
// drawer's size is the widget's size. Main thread.
class CGUIParamMouseCoordinates : public GUI::CLightWidget
{
public:
    // The default parameters (not owned) stand in until the skin connects the real ones.
    CGUIParamMouseCoordinates(Objects::ICaptureParam& defaultX, Objects::ICaptureParam& defaultY)
        : m_XControl(defaultX), m_YControl(defaultY)
    {
        // The drawer is a member: the routing reaches it directly, without following its events.
        KnowGraphics();
    }
    ~CGUIParamMouseCoordinates() override { ForgetGraphics(); }
    // The widget's enabled state reaches its axes' controls: a disabled pad takes no writes, not even
    // through its published positions.
    void SetEnabled(bool enabled) override
    {
        CLightWidget::SetEnabled(enabled);
        m_XControl.SetEnabled(enabled);
        m_YControl.SetEnabled(enabled);
    }

    Controls::CParamControl& GetXControl() { return m_XControl; }
    Controls::CParamControl& GetYControl() { return m_YControl; }
    Graphics::C2DEmptyGraphics* GetGraphics() final { return &m_Graphics; }
    CMouseCoordinatesMouseControl* GetUserMouseTarget() override { return &m_MouseControl; }

private:
    Controls::CParamControl m_XControl;
    Controls::CParamControl m_YControl;
    Graphics::C2DEmptyGraphics m_Graphics{true, true};
    // The inner target is the widget's default user target: the light target would call back here.
    CMouseCoordinatesMouseControl m_MouseControl{CLightWidget::GetUserMouseTarget(), m_Graphics, m_XControl,
                                                 m_YControl};
};

}  // namespace Zephal::DataModel::GUIWidgets
