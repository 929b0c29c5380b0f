/*
 * Attaches the film-strip drawer, built on the base's parameter control and pushable state, for
 * the button's lifetime.
 */
#include "Widgets/Buttons/GUIImageParamButton.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIImageParamButton::CGUIImageParamButton(Objects::ICaptureParam& defaultParam) : CGUIParamButtonBase(defaultParam)
{
    ConnectGraphics();
}

CGUIImageParamButton::~CGUIImageParamButton()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
