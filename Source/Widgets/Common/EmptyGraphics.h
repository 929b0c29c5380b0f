#pragma once

#include "Graphics/2DGraphicsBase.h"

namespace Zephal::Graphics {

// The drawer of widgets that draw nothing but still take the mouse: it paints nothing and, when hit
// testable, is hit over its whole rectangle (right and bottom edges excluded).
class C2DEmptyGraphics : public C2DGraphicsBase
{
public:
    C2DEmptyGraphics(bool transparent, bool hitTestable) : m_Transparent(transparent), m_HitTestable(hitTestable) {}

    void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return m_Transparent; }

private:
    bool m_Transparent;
    bool m_HitTestable;
};

}  // namespace Zephal::Graphics
