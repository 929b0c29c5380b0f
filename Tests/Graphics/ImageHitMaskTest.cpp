// Hit masks read from their pictures answer as the grey bitmaps drawn from them did, for every kind
// of picture, and keep no pixels of their own.
#include "Graphics/ImageHitMask.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/ImageCatalog.h"
#include "Graphics/ImageConversion.h"
#include "Graphics/PixelAccess.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;

// An image over a bitmap of the format, each pixel set through the bitmap's pixel access (32 bits:
// the premultiplied word written as is).
std::unique_ptr<ISharedImage> MakePicture(C2DSize size, int format, const std::function<std::uint32_t(int, int)>& pixel)
{
    CDIBBitmap bitmap(size, format);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    auto* words = reinterpret_cast<std::uint32_t*>(bitmap.GetBits());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t word = pixel(x, y);
            if (format == 32)
                words[y * size.width + x] = word;
            else
                access->SetPixel(C2DPoint(x, y), CColor(word >> 16 & 255, word >> 8 & 255, word & 255));
        }
    return std::unique_ptr<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

// Every alpha level once, the levels running down the columns so that a mask read flipped or
// transposed answers differently; premultiplied colours that differ in each channel.
std::uint32_t EveryLevel(int x, int y)
{
    const std::uint32_t alpha = std::uint32_t(x * 16 + y);
    return alpha << 24 | (alpha * std::uint32_t(x) / 15) << 16 | (alpha * std::uint32_t(y) / 15) << 8 | alpha / 3;
}

// The grey bitmaps the masks were made as before: the alpha extracted, or the picture drawn into
// an 8-bit grey bitmap.
std::unique_ptr<ISharedBitmap> DrawnMask(const ISharedImage& image, CImageHitMask::ELevel level)
{
    if (level == CImageHitMask::ELevel::kAlpha)
        return std::unique_ptr<ISharedBitmap>(ExtractAlphaBitmap(image));
    auto mask = std::make_unique<CDIBBitmap>(image.GetSize(), 1);
    DrawImageIntoBitmap(image, *mask, C2DPoint(0, 0));
    return mask;
}

TEST(ImageHitMask, AnswersAsTheGreyBitmapDrawnFromThePicture)
{
    struct CCase
    {
        const char* name;
        int format;
        std::function<std::uint32_t(int, int)> pixel;
        bool everyLevel = false;
    };
    const CCase cases[] = {
        {"every alpha level", 32, EveryLevel, true},
        {"opaque colours", 32,
         [](int x, int y) { return 0xFF000000u | std::uint32_t(x * 16) << 16 | std::uint32_t(y * 16); }},
        {"fully transparent", 32, [](int, int) { return 0u; }},
        {"8-bit grey", 8, [](int x, int y) { return std::uint32_t(x * 16 + y) * 0x010101u; }},
        {"16-bit colour", 16, [](int x, int y) { return std::uint32_t(x * 16) << 16 | std::uint32_t(y * 16) << 8; }},
    };
    const C2DSize size(16, 16);
    for (const CCase& c : cases) {
        const std::unique_ptr<ISharedImage> picture = MakePicture(size, c.format, c.pixel);
        ASSERT_EQ(picture->GetSize(), size) << c.name;
        for (CImageHitMask::ELevel level : {CImageHitMask::ELevel::kAlpha, CImageHitMask::ELevel::kGrey}) {
            SCOPED_TRACE(std::string(c.name) + (level == CImageHitMask::ELevel::kAlpha ? ", alpha" : ", grey"));
            const std::unique_ptr<ISharedBitmap> drawn = DrawnMask(*picture, level);
            const std::unique_ptr<ISharedBitmap> read(CImageHitMask::Create(*picture, level));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetSize(), drawn->GetSize());
            EXPECT_EQ(read->GetBitsPerPixel(), 8);
            CImageCatalog before(1), after(1);
            before.SetAlphaImage(0, *picture, drawn.get(), 255);
            after.SetAlphaImage(0, *picture, read.get(), 255);
            int hits = 0;
            for (int y = -1; y <= size.height; ++y)
                for (int x = -1; x <= size.width; ++x) {
                    const C2DPoint at(x, y);
                    ASSERT_EQ(GetBitmapPixel(*read, at), GetBitmapPixel(*drawn, at)) << x << "," << y;
                    const bool hit = before.HitTest(0, at, 0.2f, C2DPoint(0, 0));
                    ASSERT_EQ(after.HitTest(0, at, 0.2f, C2DPoint(0, 0)), hit) << x << "," << y;
                    hits += hit ? 1 : 0;
                }
            // Points outside the picture miss; a picture of every level shows both answers.
            EXPECT_LT(hits, (size.width + 2) * (size.height + 2));
            if (c.everyLevel) {
                EXPECT_GT(hits, 0);
            }
        }
    }
}

// The mask is a reference to the picture: no pixel memory, no drawing context, the picture kept
// alive while a copy of the mask lives, and one share of it for all copies.
TEST(ImageHitMask, KeepsNoPixelsOfItsOwnAndHoldsThePicture)
{
    std::unique_ptr<ISharedImage> picture =
        MakePicture(C2DSize(1000, 1000), 32, [](int x, int) { return x < 500 ? 0xFF000000u : 0u; });
    const std::int64_t before = TestSupport::GetAllocatedBytes();
    std::unique_ptr<ISharedBitmap> mask(CImageHitMask::Create(*picture, CImageHitMask::ELevel::kAlpha));
    EXPECT_LT(TestSupport::GetAllocatedBytes() - before, 4096);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetNativeContext(), nullptr);
    EXPECT_EQ(mask->GetBits(), nullptr);
    EXPECT_EQ(std::unique_ptr<IDrawSurface>(mask->CreateDrawSurface()), nullptr);
    EXPECT_EQ(std::unique_ptr<IImage>(mask->CreateImage())->GetNativeImage(), nullptr);
    EXPECT_EQ(picture->GetReferenceCount(), 2);

    std::unique_ptr<ISharedBitmap> copy(mask->Share());
    EXPECT_EQ(mask->GetReferenceCount(), 2);
    EXPECT_EQ(picture->GetReferenceCount(), 2);
    picture.reset();
    mask.reset();
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(GetBitmapPixel(*copy, C2DPoint(499, 999)), CColor(255, 255, 255));
    EXPECT_EQ(GetBitmapPixel(*copy, C2DPoint(500, 0)), CColor());
    // Writing is ignored: the picture is shared and immutable.
    std::unique_ptr<IRGBPixelAccess>(copy->CreatePixelAccess())->SetPixel(C2DPoint(500, 0), CColor(255, 255, 255));
    EXPECT_EQ(GetBitmapPixel(*copy, C2DPoint(500, 0)), CColor());
}

TEST(ImageHitMask, APictureWithoutPlatformImageHasNoMask)
{
    const CSharedImage empty(nullptr);
    EXPECT_EQ(CImageHitMask::Create(empty, CImageHitMask::ELevel::kGrey), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
