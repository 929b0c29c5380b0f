#pragma once

#include "Core/Ownership.h"
#include "GUI/LightWidget.h"
#include "Graphics/ImageGraphics.h"

namespace Zephal::GUI::LightWidgets {

// A light widget showing any drawer, deleted with the widget when the ownership flag is 1.
class CGraphicsLightWidget : public CLightWidget
{
public:
    CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int owned);
    ~CGraphicsLightWidget() override;

    Graphics::I2DGraphics* GetGraphics() override { return m_Graphics.Get(); }

private:
    Core::TOwnership<Graphics::I2DGraphics> m_Graphics;
};

// A light widget showing one image through a drawer of its own, which its creator configures
// (image, draw mode, size).
class CBitmapLightWidget : public CLightWidget
{
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    Graphics::CImageGraphics* GetGraphics() override { return &m_ImageGraphics; }

private:
    Graphics::CImageGraphics m_ImageGraphics;
};

}  // namespace Zephal::GUI::LightWidgets
