#pragma once

#include "Core/2DRectangle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zephal::Graphics {

class IDrawSurface;
class ISharedBitmap;
class ISharedImage;

// One image of a catalog with its optional hit mask; it owns a reference to both.
class CImageElement
{
public:
    // Takes over the references (the mask may be null).
    CImageElement(ISharedImage* image, ISharedBitmap* mask);
    virtual ~CImageElement();
    CImageElement(const CImageElement&) = delete;
    CImageElement& operator=(const CImageElement&) = delete;

    // The whole image with its top-left corner at the point.
    virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& at) const = 0;
    // The part of the image inside source (clipped to the image) at the point.
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& at) const = 0;
    virtual bool IsAlpha() const = 0;

    const ISharedImage* GetImage() const { return m_Image.get(); }
    const ISharedBitmap* GetMask() const { return m_Mask.get(); }

private:
    std::unique_ptr<ISharedImage> m_Image;
    std::unique_ptr<ISharedBitmap> m_Mask;
};

class CNormalImageElement : public CImageElement
{
public:
    using CImageElement::CImageElement;

    void Draw(IDrawSurface& surface, const Core::C2DPoint& at) const override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& at) const override;
    bool IsAlpha() const override { return false; }
};

// An image drawn with an opacity of 0 to 255.
class CAlphaImageElement : public CImageElement
{
public:
    CAlphaImageElement(ISharedImage* image, ISharedBitmap* mask, std::uint8_t opacity)
        : CImageElement(image, mask), m_Opacity(opacity)
    {
    }

    void Draw(IDrawSurface& surface, const Core::C2DPoint& at) const override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& at) const override;
    bool IsAlpha() const override { return true; }

private:
    std::uint8_t m_Opacity;
};

// An indexed list of images (film-strip frames, button states) with optional hit masks. Slots may
// be empty; an empty slot or an index out of range answers neutrally. Main thread only.
class CImageCatalog
{
public:
    explicit CImageCatalog(int count = 0);
    virtual ~CImageCatalog();
    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;

    // Drops the elements from count on; new slots are empty.
    void SetCount(int count);
    int GetCount() const { return int(m_Elements.size()); }
    // The slot gets a share of the image and of the mask (null allowed).
    void SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask);
    void SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask, std::uint8_t opacity);
    // Empties every slot (the count stays): the catalog's shares of the images and masks go.
    void ReleaseImages();

    void Draw(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
              const Core::C2DPoint& destination) const;
    Core::C2DSize GetImageSize(int index) const;
    // The image of the slot (still the catalog's), null for an empty slot.
    const ISharedImage* GetImage(int index) const;
    bool IsTransparent(int index) const;
    bool HasSameImage(int a, int b) const;
    // With a mask, a hit where the mask's grey level / 255 exceeds the threshold; without one,
    // anywhere on the image. The point is taken relative to origin.
    bool HitTest(int index, const Core::C2DPoint& point, float threshold, const Core::C2DPoint& origin) const;

private:
    const CImageElement* Get(int index) const;

    std::vector<std::unique_ptr<CImageElement>> m_Elements;
};

class CDynamicImageCatalog : public CImageCatalog
{
public:
    using CImageCatalog::CImageCatalog;
};

}  // namespace Zephal::Graphics
