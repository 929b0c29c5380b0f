/*
 * Draws a single frame of a strip image held in a catalog. The frame number selects an offset
 * along the strip. Draw and HitTest shift into the strip by that offset. UpdateSize sizes the
 * drawer to one frame of the catalog's largest image.
 */
#include "Widgets/Images/MultiFilmStripDrawer.h"

#include "Widgets/Common/PixelRounding.h"
#include "Widgets/Images/MultiImageDrawer.h"

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using DataModel::GUIWidgets::SaturatingAdd;
using DataModel::GUIWidgets::ScaleDivide;

void CMultiFilmStripDrawer::SetImageIndex(int index)
{
    if (index == m_ImageIndex)
        return;
    const int old = m_ImageIndex;
    m_ImageIndex = index;
    // The redraw is skipped only when both indices hold images and the catalog reports them as the
    // same image; a missing image at either index always redraws.
    const bool bothHeld = m_Catalog.GetImage(old) != nullptr && m_Catalog.GetImage(index) != nullptr;
    if (!(bothHeld && m_Catalog.HasSameImage(old, index)))
        NotifyRedrawAll();
}

void CMultiFilmStripDrawer::SetFrame(int frame)
{
    if (frame == m_Frame)
        return;
    m_Frame = frame;
    NotifyRedrawAll();
}

void CMultiFilmStripDrawer::UpdateSize()
{
    C2DSize size = GetMaxImageSize(m_Catalog);
    if (m_Vertical != 0)
        size.height /= EffectiveFramesCount();
    else
        size.width /= EffectiveFramesCount();
    SetSize(size);
}

C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const
{
    // The offset comes from the current index's own strip size, which may differ from the largest
    // size UpdateSize used.
    const C2DSize strip = m_Catalog.GetImageSize(m_ImageIndex);
    if (m_Vertical != 0)
        return C2DPoint(0, ScaleDivide(strip.height, m_Frame, EffectiveFramesCount()));
    return C2DPoint(ScaleDivide(strip.width, m_Frame, EffectiveFramesCount()), 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    const C2DRectangle box = DrawingBox(GetSize(), region);
    const C2DPoint offset = GetFrameOffset();
    // The source is the drawn box moved along the strip by the frame offset, using saturating
    // adds, while the box's own corner stays the destination.
    const C2DRectangle source(SaturatingAdd(box.x, offset.x), SaturatingAdd(box.y, offset.y), box.width, box.height);
    m_Catalog.Draw(m_ImageIndex, surface, source, C2DPoint(box.x, box.y));
}

bool CMultiFilmStripDrawer::HitTest(const C2DPoint& point)
{
    const C2DPoint offset = GetFrameOffset();
    // The point moves into the strip the same way as in Draw, so hits are tested against the frame
    // that is shown.
    const C2DPoint inStrip(SaturatingAdd(point.x, offset.x), SaturatingAdd(point.y, offset.y));
    return m_Catalog.HitTest(m_ImageIndex, inStrip, CMultiImageDrawer::kHitThreshold, C2DPoint(0, 0));
}

}  // namespace Zephal::Graphics
