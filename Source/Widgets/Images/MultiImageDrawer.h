#pragma once

#include "Graphics/2DGraphicsBase.h"
#include "Graphics/ImageCatalog.h"
#include "Graphics/PictureHolder.h"

namespace Zephal::Graphics {

// The bounding box of the region, or the whole drawer without one.
Core::C2DRectangle DrawingBox(const Core::C2DSize& size, const ISimple2DRegion* region);

// Shows one image of an indexed catalog that its owner fills. Main thread.
class CMultiImageDrawer : public C2DGraphicsBase, public IPictureHolder
{
public:
    static constexpr float kHitThreshold = 0.2f;

    // Redraws when the index differs from the stored one.
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_ImageIndex; }
    // The largest width and the largest height over the slots, each taken on its own.
    Core::C2DSize GetMaxImageSize() const;
    void FitSizeToImages() { SetSize(GetMaxImageSize()); }
    CDynamicImageCatalog& GetCatalog() { return m_Catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return m_Catalog; }

    // Draws only the region's bounding box, taken from the same place of the image.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    // The catalog's images go; the drawer then draws nothing.
    void ReleasePictures() override { m_Catalog.ReleaseImages(); }
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return m_Catalog.IsTransparent(m_ImageIndex); }

private:
    CDynamicImageCatalog m_Catalog;
    int m_ImageIndex = 0;
};

// The largest width and height over all slots of a catalog, (0, 0) for an empty one.
Core::C2DSize GetMaxImageSize(const CImageCatalog& catalog);

}  // namespace Zephal::Graphics
