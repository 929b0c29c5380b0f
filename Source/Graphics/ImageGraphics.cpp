/*
 * Draws one shared image across a graphics element's area in one of three modes, and answers hit
 * tests for it. The image lives in slot 0 of a one-slot catalog. Plain mode draws the covered part
 * of the image, and tile mode repeats it from the element's origin using floor modulo. Stretch
 * mode keeps a bitmap copy of the stretched image that is redrawn only when m_CacheDirty is set or
 * the element's size changes. Elements larger than the cache limit skip the copy and stretch at
 * each draw.
 */
#include "Graphics/ImageGraphics.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/Simple2DRegion.h"

#include <algorithm>
#include <memory>

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// A mask grey level must exceed 20% of 255 (about 51) for a hit.
constexpr float kHitThreshold = 0.2f;

}  // namespace

int WrapIntoTile(int coordinate, int size)
{
    // size must be positive; callers check it first. E.g. -3 % 10 is -3, which wraps to 7.
    const int remainder = coordinate % size;
    return remainder < 0 ? remainder + size : remainder;
}

CImageGraphics::CImageGraphics() = default;

void CImageGraphics::SetImage(const ISharedImage& image, const ISharedBitmap* mask)
{
    m_Catalog.SetImage(0, image, mask);
    m_CacheDirty = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, std::uint8_t opacity)
{
    m_Catalog.SetAlphaImage(0, image, mask, opacity);
    m_CacheDirty = true;
}

void CImageGraphics::SetDrawMode(int mode)
{
    if (mode == m_DrawMode)
        return;
    m_DrawMode = mode;
    NotifyRedrawAll();
}

void CImageGraphics::SetStretchCacheLimit(std::uint64_t pixels)
{
    m_StretchCacheLimit = pixels;
}

bool CImageGraphics::KeepsStretchCache() const
{
    const C2DSize size = GetSize();
    // Negative sides count as zero. With the default limit of UINT64_MAX every size keeps the
    // copy.
    return std::uint64_t(std::max(size.width, 0)) * std::uint64_t(std::max(size.height, 0)) <= m_StretchCacheLimit;
}

void CImageGraphics::ReleasePictures()
{
    m_Catalog.ReleaseImages();
    // Shrinking the copy to zero frees its pixels; the dirty flag forces a full redraw if an image
    // is set again.
    m_StretchCache.SetSize(C2DSize(0, 0));
    m_CacheDirty = true;
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    // Without an image (never set, or released) nothing shows, not even a cleared stretch copy.
    if (m_Catalog.GetImage(0) == nullptr)
        return;
    const C2DSize size = GetSize();
    // Without a region the whole element is drawn.
    const C2DRectangle area = region != nullptr ? region->GetBounds() : C2DRectangle(0, 0, size.width, size.height);
    if (m_DrawMode == kTile) {
        DrawTiles(surface, area);
    } else if (m_DrawMode == kStretch) {
        // Called before the limit check so that an element over the limit also lets go of an
        // existing copy.
        UpdateStretchCache();
        if (!KeepsStretchCache()) {
            DrawStretched(surface, area);
            return;
        }
        // The copy matches the element's size, so the same point serves as both source and
        // destination.
        const C2DPoint at(area.x, area.y);
        const C2DSize part(area.width, area.height);
        // A transparent image needs the alpha draw so its clear parts of the copy don't cover what
        // lies beneath.
        if (m_Catalog.IsTransparent(0))
            surface.DrawBitmapAlpha(m_StretchCache, at, at, part, 255);
        else
            surface.DrawBitmap(m_StretchCache, at, at, part);
    } else {
        m_Catalog.Draw(0, surface, area, C2DPoint(area.x, area.y));
    }
}

