/*
 * Builds the zoom selector from six parameter controls, its selection graphics and its mouse
 * control. It passes the widget's enabled state on to every one of the six controls.
 */
#include "Widgets/Pads/GUIXYZoomSelector.h"

#include <initializer_list>

namespace Zephal::DataModel::GUIWidgets {

CGUIXYZoomSelector::CGUIXYZoomSelector(Objects::ICaptureParam& x, Objects::ICaptureParam& y,
                                       Objects::ICaptureParam& xZoom, Objects::ICaptureParam& xOffset,
                                       Objects::ICaptureParam& yZoom, Objects::ICaptureParam& yOffset)
    : m_XControl(x), m_YControl(y), m_XZoomControl(xZoom), m_YZoomControl(yZoom), m_XOffsetControl(xOffset),
      m_YOffsetControl(yOffset)
{
    ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
    DisconnectGraphics();
}

void CGUIXYZoomSelector::SetEnabled(bool enabled)
{
    CLightWidget::SetEnabled(enabled);
    // The x and y controls are included along with zoom and offset, since hovering writes them
    // too.
    for (Controls::CParamControl* control :
         {&m_XControl, &m_YControl, &m_XZoomControl, &m_YZoomControl, &m_XOffsetControl, &m_YOffsetControl})
        control->SetEnabled(enabled);
}

}  // namespace Zephal::DataModel::GUIWidgets
