/*
 * Builds a meter whose film-strip graphics follow a parameter viewer and which ignores the mouse.
 */
#include "Widgets/Meters/GUIImageParamMeter.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIImageParamMeter::CGUIImageParamMeter(Objects::IConstCaptureParam& defaultParam) : m_Viewer(defaultParam)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
