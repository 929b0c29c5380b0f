/*
 * Attaches the image drawer to the two-position switch once m_Graphics exists, and detaches it in
 * the destructor, before the members are destroyed.
 */
#include "Widgets/Buttons/GUIImageParamToggleSwitch.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(Objects::ICaptureParam& defaultParam)
    : CGUIToggleSwitchBase(defaultParam)
{
    ConnectGraphics();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
