/*
 * Tests image catalogs, which keep images in numbered slots and answer hit tests and transparency
 * questions about them, the image drawer's tile and stretch modes with its cached stretched copy,
 * and conversions between images, alpha bitmaps and masks. MakeImage builds pictures pixel by
 * pixel from premultiplied 32-bit words, and GreyMask builds 8-bit masks of one grey level.
 * Results are drawn onto a surface fixture and read back as words or colours. An allocation
 * counter shows whether the drawer keeps its stretched copy, and a redraw counter listens to the
 * drawer's redraw event.
 */
#include "Graphics/ImageCatalog.h"
#include "Graphics/Image.h"
#include "Graphics/ImageConversion.h"
#include "Graphics/ImageGraphics.h"
#include "Graphics/PixelAccess.h"
#include "Graphics/Simple2DRegion.h"
#include "Support/AllocationCounter.h"
#include "Support/EventRecorders.h"
#include "support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GraphicsTest::CSurfaceFixture;

// A shared image of the size whose pixels the function gives (premultiplied words).
template <class F>
std::unique_ptr<ISharedImage> MakeImage(C2DSize size, const F& word)
{
    // Fills a 32-bit bitmap in row-major order, then turns it into a shared image; the
    // dynamic_cast yields null if CreateImage's result is not a shared image.
    CDIBBitmap bitmap(size, 32);
    auto* words = reinterpret_cast<std::uint32_t*>(bitmap.GetBits());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            words[y * size.width + x] = word(x, y);
    return std::unique_ptr<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

std::unique_ptr<ISharedBitmap> GreyMask(C2DSize size, unsigned char level)
{
    // Writes equal red, green and blue through pixel access, so each 8-bit pixel holds the level.
    auto mask = std::make_unique<CDIBBitmap>(size, 8);
    std::unique_ptr<IRGBPixelAccess> access(mask->CreatePixelAccess());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            access->SetPixel(C2DPoint(x, y), CColor(level, level, level));
    return mask;
}

TEST(ImageCatalog, HitTestAtTheEdgesOfAnImage)
{
    std::unique_ptr<ISharedImage> image = MakeImage(C2DSize(10, 10), [](int, int) { return 0xFF000000u; });
    CImageCatalog catalog(2);
    catalog.SetImage(0, *image, nullptr);
    struct CCase
    {
        C2DPoint at;
        bool hit;
    };
    // The 10 × 10 image covers columns and rows 0 to 9, so 10 and -1 fall outside.
    for (const CCase& c : {CCase{{9, 9}, true}, CCase{{0, 0}, true}, CCase{{10, 0}, false}, CCase{{0, 10}, false},
                           CCase{{-1, 0}, false}})
        EXPECT_EQ(catalog.HitTest(0, c.at, 0.2f, C2DPoint(0, 0)), c.hit) << c.at.x << "," << c.at.y;
    // The origin (5, 5) shifts the image, so (14, 14) is its last pixel (9, 9).
    EXPECT_TRUE(catalog.HitTest(0, C2DPoint(14, 14), 0.2f, C2DPoint(5, 5)));
    // Slot 1 is empty, and slots 7 and -1 are out of range; all miss.
    EXPECT_FALSE(catalog.HitTest(1, C2DPoint(1, 1), 0.2f, C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTest(7, C2DPoint(1, 1), 0.2f, C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTest(-1, C2DPoint(1, 1), 0.2f, C2DPoint(0, 0)));
}

TEST(ImageCatalog, MaskThresholdGrey51Versus52)
{
    std::unique_ptr<ISharedImage> image = MakeImage(C2DSize(4, 4), [](int, int) { return 0xFF000000u; });
    // With 0.2 as the threshold argument, 0.2 × 255 = 51: a mask grey of 51 misses and 52 hits, so
    // a hit needs a level above 51.
    for (const auto& [level, hit] : {std::pair{51, false}, std::pair{52, true}}) {
        std::unique_ptr<ISharedBitmap> mask = GreyMask(C2DSize(2, 2), (unsigned char)level);
        CImageCatalog catalog(1);
        catalog.SetImage(0, *image, mask.get());
        EXPECT_EQ(catalog.HitTest(0, C2DPoint(1, 1), 0.2f, C2DPoint(0, 0)), hit) << level;
        EXPECT_FALSE(catalog.HitTest(0, C2DPoint(3, 3), 0.2f, C2DPoint(0, 0)));  // outside the mask
    }
}

TEST(ImageCatalog, SlotsAnswerNeutrallyWhenEmpty)
{
    std::unique_ptr<ISharedImage> image = MakeImage(C2DSize(3, 2), [](int, int) { return 0xFF000000u; });
    CDynamicImageCatalog catalog(3);
    catalog.SetImage(0, *image, nullptr);
    catalog.SetAlphaImage(1, *image, nullptr, 128);
    catalog.SetImage(5, *image, nullptr);
    // Three references: the caller plus slots 0 and 1; slot 5 lies beyond the count of 3 and took
    // none.
    EXPECT_EQ(image->GetReferenceCount(), 3);
    EXPECT_FALSE(catalog.IsTransparent(0));
    EXPECT_TRUE(catalog.IsTransparent(1));
    // An empty slot and an out-of-range slot both answer as transparent and with a zero size.
    EXPECT_TRUE(catalog.IsTransparent(2));
    EXPECT_TRUE(catalog.IsTransparent(9));
    EXPECT_TRUE(catalog.HasSameImage(0, 1));
    EXPECT_FALSE(catalog.HasSameImage(0, 2));
    EXPECT_EQ(catalog.GetImageSize(2), C2DSize(0, 0));
    // Shrinking to one slot releases slot 1's reference.
    catalog.SetCount(1);
    EXPECT_EQ(image->GetReferenceCount(), 2);
    EXPECT_EQ(catalog.GetImageSize(0), C2DSize(3, 2));
}

// A 30 x 2 image whose red level is its column: tiles show which source column landed where.
TEST(ImageGraphics, TilesAnchorAtTheOrigin)
{
    // Red is the column plus 100, so column 0 reads 100 and column 29 reads 129.
    std::unique_ptr<ISharedImage> image =
        MakeImage(C2DSize(30, 2), [](int x, int) { return 0xFF000000u | std::uint32_t(x + 100) << 16; });
    CImageGraphics drawer;
    drawer.SetImage(*image, nullptr);
    drawer.SetDrawMode(CImageGraphics::kTile);
    drawer.SetSize(C2DSize(200, 4));
    struct CCase
    {
        int regionX;
        int sourceX;  // of the region's first column
    };
    // Tiles anchor at the drawer's origin, so the region's first source column is regionX mod 30:
    // 45 gives 15, -5 gives 25 and -45 gives 15.
    for (const CCase& c : {CCase{45, 15}, CCase{30, 0}, CCase{0, 0}, CCase{-5, 25}, CCase{-45, 15}}) {
        CSurfaceFixture fixture(200, 4);
        // Drawing is shifted 60 pixels right, so surface column 60 + regionX is the region's first
        // column.
        fixture.surface->Translate(C2DPoint(60, 0));
        const CSimple2DRegion region(C2DRectangle(c.regionX, 0, 40, 3));
        drawer.Draw(*fixture.surface, &region);
        EXPECT_EQ(fixture.Colour(60 + c.regionX, 0).r, c.sourceX + 100) << c.regionX;
        EXPECT_EQ(fixture.Colour(60 + c.regionX, 2).r, c.sourceX + 100) << c.regionX;  // second tile row
        // The region's last column is 39 further on: for regionX 45, (15 + 39) % 30 = 24.
        EXPECT_EQ(fixture.Colour(60 + c.regionX + 39, 1).r, (c.sourceX + 39) % 30 + 100) << c.regionX;
        // The column just past the 40-wide region stays untouched.
        EXPECT_EQ(fixture.Word(60 + c.regionX + 40, 0), 0u) << c.regionX;
    }
    // In tile mode a point left of and above the drawer still hits.
    EXPECT_TRUE(drawer.HitTest(C2DPoint(-31, -7)));
}

using CRedrawCounter = TestSupport::TArgChangeCounter<const Core::C2DRectangle&>;

TEST(ImageGraphics, StretchCacheIsRedrawnOnlyAfterChanges)
{
    std::unique_ptr<ISharedImage> red = MakeImage(C2DSize(2, 2), [](int, int) { return 0xFFFF0000u; });
    std::unique_ptr<ISharedImage> blue = MakeImage(C2DSize(2, 2), [](int, int) { return 0xFF0000FFu; });
    CImageGraphics drawer;
    CRedrawCounter redraws;
    drawer.GetRedrawEvent().AddListener(&redraws);
    drawer.SetImage(*red, nullptr);
    drawer.SetDrawMode(CImageGraphics::kStretch);
    // Setting the image and the mode has raised exactly one redraw.
    EXPECT_EQ(redraws.GetCount(), 1);
    drawer.SetSize(C2DSize(8, 6));
    CSurfaceFixture first(8, 6);
    drawer.Draw(*first.surface, nullptr);
    // The 2 × 2 red picture stretched to 8 × 6 reaches the far corner.
    EXPECT_EQ(first.Word(7, 5), 0xFFFF0000u);
    // The drawer holds its own reference to the image until the image is replaced.
    EXPECT_EQ(red->GetReferenceCount(), 2);

    // Replacing the image marks the cache stale; the next two draws redraw it once.
    drawer.SetImage(*blue, nullptr);
    EXPECT_EQ(red->GetReferenceCount(), 1);
    CSurfaceFixture second(8, 6);
    drawer.Draw(*second.surface, nullptr);
    EXPECT_EQ(second.Word(0, 0), 0xFF0000FFu);
    EXPECT_TRUE(drawer.HitTest(C2DPoint(-100, 100)));
    // The count is still one after the size change, both draws and the replacement.
    EXPECT_EQ(redraws.GetCount(), 1);
}

// A stretched image replaced by another of the same size shows only the new one, also where the new
// one is transparent or half transparent.
TEST(ImageGraphics, StretchCacheForgetsTheReplacedImage)
{
    struct CCase
    {
        const char* name;
        std::uint32_t word;  // premultiplied
    };
    // Premultiplied words: opaque blue, fully transparent and half transparent.
    const CCase cases[] = {{"opaque", 0xFF0000FFu}, {"transparent", 0x00000000u}, {"half transparent", 0x80000040u}};
    for (const CCase& c : cases) {
        std::unique_ptr<ISharedImage> red = MakeImage(C2DSize(2, 2), [](int, int) { return 0xFFFF0000u; });
        std::unique_ptr<ISharedImage> next = MakeImage(C2DSize(2, 2), [&](int, int) { return c.word; });
        CImageGraphics drawer;
        drawer.SetDrawMode(CImageGraphics::kStretch);
        drawer.SetSize(C2DSize(8, 6));
        drawer.SetImage(*red, nullptr);
        CSurfaceFixture first(8, 6);
        drawer.Draw(*first.surface, nullptr);
        ASSERT_EQ(first.Word(3, 3), 0xFFFF0000u) << c.name;

        drawer.SetImage(*next, nullptr);
        CSurfaceFixture second(8, 6);
        drawer.Draw(*second.surface, nullptr);
        // Both corners show exactly the new word, so no red from the replaced picture's cached
        // copy blends in.
        EXPECT_EQ(second.Word(0, 0), c.word) << c.name;
        EXPECT_EQ(second.Word(7, 5), c.word) << c.name;
    }
}

// The largest difference of one channel between two premultiplied words.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    // The shifts 0, 8, 16 and 24 cover the four bytes; for example, 0x80000040 against 0x80000042
    // gives 2.
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
    return most;
}

// A drawer past its limit keeps no stretched copy and draws the same picture without it, over what
// is already there, for the whole drawer or a region of it, enlarged or reduced, with or without
// transparency: the same pixels but where Cairo's fixed-point sampling of the moved picture takes
// the next step of a blend weight (1/128 of the step between two source pixels: two levels at most).
TEST(ImageGraphics, StretchingWithoutTheCopyDrawsTheSamePicture)
{
    struct CCase
    {
        const char* name;
        C2DSize picture;
        C2DSize drawer;
        bool alpha;
    };
    const CCase cases[] = {
        {"enlarged, opaque", C2DSize(3, 2), C2DSize(41, 29), false},
        {"enlarged, transparent", C2DSize(5, 4), C2DSize(37, 23), true},
        {"reduced, transparent", C2DSize(40, 30), C2DSize(9, 7), true},
        {"its own size", C2DSize(12, 8), C2DSize(12, 8), true},
    };
    const auto word = [](int x, int y) {
        // Alpha falls by 11 per step of (x + 2y) mod 20, from 255 to 46.
        const std::uint32_t alpha = std::uint32_t(255 - 11 * ((x + 2 * y) % 20));
        // Red and green are alpha scaled by at most 1, and blue is half of alpha, so no channel
        // exceeds alpha and the word is valid premultiplied.
        return alpha << 24 | (alpha * std::uint32_t(x % 7) / 6) << 16 | (alpha * std::uint32_t(y % 5) / 4) << 8 |
               alpha / 2;
    };
    // The fill colour (30, 160, 90) as an opaque word: 0x1E, 0xA0 and 0x5A.
    const std::uint32_t background = 0xFF1EA05Au;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ISharedImage> image =
            MakeImage(c.picture, [&](int x, int y) { return c.alpha ? word(x, y) : word(x, y) | 0xFF000000u; });
        const std::uint64_t pixels = std::uint64_t(c.drawer.width) * std::uint64_t(c.drawer.height);
        // The whole drawer, then a region starting at (2, 3), half as wide and four rows shorter.
        for (const C2DRectangle region : {C2DRectangle(0, 0, c.drawer.width, c.drawer.height),
                                          C2DRectangle(2, 3, c.drawer.width / 2, c.drawer.height - 4)}) {
            std::vector<std::uint32_t> drawn[2];
            for (const bool copy : {true, false}) {
                CImageGraphics drawer;
                drawer.SetAlphaImage(*image, nullptr, 128);
                drawer.SetDrawMode(CImageGraphics::kStretch);
                drawer.SetSize(c.drawer);
                // A limit equal to the drawer's pixel count keeps the copy; one pixel less puts
                // the drawer just past it.
                drawer.SetStretchCacheLimit(copy ? pixels : pixels - 1);
                // A surface 6 pixels larger with drawing shifted by (5, 1) leaves background all
                // round to show nothing spills.
                CSurfaceFixture fixture(c.drawer.width + 6, c.drawer.height + 6);
                fixture.surface->SetFillColor(CColor(30, 160, 90));
                fixture.surface->FillRectangle(C2DRectangle(0, 0, c.drawer.width + 6, c.drawer.height + 6));
                fixture.surface->Translate(C2DPoint(5, 1));
                const CSimple2DRegion clip(region);
                drawer.Draw(*fixture.surface, &clip);
                EXPECT_TRUE(drawer.HitTest(C2DPoint(0, 0)));
                for (int y = 0; y < c.drawer.height + 6; ++y)
                    for (int x = 0; x < c.drawer.width + 6; ++x)
                        drawn[copy ? 0 : 1].push_back(fixture.Word(x, y));
            }
            int same = 0, shown = 0;
            for (size_t i = 0; i < drawn[0].size(); ++i) {
                // No channel may differ by more than two levels between the drawings with and
                // without the copy.
                ASSERT_LE(ChannelDistance(drawn[0][i], drawn[1][i]), 2) << i << " " << region.x;
                same += drawn[0][i] == drawn[1][i] ? 1 : 0;
                shown += drawn[0][i] != background ? 1 : 0;
            }
            // Only the region is drawn, and nearly all of it alike.
            EXPECT_EQ(shown, region.width * region.height) << region.x;
            // More than nine tenths of all pixels must match exactly.
            EXPECT_GT(same, int(drawn[0].size()) * 9 / 10) << region.x;
        }
    }
}

TEST(ImageGraphics, AStretchCacheLimitLetsGoOfTheCopy)
{
    std::unique_ptr<ISharedImage> image = MakeImage(C2DSize(2, 2), [](int, int) { return 0xFFFF0000u; });
    CImageGraphics drawer;
    drawer.SetImage(*image, nullptr);
    drawer.SetDrawMode(CImageGraphics::kStretch);
    drawer.SetSize(C2DSize(100, 100));
    CSurfaceFixture fixture(100, 100), larger(100, 101);
    const int64_t before = TestSupport::GetAllocatedBytes();
    drawer.Draw(*fixture.surface, nullptr);
    // With the default limit, the first draw keeps a stretched copy of at least 100 × 100 × 4 =
    // 40000 bytes.
    EXPECT_GE(TestSupport::GetAllocatedBytes() - before, 100 * 100 * 4);
    // Grown past its limit, the drawer frees its copy and still draws the picture.
    drawer.SetStretchCacheLimit(100 * 100);
    drawer.SetSize(C2DSize(100, 101));
    drawer.Draw(*larger.surface, nullptr);
    // Net allocation under 4096 bytes shows the copy was freed.
    EXPECT_LT(TestSupport::GetAllocatedBytes() - before, 4096);
    EXPECT_EQ(larger.Word(0, 0), 0xFFFF0000u);
    EXPECT_EQ(larger.Word(99, 100), 0xFFFF0000u);
}

TEST(ImageConversion, AlphaBitmapsOfOpaqueAndTransparentImages)
{
    struct CCase
    {
        std::uint32_t word;
        unsigned char alpha;
    };
    // Opaque, fully transparent and half transparent words give alpha 255, 0 and 128.
    for (const CCase& c : {CCase{0xFF102030u, 255}, CCase{0x00000000u, 0}, CCase{0x80404040u, 128}}) {
        std::unique_ptr<ISharedImage> image = MakeImage(C2DSize(3, 2), [&](int, int) { return c.word; });
        std::unique_ptr<ISharedBitmap> alpha(ExtractAlphaBitmap(*image));
        ASSERT_EQ(alpha->GetBitsPerPixel(), 8);
        EXPECT_EQ(alpha->GetSize(), C2DSize(3, 2));
        // Rows of the 3-wide 8-bit bitmap start every 4 bytes, so index 4 + 2 reads pixel (2, 1).
        EXPECT_EQ(alpha->GetBits()[0], c.alpha) << std::hex << c.word;
        EXPECT_EQ(alpha->GetBits()[4 + 2], c.alpha) << std::hex << c.word;
    }
}

TEST(ImageConversion, CombineImageWithMaskTakesAlphaFromGrey)
{
    std::unique_ptr<ISharedImage> colour = MakeImage(C2DSize(2, 1), [](int, int) { return 0xFFC86432u; });
    // Grey 128 gives alpha 128.
    std::unique_ptr<ISharedImage> mask =
        MakeImage(C2DSize(1, 1), [](int, int) { return 0xFF808080u; });  // smaller: the rest is black
    std::unique_ptr<ISharedImage> combined(CombineImageWithMask(*colour, *mask));
    ASSERT_NE(combined->GetNativeImage(), nullptr);
    CSurfaceFixture fixture(2, 1);
    fixture.surface->DrawImage(*combined, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(2, 1));
    // 200, 100 and 50 scaled by 128/255 round down to 100, 50 and 25, that is 0x64, 0x32 and 0x19,
    // with alpha 0x80.
    EXPECT_EQ(fixture.Word(0, 0), 0x80643219u);  // 200, 100, 50 premultiplied by 128
    // Past the 1 × 1 mask, black gives alpha 0, so the pixel is all zero.
    EXPECT_EQ(fixture.Word(1, 0), 0u);
    // A point outside the 2 × 1 bitmap reads back as a default colour.
    EXPECT_EQ(GetBitmapPixel(fixture.bitmap, C2DPoint(5, 0)), CColor());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
