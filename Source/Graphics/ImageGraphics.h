#pragma once

#include "Graphics/2DGraphicsBase.h"
#include "Graphics/ImageCatalog.h"
#include "Graphics/PictureHolder.h"
#include "Graphics/SharedBitmap.h"

#include <cstdint>

namespace Zephal::Graphics {

// Floor modulo: the offset of a coordinate inside a tile of the given size, also left of or above
// the origin (where the plain remainder would be negative).
int WrapIntoTile(int coordinate, int size);

// Draws one image at its origin: plainly, tiled from its origin, or stretched over its size
// through a cached bitmap redrawn only after the image or the size changed. Main thread only.
class CImageGraphics : public C2DGraphicsBase, public IPictureHolder
{
public:
    static constexpr int kPlain = 0;
    static constexpr int kTile = 1;
    static constexpr int kStretch = 2;

    CImageGraphics();

    // Set the image (a share of it and of the mask) and mark the cache stale; no redraw event.
    void SetImage(const ISharedImage& image, const ISharedBitmap* mask);
    void SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, std::uint8_t opacity);
    void SetDrawMode(int mode);
    // The most pixels the stretched copy may hold (no bound at first): a drawer larger than that
    // keeps no copy and stretches its picture at each draw instead (to the same pixels but where
    // Cairo's sampling of the moved picture takes the next step of a blend weight: a level or two).
    void SetStretchCacheLimit(std::uint64_t pixels);
    int GetDrawMode() const { return m_DrawMode; }
    Core::C2DSize GetImageSize() const { return m_Catalog.GetImageSize(0); }
    void SetSizeToImage() { SetSize(GetImageSize()); }
    // The image, its mask and the stretched copy go; the drawer then draws nothing.
    void ReleasePictures() override;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return m_Catalog.IsTransparent(0); }

    void UpdateStretchCache();

private:
    void DrawTiles(IDrawSurface& surface, const Core::C2DRectangle& area) const;
    bool KeepsStretchCache() const;
    void DrawStretched(IDrawSurface& surface, const Core::C2DRectangle& area) const;

    CImageCatalog m_Catalog{1};
    int m_DrawMode = kPlain;
    CDIBBitmap m_StretchCache{Core::C2DSize(0, 0), 32};
    bool m_CacheDirty = false;
    std::uint64_t m_StretchCacheLimit = UINT64_MAX;
};

}  // namespace Zephal::Graphics
