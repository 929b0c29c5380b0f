/*
 * Builds an input-free linear meter, bringing its graphics up to date with state and value before
 * connecting them.
 */
#include "Widgets/Meters/GUIImageParamLinearMeter.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Objects::IConstCaptureParam& defaultParam) : m_Viewer(defaultParam)
{
    m_Graphics.OnStateChanged();
    m_Graphics.OnValueChanged();
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
