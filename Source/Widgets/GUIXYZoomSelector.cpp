/*
 * Builds the XY zoom selector from six parameters, one control each, and keeps its graphics
 * connected for its whole lifetime, disconnecting them in the destructor.
 */
#include "Widgets/GUIXYZoomSelector.h"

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

}  // namespace Zephal::DataModel::GUIWidgets
