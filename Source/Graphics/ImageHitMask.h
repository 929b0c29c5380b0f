#pragma once

#include "Graphics/SharedBitmap.h"

#include <memory>

namespace Zephal::Graphics {

class ISharedImage;

// A grey hit mask read straight from a picture's pixels, so that a mask costs nothing beside the
// picture it shares: each level is the one an 8-bit grey bitmap would hold had the picture been
// made into it, either the picture's alpha (kAlpha) or its colours drawn over black, the
// (R + 2G + B) >> 2 of its premultiplied pixel (kGrey). The mask has no pixel memory of its own: no
// bits, no draw surface, an empty CreateImage; CreatePixelAccess reads it. It holds a share of the
// picture, so the picture counts the mask among its users; copies made with Share count together.
// Main thread only.
class CImageHitMask final : public virtual ISharedBitmap
{
public:
    enum class ELevel
    {
        kAlpha,
        kGrey,
    };

    // A new mask of the image (the caller deletes it); null when the image has no platform image.
    static CImageHitMask* Create(const ISharedImage& image, ELevel level);
    ~CImageHitMask() override;
    CImageHitMask(const CImageHitMask&) = delete;
    CImageHitMask& operator=(const CImageHitMask&) = delete;

    CNativeContext* GetNativeContext() const override { return nullptr; }
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override { return 8; }
    const unsigned char* GetBits() const override { return nullptr; }
    unsigned char* GetBits() override { return nullptr; }
    IDrawSurface* CreateDrawSurface() const override { return nullptr; }
    IDrawSurface* CreateDrawSurface() override { return nullptr; }
    // The levels are the picture's: nothing to clear.
    void Clear() override {}
    IImage* CreateImage() const override;
    // Reads the levels; writing is ignored, as the picture is immutable.
    IRGBPixelAccess* CreatePixelAccess() override;
    const IRGBPixelAccess* CreatePixelAccess() const override;

    ISharedBitmap* Share() const override;
    ISharedBitmap* Share() override { return static_cast<const CImageHitMask*>(this)->Share(); }
    int GetReferenceCount() const override;

private:
    // What every copy of one mask shares: the picture and the count of the copies.
    class CSource;

    explicit CImageHitMask(CSource* source) : m_Source(source) {}

    CSource* m_Source;
};

}  // namespace Zephal::Graphics
