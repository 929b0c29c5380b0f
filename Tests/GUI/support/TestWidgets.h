#pragma once

#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Simple2DRegion.h"

#include <functional>
#include <vector>

namespace Zephal::GUITest {

// A drawer that fills what it is asked to draw (the region's bounds) with its colour, records each
// call, and is hit where its rule says (everywhere inside it by default).
class CTestDrawer : public Graphics::C2DGraphicsBase
{
public:
    CTestDrawer(Core::C2DSize size, Graphics::CColor colour, bool transparent = false)
        : m_Colour(colour), m_Transparent(transparent)
    {
        SetSize(size);
    }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        const Core::C2DSize size = GetSize();
        const Core::C2DRectangle bounds =
            region != nullptr ? region->GetBounds() : Core::C2DRectangle(0, 0, size.width, size.height);
        drawnRegions.push_back(bounds);
        surfaces.push_back(&surface);
        surface.SetFillColor(m_Colour);
        surface.FillRectangle(bounds);
    }
    bool HitTest(const Core::C2DPoint& point) override
    {
        if (hitRule)
            return hitRule(point);
        const Core::C2DSize size = GetSize();
        return point.IsInside(Core::C2DRectangle(0, 0, size.width, size.height));
    }
    bool IsTransparent() override { return m_Transparent; }

    void SetTransparent(bool transparent) { m_Transparent = transparent; }
    void SetColour(const Graphics::CColor& colour)
    {
        m_Colour = colour;
        NotifyRedrawAll();
    }
    int GetDrawCount() const { return int(drawnRegions.size()); }

    std::vector<Core::C2DRectangle> drawnRegions;
    std::vector<const Graphics::IDrawSurface*> surfaces;
    std::function<bool(const Core::C2DPoint&)> hitRule;

private:
    Graphics::CColor m_Colour;
    bool m_Transparent;
};

// A light widget with a test drawer of its own; it can report its destruction.
class CTestWidget : public GUI::CLightWidget
{
public:
    CTestWidget(Core::C2DPoint position, Core::C2DSize size, Graphics::CColor colour = {}, bool transparent = false)
        : drawer(size, colour, transparent)
    {
        SetPosition(position);
        ConnectGraphics();
    }
    ~CTestWidget() override
    {
        DisconnectGraphics();
        if (destroyed != nullptr)
            ++*destroyed;
    }

    Graphics::I2DGraphics* GetGraphics() override { return &drawer; }

    CTestDrawer drawer;
    int* destroyed = nullptr;
};

}  // namespace Zephal::GUITest
