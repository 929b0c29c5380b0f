/*
 * Sets up the text widget's drawer (transparency and system colours) and ties its graphics to the
 * widget for the widget's lifetime.
 */
#include "GUI/TextLightWidget.h"

#include "Platform/SystemColor.h"

namespace Zephal::GUI::LightWidgets {

CTextLightWidget::CTextLightWidget(bool transparent)
{
    m_Drawer.SetTransparent(transparent);
    m_Drawer.SetBackgroundColor(GetSystemColor(2));
    m_Drawer.SetTextColor(GetSystemColor(0));
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
    DisconnectGraphics();
}

}  // namespace Zephal::GUI::LightWidgets
