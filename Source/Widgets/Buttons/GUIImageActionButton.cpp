/*
 * Attaches the state-image drawer once the base and m_Graphics are built, and detaches it before
 * they go.
 */
#include "Widgets/Buttons/GUIImageActionButton.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& defaultAction) : CGUIActionButtonBase(defaultAction)
{
    ConnectGraphics();
}

CGUIImageActionButton::~CGUIImageActionButton()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
