/*
 * Stores an element's size, firing the size-changed event only when a different size arrives, and
 * draws the two simple elements: an outline at the element's size and a fill over the asked
 * region, each asking a whole redraw only when its colour really changes.
 */
#include "Graphics/2DGraphicsBase.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/Simple2DRegion.h"

namespace Zephal::Graphics {

void C2DGraphicsBase::SetSize(const Core::C2DSize& size)
{
    // Compared before clamping: from a stored (0, 0), a given (-5, 3) differs and is stored as (0,
    // 3).
    if (size == m_Size)
        return;
    m_Size = Core::C2DSize(size.width > 0 ? size.width : 0, size.height > 0 ? size.height : 0);
    m_SizeChangedEvent.Notify();
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    // Only a fully empty size skips drawing; a 0 by 10 element still draws.
    if (size.width == 0 && size.height == 0)
        return;
    surface.SetTransparentText(true);
    surface.SetColor(m_Colour);
    surface.SetPenStyle(m_PenStyle);
    surface.DrawRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
}

void C2DRectangleGraphics::SetColor(const CColor& colour)
{
    if (colour == m_Colour)
        return;
    m_Colour = colour;
    NotifyRedrawAll();
}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    const Core::C2DSize size = GetSize();
    const Core::C2DRectangle rect =
        region != nullptr ? region->GetBounds() : Core::C2DRectangle(0, 0, size.width, size.height);
    surface.SetFillColor(m_Colour);
    surface.FillRectangle(rect);
}

void CColorDrawer::SetColor(const CColor& colour)
{
    if (colour == m_Colour)
        return;
    m_Colour = colour;
    NotifyRedrawAll();
}

}  // namespace Zephal::Graphics
