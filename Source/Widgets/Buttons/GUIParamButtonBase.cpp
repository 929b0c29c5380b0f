/*
 * Wraps the default parameter in the button's control and turns on the widget's auto focus.
 */
#include "Widgets/Buttons/GUIParamButtonBase.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIParamButtonBase::CGUIParamButtonBase(Objects::ICaptureParam& defaultParam) : m_ParamControl(defaultParam)
{
    SetAutoFocus(true);
}

}  // namespace Zephal::DataModel::GUIWidgets
