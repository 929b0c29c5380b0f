/*
 * Builds a grey hit mask over a shared picture without copying its pixels. Create puts a share of
 * the picture into a CSource that every copy of the mask points at. Each Share raises the source's
 * count, and each destructor lowers it, deleting the source and its picture share when the count
 * reaches zero. Pixel reads go through CLevelAccess, which turns each point into one level with
 * ReadLevel and answers it as a grey colour.
 */
#include "Graphics/ImageHitMask.h"

#include "Drawing/NativeImage.h"
#include "Drawing/PixelConversion.h"
#include "Graphics/Image.h"
#include "Graphics/PixelAccess.h"

#include <cstddef>
#include <cstdint>

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DSize;

class CImageHitMask::CSource
{
public:
    CSource(ISharedImage* image, ELevel level) : image(image), level(level) {}

    std::unique_ptr<ISharedImage> image;
    ELevel level;
    // Starts at 1 for the mask that Create makes; Share adds one per copy and each destructor
    // takes one away.
    int count = 1;
};

namespace {

// The level of one pixel, converted as drawing converts it: other layouts than the 32-bit one are
// opaque.
unsigned char ReadLevel(const CNativeImage& image, CImageHitMask::ELevel level, const C2DPoint& at)
{
    // Points outside the picture read as level 0, so no address is formed outside its rows.
    if (at.x < 0 || at.y < 0 || at.x >= image.GetWidth() || at.y >= image.GetHeight())
        return 0;
    // The row is found by the stride and the column by whole bytes per pixel, so a 24-bit picture
    // steps 3 bytes.
    const unsigned char* pixel = image.GetPixels() + std::size_t(at.y) * std::size_t(image.GetBytesPerRow()) +
                                 std::size_t(at.x) * std::size_t(image.GetBitsPerPixel() / 8);
    std::uint32_t word = 0;
    // Converting the single pixel to one ARGB word lets both levels read the same layout whatever
    // the picture's format.
    Drawing::ConvertRowToArgb(image.GetLayout(), pixel, &word, 1);
    if (level == CImageHitMask::ELevel::kAlpha)
        return static_cast<unsigned char>(word >> 24);
    // Green weighs double: R 200, G 100, B 0 gives (200 + 200 + 0) >> 2 = 100.
    return static_cast<unsigned char>((((word >> 16) & 255) + 2 * ((word >> 8) & 255) + (word & 255)) >> 2);
}

class CLevelAccess final : public IRGBPixelAccess
{
public:
    CLevelAccess(const CNativeImage& image, CImageHitMask::ELevel level) : m_Image(image), m_Level(level) {}

    CColor GetPixel(const C2DPoint& at) const override
    {
        const unsigned char level = ReadLevel(m_Image, m_Level, at);
        return CColor(level, level, level);
    }
    void SetPixel(const C2DPoint&, const CColor&) override {}

private:
    const CNativeImage& m_Image;
    CImageHitMask::ELevel m_Level;
};

}  // namespace

CImageHitMask* CImageHitMask::Create(const ISharedImage& image, ELevel level)
{
    // Checked here because CreatePixelAccess dereferences the shared picture's native image
    // without testing it.
    if (image.GetNativeImage() == nullptr)
        return nullptr;
    return new CImageHitMask(new CSource(image.Share(), level));
}

CImageHitMask::~CImageHitMask()
{
    // Only the last copy frees the source.
    if (--m_Source->count == 0)
        delete m_Source;
}

C2DSize CImageHitMask::GetSize() const
{
    return m_Source->image->GetSize();
}

IImage* CImageHitMask::CreateImage() const
{
    return new CSharedImage(nullptr);
}

IRGBPixelAccess* CImageHitMask::CreatePixelAccess()
{
    return new CLevelAccess(*m_Source->image->GetNativeImage(), m_Source->level);
}

const IRGBPixelAccess* CImageHitMask::CreatePixelAccess() const
{
    return new CLevelAccess(*m_Source->image->GetNativeImage(), m_Source->level);
}

ISharedBitmap* CImageHitMask::Share() const
{
    // Counted before the copy exists, so GetReferenceCount on any copy already includes it.
    ++m_Source->count;
    return new CImageHitMask(m_Source);
}

int CImageHitMask::GetReferenceCount() const
{
    return m_Source->count;
}

}  // namespace Zephal::Graphics
