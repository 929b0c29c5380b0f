#include "Widgets/Buttons/GUIToggleSwitchBase.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIToggleSwitchBase::CGUIToggleSwitchBase(Objects::ICaptureParam& defaultParam) : m_ParamControl(defaultParam)
{
    SetAutoFocus(true);
    // Positions 0 and 1 are then the parameter's lowest and highest values.
    m_ParamControl.SetSteps(2);
}

}  // namespace Zephal::DataModel::GUIWidgets