// Tiles anchored at the drawer's origin; the first row and column start inside a tile.
void CImageGraphics::DrawTiles(IDrawSurface& surface, const C2DRectangle& area) const
{
    const C2DSize tile = GetImageSize();
    if (tile.width <= 0 || tile.height <= 0 || area.width <= 0 || area.height <= 0)
        return;
    // E.g. area.x = 25 with a 10-wide tile starts at source column 5. A 30-wide area is then drawn
    // in pieces of 5, 10, 10 and 5; later rows and columns restart at 0.
    int sourceY = WrapIntoTile(area.y, tile.height);
    for (int y = area.y, rest = area.height; rest > 0;) {
        const int rowHeight = std::min(rest, tile.height - sourceY);
        int sourceX = WrapIntoTile(area.x, tile.width);
        for (int x = area.x, restWidth = area.width; restWidth > 0;) {
            const int pieceWidth = std::min(restWidth, tile.width - sourceX);
            m_Catalog.Draw(0, surface, C2DRectangle(sourceX, sourceY, pieceWidth, rowHeight), C2DPoint(x, y));
            restWidth -= pieceWidth;
            x += pieceWidth;
            sourceX = 0;
        }
        rest -= rowHeight;
        y += rowHeight;
        sourceY = 0;
    }
}

// The picture stretched over the whole drawer and drawn only inside the area, at full opacity like
// the copy.
void CImageGraphics::DrawStretched(IDrawSurface& surface, const C2DRectangle& area) const
{
    const ISharedImage* image = m_Catalog.GetImage(0);
    const C2DSize from = image->GetSize();
    const C2DSize to = GetSize();
    // The clip limits the full-size stretch to the area; saving state first keeps the clip from
    // outliving this call.
    surface.SaveState();
    surface.ClipToRectangle(area);
    surface.DrawImageStretched(*image, C2DRectangle(0, 0, from.width, from.height),
                               C2DRectangle(0, 0, to.width, to.height));
    surface.RestoreState();
}

void CImageGraphics::UpdateStretchCache()
{
    // A drawer past its limit keeps no copy, and lets go of the one it had.
    if (!KeepsStretchCache()) {
        m_StretchCache.SetSize(C2DSize(0, 0));
        m_CacheDirty = true;
        return;
    }
    // A size change reallocates the copy and forces a redraw; at the same size, a dirty copy is
    // cleared before it is redrawn.
    if (m_StretchCache.GetSize() != GetSize()) {
        m_StretchCache.SetSize(GetSize());  // clears the content
        m_CacheDirty = true;
    } else if (m_CacheDirty) {
        // A new image of the same size, or one with transparent parts, must not show the old one.
        m_StretchCache.Clear();
    }
    if (!m_CacheDirty)
        return;
    const ISharedImage* image = m_Catalog.GetImage(0);
    std::unique_ptr<IDrawSurface> surface(m_StretchCache.CreateDrawSurface());
    if (image != nullptr && surface != nullptr) {
        const C2DSize from = image->GetSize();
        const C2DSize to = m_StretchCache.GetSize();
        surface->DrawImageStretched(*image, C2DRectangle(0, 0, from.width, from.height),
                                    C2DRectangle(0, 0, to.width, to.height));
    }
    // Cleared even when no image or surface was available, so the next draw won't retry until
    // something marks it dirty again.
    m_CacheDirty = false;
}

bool CImageGraphics::HitTest(const C2DPoint& point)
{
    if (m_DrawMode == kStretch) {
        // Stretch mode refreshes the copy and reports a hit at every point, without consulting the
        // mask.
        UpdateStretchCache();
        return true;
    }
    if (m_DrawMode != kTile)
        return m_Catalog.HitTest(0, point, kHitThreshold, C2DPoint(0, 0));
    const C2DSize tile = GetImageSize();
    if (tile.width <= 0 || tile.height <= 0)
        return false;
    // In tile mode the point is wrapped into the tile, so the mask is tested at the matching spot
    // of the repeated image.
    const C2DPoint wrapped(WrapIntoTile(point.x, tile.width), WrapIntoTile(point.y, tile.height));
    return m_Catalog.HitTest(0, wrapped, kHitThreshold, C2DPoint(0, 0));
}

}  // namespace Zephal::Graphics
