/*
 * Implements the two-catalog bar. Each setter stores its state and asks for a redraw only when the
 * state changed. Draw splits the bar into four parts (before margin, lit, unlit, after margin) and
 * picks a catalog for each. HitTest instead chooses the catalog under the point from the off
 * image's own length at the current index.
 */
#include "Widgets/Images/MultiBitmapLinearDrawer.h"

#include "Widgets/Common/PixelRounding.h"
#include "Widgets/Images/MultiImageDrawer.h"

#include <algorithm>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// Stores the value and reports whether it differed, so the callers redraw only on a real change.
template <class T>
bool StoreChanged(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

void CMultiBitmapLinearDrawer::SetValue(float value)
{
    // For a NaN, value != m_Value is true, so the first test alone would let it through; value !=
    // value is true only for NaN and rejects it.
    if (!(value != m_Value) || value != value)
        return;
    m_Value = value;
    NotifyRedrawAll();
}

void CMultiBitmapLinearDrawer::SetImageIndex(int index)
{
    if (StoreChanged(m_ImageIndex, index))
        NotifyRedrawAll();
}

void CMultiBitmapLinearDrawer::SetReversed(bool reversed)
{
    if (StoreChanged(m_Reversed, reversed))
        NotifyRedrawAll();
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal)
{
    if (StoreChanged(m_Horizontal, horizontal))
        NotifyRedrawAll();
}

void CMultiBitmapLinearDrawer::SetMarginBefore(int margin)
{
    if (StoreChanged(m_MarginBefore, margin))
        NotifyRedrawAll();
}

void CMultiBitmapLinearDrawer::SetMarginAfter(int margin)
{
    if (StoreChanged(m_MarginAfter, margin))
        NotifyRedrawAll();
}

void CMultiBitmapLinearDrawer::FitSizeToImages()
{
    const C2DSize off = Graphics::GetMaxImageSize(m_OffCatalog);
    const C2DSize on = Graphics::GetMaxImageSize(m_OnCatalog);
    SetSize(C2DSize(std::max(off.width, on.width), std::max(off.height, on.height)));
}

int CMultiBitmapLinearDrawer::GetMovingLength() const
{
    const C2DSize size = GetSize();
    // Saturating subtraction keeps huge margins from overflowing. For example, height 100 with
    // margins 10 and 20 gives 70.
    return SaturatingSub(SaturatingSub(m_Horizontal ? size.width : size.height, m_MarginBefore), m_MarginAfter);
}

int CMultiBitmapLinearDrawer::GetLitLength() const
{
    // For example, length 70 at value 0.5 gives 35. A value above 1 or below 0 gives a length
    // outside the moving length, which only Draw clamps.
    return RoundHalfUp(float(GetMovingLength()) * m_Value);
}

void CMultiBitmapLinearDrawer::DrawPart(Graphics::IDrawSurface& surface, const C2DRectangle& part, bool lit) const
{
    // lit != m_Reversed swaps the catalogs when the bar is reversed, so a lit part then draws from
    // the off catalog.
    const Graphics::CImageCatalog& catalog = lit != m_Reversed ? m_OnCatalog : m_OffCatalog;
    catalog.Draw(m_ImageIndex, surface, part, C2DPoint(part.x, part.y));
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DSize size = GetSize();
    const int length = GetMovingLength();
    // Values past the ends, or margins past the bar, must not make parts larger than the bar.
    const int lit = std::clamp(GetLitLength(), std::min(0, length), std::max(0, length));
    // With lit clamped, lit plus unlit always equals the moving length, so the two middle parts
    // exactly span the space between the margins.
    const int unlit = length - lit;
    const int before = m_MarginBefore;
    const int after = m_MarginAfter;
    // The before margin shows lit once the value is non-zero. The after margin shows lit only at
    // exactly 1, so a value of 1.2 leaves it unlit.
    const bool started = m_Value != 0.0f;
    const bool full = m_Value == 1.0f;
    if (m_Horizontal) {
        DrawPart(surface, C2DRectangle(0, 0, before, size.height), started);
        DrawPart(surface, C2DRectangle(before, 0, lit, size.height), true);
        DrawPart(surface, C2DRectangle(SaturatingAdd(before, lit), 0, unlit, size.height), false);
        DrawPart(surface, C2DRectangle(SaturatingSub(size.width, after), 0, after, size.height), full);
    } else {
        // Vertical parts run from the top: after margin, unlit, lit, then the before margin at the
        // bottom, which makes the bar fill from the bottom.
        DrawPart(surface, C2DRectangle(0, 0, size.width, after), full);
        DrawPart(surface, C2DRectangle(0, after, size.width, unlit), false);
        DrawPart(surface, C2DRectangle(0, SaturatingAdd(after, unlit), size.width, lit), true);
        DrawPart(surface, C2DRectangle(0, SaturatingSub(size.height, before), size.width, before), started);
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const C2DPoint& point)
{
    const C2DSize image = m_OffCatalog.GetImageSize(m_ImageIndex);
    const int length = m_Horizontal ? image.width : image.height;
    // The split uses the off image's length, not the bar's size or margins. For example, length 40
    // at value 0.25 gives a split of 10, so the on catalog is tested for x < 10 on a horizontal
    // bar, or y >= 30 on a vertical one.
    const int split = std::clamp(RoundHalfUp(float(length) * m_Value), 0, length);
    const bool onLit = m_Horizontal ? point.x < split : point.y >= length - split;
    const Graphics::CImageCatalog& catalog = onLit ? m_OnCatalog : m_OffCatalog;
    return catalog.HitTest(m_ImageIndex, point, Graphics::CMultiImageDrawer::kHitThreshold, C2DPoint(0, 0));
}

bool CMultiBitmapLinearDrawer::IsTransparent()
{
    // Transparent when either catalog's image at the index is, since the bar shows pieces of both.
    return m_OffCatalog.IsTransparent(m_ImageIndex) || m_OnCatalog.IsTransparent(m_ImageIndex);
}

}  // namespace Zephal::DataModel::GUIWidgets
