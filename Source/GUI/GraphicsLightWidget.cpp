/*
 * Light widgets that show a drawer: one holds a given drawer under an ownership flag, the other
 * embeds an image drawer; each connects it when built and disconnects it when destroyed.
 */
#include "GUI/GraphicsLightWidget.h"

namespace Zephal::GUI::LightWidgets {

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int owned) : m_Graphics(graphics, owned)
{
    ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget()
{
    DisconnectGraphics();
    m_Graphics.Release();
}

CBitmapLightWidget::CBitmapLightWidget()
{
    ConnectGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget()
{
    DisconnectGraphics();
}

}  // namespace Zephal::GUI::LightWidgets
