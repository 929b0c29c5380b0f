/*
 * Draws and hit-tests one catalog slot, chosen by index and placed at the drawer's origin; free
 * helpers give the drawing box and the per-axis largest image size used for fitting.
 */
#include "Widgets/Images/MultiImageDrawer.h"

#include "Graphics/Simple2DRegion.h"

#include <algorithm>

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

C2DRectangle DrawingBox(const C2DSize& size, const ISimple2DRegion* region)
{
    return region != nullptr ? region->GetBounds() : C2DRectangle(0, 0, size.width, size.height);
}

C2DSize GetMaxImageSize(const CImageCatalog& catalog)
{
    // Example: slots of 10x40 and 30x20 give 30x40, a size that no single image has.
    C2DSize largest(0, 0);
    for (int index = 0; index < catalog.GetCount(); ++index) {
        const C2DSize size = catalog.GetImageSize(index);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    return largest;
}

void CMultiImageDrawer::SetImageIndex(int index)
{
    // An equal index returns early, so setting the same slot never redraws.
    if (index == m_ImageIndex)
        return;
    m_ImageIndex = index;
    NotifyRedrawAll();
}

C2DSize CMultiImageDrawer::GetMaxImageSize() const
{
    return Graphics::GetMaxImageSize(m_Catalog);
}

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    const C2DRectangle box = DrawingBox(GetSize(), region);
    // The source point equals the box corner, so drawer and image coordinates coincide.
    m_Catalog.Draw(m_ImageIndex, surface, box, C2DPoint(box.x, box.y));
}

bool CMultiImageDrawer::HitTest(const C2DPoint& point)
{
    return m_Catalog.HitTest(m_ImageIndex, point, kHitThreshold, C2DPoint(0, 0));
}

}  // namespace Zephal::Graphics
