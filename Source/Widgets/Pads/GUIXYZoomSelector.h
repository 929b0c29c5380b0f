#pragma once

#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Pads/GUIXYZoomSelectorGraphics.h"
#include "Widgets/Pads/GUIXYZoomSelectorMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

// The zoom selector: a transparent area over a graph where a dragged rectangle becomes the visible
// area, written as zoom and offset of both axes; hovering writes the pointer's x and y positions.
// The current zoom and offset of an axis are those of its coordinate control's display. Main thread.
class CGUIXYZoomSelector : public GUI::CLightWidget
{
public:
    // The default parameters (not owned) stand in until the skin connects the real ones.
    CGUIXYZoomSelector(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& xZoom,
                       Objects::ICaptureParam& xOffset, Objects::ICaptureParam& yZoom, Objects::ICaptureParam& yOffset);
    ~CGUIXYZoomSelector() override;
    // The widget's enabled state reaches its axes' controls: a disabled widget takes no writes, not even
    // through its published position.
    void SetEnabled(bool enabled) override;

    Controls::CParamControl& GetXControl() { return m_XControl; }
    Controls::CParamControl& GetYControl() { return m_YControl; }
    Controls::CParamControl& GetXZoomControl() { return m_XZoomControl; }
    Controls::CParamControl& GetYZoomControl() { return m_YZoomControl; }
    Controls::CParamControl& GetXOffsetControl() { return m_XOffsetControl; }
    Controls::CParamControl& GetYOffsetControl() { return m_YOffsetControl; }
    CGUIXYZoomSelectorGraphics* GetGraphics() override { return &m_Graphics; }
    CGUIXYZoomSelectorMouseControl* GetUserMouseTarget() override { return &m_MouseControl; }

private:
    Controls::CParamControl m_XControl;
    Controls::CParamControl m_YControl;
    Controls::CParamControl m_XZoomControl;
    Controls::CParamControl m_YZoomControl;
    Controls::CParamControl m_XOffsetControl;
    Controls::CParamControl m_YOffsetControl;
    CGUIXYZoomSelectorGraphics m_Graphics;
    // The inner target is the widget's default user target: the light target would call back here.
    CGUIXYZoomSelectorMouseControl m_MouseControl{CLightWidget::GetUserMouseTarget(), m_Graphics, m_XControl,
                                                  m_YControl, *this};
};

}  // namespace Zephal::DataModel::GUIWidgets
