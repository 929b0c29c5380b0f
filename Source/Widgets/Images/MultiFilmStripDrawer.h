#pragma once

#include "Graphics/2DGraphicsBase.h"
#include "Graphics/ImageCatalog.h"
#include "Graphics/PictureHolder.h"

namespace Zephal::Graphics {

// Shows one frame of a film strip (N equal frames stacked or side by side) taken from one slot of
// an indexed catalog, as a rule one strip per widget state. Main thread.
class CMultiFilmStripDrawer : public C2DGraphicsBase, public IPictureHolder
{
public:
    // Counts below 1 are taken as 1 by every computation, so that no skin makes them divide by 0.
    void SetFramesCount(int count) { m_FramesCount = count; }
    int GetFramesCount() const { return m_FramesCount; }
    // Non-zero: frames stacked from top to bottom; 0: side by side from left to right.
    void SetVertical(int vertical) { m_Vertical = vertical; }
    int GetVertical() const { return m_Vertical; }
    // Redraws unless the old and the new slot show the same image.
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_ImageIndex; }
    // Not limited to the frames count.
    void SetFrame(int frame);
    int GetFrame() const { return m_Frame; }
    // Makes the drawer one frame of the largest strip large.
    void UpdateSize();
    CDynamicImageCatalog& GetCatalog() { return m_Catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return m_Catalog; }

    // The offset of the shown frame in its strip: frame k starts at trunc(k x length / N).
    Core::C2DPoint GetFrameOffset() const;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    // The catalog's images go; the drawer then draws nothing.
    void ReleasePictures() override { m_Catalog.ReleaseImages(); }
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return m_Catalog.IsTransparent(m_ImageIndex); }

private:
    int EffectiveFramesCount() const { return m_FramesCount < 1 ? 1 : m_FramesCount; }

    CDynamicImageCatalog m_Catalog;
    int m_FramesCount = 1;
    int m_Vertical = 1;
    int m_ImageIndex = 0;
    int m_Frame = 0;
};

}  // namespace Zephal::Graphics
