/*
 * Converts between images and bitmaps to build alpha masks and masked images. Pixels are handled
 * either through a draw surface or as raw 32-bit words, with alpha in the top byte.
 * ExtractAlphaBitmap turns an image's alpha into grey, and ApplyMaskBitmap does the reverse,
 * making a mask's grey level the alpha of premultiplied colours. CombineImageWithMask chains the
 * drawing and masking steps for two images.
 */
#include "Graphics/ImageConversion.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/PixelAccess.h"
#include "Graphics/SharedBitmap.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DSize;

namespace {

std::uint32_t* Words(IBitmap& bitmap)
{
    return reinterpret_cast<std::uint32_t*>(bitmap.GetBits());
}

const std::uint32_t* Words(const IBitmap& bitmap)
{
    return reinterpret_cast<const std::uint32_t*>(bitmap.GetBits());
}

std::size_t PixelCount(const IBitmap& bitmap)
{
    return std::size_t(bitmap.GetSize().width) * std::size_t(bitmap.GetSize().height);
}

}  // namespace

CColor GetBitmapPixel(const IBitmap& bitmap, const C2DPoint& at)
{
    const C2DSize size = bitmap.GetSize();
    // Coordinates outside the bitmap yield the default colour without creating pixel access.
    if (at.x < 0 || at.y < 0 || at.x >= size.width || at.y >= size.height)
        return CColor();
    std::unique_ptr<const IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    return access != nullptr ? access->GetPixel(at) : CColor();
}

void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap, const C2DPoint& at)
{
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
    if (surface != nullptr)
        surface->DrawImage(image, C2DPoint(0, 0), at, image.GetSize());
}

ISharedBitmap* ExtractAlphaBitmap(const IImage& image)
{
    const C2DSize size = image.GetSize();
    CDIBBitmap colour(size, 32);
    // Cleared first so pixels the image leaves uncovered keep zero alpha.
    colour.Clear();
    if (std::unique_ptr<IDrawSurface> surface{colour.CreateDrawSurface()})
        surface->DrawImageAlpha(image, C2DPoint(0, 0), C2DPoint(0, 0), size, 255);
    std::uint32_t* words = Words(colour);
    for (std::size_t i = 0; words != nullptr && i < PixelCount(colour); ++i) {
        // Each word's alpha is copied into R, G and B under opaque alpha, e.g. alpha 0x80 gives
        // 0xFF808080.
        const std::uint32_t alpha = words[i] >> 24;
        words[i] = 0xFF000000u | alpha << 16 | alpha << 8 | alpha;
    }
    // Returned as a raw owning pointer; the caller deletes it.
    auto* grey = new CDIBBitmap(size, 1);
    if (std::unique_ptr<IDrawSurface> surface{grey->CreateDrawSurface()})
        surface->DrawBitmap(colour, C2DPoint(0, 0), C2DPoint(0, 0), size);
    return grey;
}

ISharedBitmap* ApplyMaskBitmap(const IBitmap& colour, const IBitmap& mask)
{
    auto* result = new CDIBBitmap(colour.GetSize(), 32);
    const std::uint32_t* c = Words(colour);
    const std::uint32_t* m = Words(mask);
    std::uint32_t* out = Words(*result);
    // Words are read as packed 32-bit pixels, so both bitmaps must be 32-bit and the same size;
    // otherwise the loop is skipped and the result keeps its initial contents.
    const bool readable =
        colour.GetBitsPerPixel() == 32 && mask.GetBitsPerPixel() == 32 && mask.GetSize() == colour.GetSize();
    for (std::size_t i = 0; readable && out != nullptr && i < PixelCount(colour); ++i) {
        // Mask (200, 100, 0) gives d = (200 + 200 + 0) >> 2 = 100, so a red of 255 becomes 255 ×
        // 100 / 255 = 100 under alpha 100.
        const std::uint32_t d = (((m[i] >> 16) & 255) + 2 * ((m[i] >> 8) & 255) + (m[i] & 255)) >> 2;
        out[i] = d << 24 | (((c[i] >> 16) & 255) * d / 255) << 16 | (((c[i] >> 8) & 255) * d / 255) << 8 |
                 ((c[i] & 255) * d / 255);
    }
    return result;
}

ISharedImage* CombineImageWithMask(const IImage& image, const IImage& mask)
{
    CDIBBitmap colour(image.GetSize(), 32);
    // Both bitmaps take the image's size, so a larger mask is cropped and a smaller one leaves the
    // rest at the bitmap's initial contents.
    CDIBBitmap grey(image.GetSize(), 32);
    DrawImageIntoBitmap(image, colour, C2DPoint(0, 0));
    DrawImageIntoBitmap(mask, grey, C2DPoint(0, 0));
    std::unique_ptr<ISharedBitmap> combined(ApplyMaskBitmap(colour, grey));
    // The cast gives null if the created image is not an ISharedImage.
    return dynamic_cast<ISharedImage*>(combined->CreateImage());
}

}  // namespace Zephal::Graphics
