/*
 * Checks the draw surface over bitmaps and over cairo window surfaces: images drawn upright, in
 * parts, stretched and with alpha, fills through grey and X555 pixels, clip and translation
 * bookkeeping, outlines and strokes. Most tests draw into a fixture's bitmap and read single
 * pixels or words back, while the window cases read the cairo surface's rows directly.
 */
#include "Drawing/NativeContext.h"
#include "Graphics/BitmapSurface.h"
#include "Graphics/Image.h"
#include "Graphics/PixelAccess.h"
#include "support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GraphicsTest::CSurfaceFixture;

const CColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

// A 2 x 2 image: red, green on the top row; blue, white below.
std::unique_ptr<IImage> MakeQuadImage()
{
    CDIBBitmap bitmap(C2DSize(2, 2), 32);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    access->SetPixel(C2DPoint(0, 0), kRed);
    access->SetPixel(C2DPoint(1, 0), kGreen);
    access->SetPixel(C2DPoint(0, 1), kBlue);
    access->SetPixel(C2DPoint(1, 1), kWhite);
    // The image is returned after the local bitmap is destroyed, relying on the image holding its
    // own reference to the pixels.
    return std::unique_ptr<IImage>(bitmap.CreateImage());
}

TEST(DrawSurface, ImagesAreDrawnUpright)
{
    std::unique_ptr<IImage> image = MakeQuadImage();
    CSurfaceFixture fixture(5, 5);
    // The whole image lands with its top-left at (1, 2), red above blue, and no other pixel of the
    // 5 x 5 surface is touched.
    fixture.surface->DrawImage(*image, C2DPoint(0, 0), C2DPoint(1, 2), C2DSize(2, 2));
    EXPECT_EQ(fixture.Colour(1, 2), kRed);
    EXPECT_EQ(fixture.Colour(2, 2), kGreen);
    EXPECT_EQ(fixture.Colour(1, 3), kBlue);
    EXPECT_EQ(fixture.Colour(2, 3), kWhite);
    EXPECT_EQ(fixture.Touched().size(), 4u);
}

TEST(DrawSurface, ImagePartsAndStretches)
{
    std::unique_ptr<IImage> image = MakeQuadImage();
    CSurfaceFixture part(4, 4);
    // Source column x = 1, two rows high, gives green over white.
    part.surface->DrawImage(*image, C2DPoint(1, 0), C2DPoint(0, 0), C2DSize(1, 2));
    EXPECT_EQ(part.Colour(0, 0), kGreen);
    EXPECT_EQ(part.Colour(0, 1), kWhite);
    EXPECT_EQ(part.Touched().size(), 2u);

    CSurfaceFixture stretched(8, 8);
    stretched.surface->DrawImageStretched(*image, C2DRectangle(0, 0, 2, 2), C2DRectangle(0, 0, 8, 8));
    EXPECT_EQ(stretched.Colour(0, 0), kRed);
    EXPECT_EQ(stretched.Colour(7, 0), kGreen);
    EXPECT_EQ(stretched.Colour(0, 7), kBlue);
    EXPECT_EQ(stretched.Colour(7, 7), kWhite);

    // A source reaching beyond the image: its inside part is spread over the whole destination.
    CSurfaceFixture beyond(4, 4);
    // From (1, 1) only the white pixel lies inside the 2 x 2 image, so the whole 4 x 4 destination
    // turns white.
    beyond.surface->DrawImage(*image, C2DPoint(1, 1), C2DPoint(0, 0), C2DSize(4, 4));
    EXPECT_EQ(beyond.Colour(0, 0), kWhite);
    EXPECT_EQ(beyond.Colour(3, 3), kWhite);
}

// A 6 x 5 image of distinct translucent premultiplied words (alpha 0x90 + x, colours below it).
std::unique_ptr<IImage> MakeWordsImage(CDIBBitmap& bitmap)
{
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Colour peaks at 0x45, below every alpha, so each word is a valid premultiplied
            // pixel; at x = 2, y = 1 the word is 0x92120012, its middle channel always zero.
            const std::uint32_t alpha = 0x90u + std::uint32_t(x), colour = 0x10u * std::uint32_t(y) + std::uint32_t(x);
            reinterpret_cast<std::uint32_t*>(bitmap.GetBits())[y * 6 + x] = alpha << 24 | colour << 16 | colour;
        }
    return std::unique_ptr<IImage>(bitmap.CreateImage());
}

// A part drawn pixel for pixel onto a clear bitmap, moved and clipped: each pixel of the clipped
// destination holds the image's pixel at the same place in the part, every other pixel is clear.
TEST(DrawSurface, ImagePartsCopiedPixelForPixel)
{
    CDIBBitmap source(C2DSize(6, 5), 32);
    const std::unique_ptr<IImage> image = MakeWordsImage(source);
    const auto sourceWord = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(source.GetBits())[y * 6 + x];
    };
    struct CCase
    {
        C2DRectangle part;
        C2DPoint at, offset;
        C2DRectangle clip;  // in the bitmap's pixels
    };
    const C2DRectangle all(0, 0, 8, 8);
    const CCase cases[] = {
        {C2DRectangle(1, 1, 3, 2), C2DPoint(2, 3), C2DPoint(0, 0), all},
        {C2DRectangle(3, 2, 3, 3), C2DPoint(0, 0), C2DPoint(0, 0), all},  // touching the right and bottom edges
        {C2DRectangle(0, 0, 6, 5), C2DPoint(1, 1), C2DPoint(0, 0), all},  // the whole image
        {C2DRectangle(2, 0, 2, 5), C2DPoint(0, 0), C2DPoint(3, 1), all},  // a narrower column, moved
        {C2DRectangle(0, 1, 5, 4), C2DPoint(1, 1), C2DPoint(1, 0), C2DRectangle(3, 2, 2, 2)},  // clipped
        {C2DRectangle(0, 0, 4, 4), C2DPoint(-2, -1), C2DPoint(0, 0), all},                     // partly off the bitmap
        {C2DRectangle(1, 1, 2, 2), C2DPoint(0, 0), C2DPoint(0, 0), C2DRectangle(5, 5, 2, 2)},  // clipped away
    };
    for (const CCase& c : cases) {
        CSurfaceFixture fixture(8, 8);
        // The clip is set before the translation, so it stays in the bitmap's pixels and is never
        // moved by the offset.
        fixture.surface->ClipToRectangle(c.clip);
        fixture.surface->Translate(c.offset);
        fixture.surface->DrawImage(*image, C2DPoint(c.part.x, c.part.y), c.at, C2DSize(c.part.width, c.part.height));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // A destination pixel maps back into the part by removing offset and position: in
                // the clipped case pixel (3, 2) gives dx = 3 - 1 - 1 = 1, dy = 2 - 0 - 1 = 1, so
                // it must hold the source word at (1, 2).
                const int dx = x - c.offset.x - c.at.x, dy = y - c.offset.y - c.at.y;
                const bool inside = dx >= 0 && dy >= 0 && dx < c.part.width && dy < c.part.height && x >= c.clip.x &&
                                    y >= c.clip.y && x < c.clip.x + c.clip.width && y < c.clip.y + c.clip.height;
                const std::uint32_t expected = inside ? sourceWord(c.part.x + dx, c.part.y + dy) : 0u;
                ASSERT_EQ(fixture.Word(x, y), expected) << c.part.x << "," << c.part.y << " at " << x << "," << y;
            }
    }

    // Over a clear window surface (the other kind of surface) the part lands as its space says.
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    {
        // The scope ends the surface before the window's pixels are flushed and read.
        CDrawSurface plain(CNativeContext::CreateOverSurface(window, 8));
        plain.DrawImage(*image, C2DPoint(2, 1), C2DPoint(3, 4), C2DSize(3, 2));
    }
    cairo_surface_flush(window);
    const auto windowWord = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(window) +
                                                      y * cairo_image_surface_get_stride(window))[x];
    };
    // The window's space is y-up (rows 2 and 3 hold y 4 to 6), where an image's rows go upwards.
    EXPECT_EQ(windowWord(3, 3), sourceWord(2, 1));
    // Rows count from the top of the 8-high window, so row 3 is y = 4, holding the part's first
    // row, and row 2 is y = 5, holding its second (x = 5 is part column 2, source (4, 2)); (2, 3)
    // left of the part and row 4 below it stay clear.
    EXPECT_EQ(windowWord(5, 2), sourceWord(4, 2));
    EXPECT_EQ(windowWord(2, 3), 0u);
    EXPECT_EQ(windowWord(3, 4), 0u);
    cairo_surface_destroy(window);
}

TEST(DrawSurface, BitmapsAndAlphaDraws)
{
    CDIBBitmap source(C2DSize(2, 1), 32);
    std::unique_ptr<IRGBPixelAccess>(source.CreatePixelAccess())->SetPixel(C2DPoint(1, 0), kWhite);
    CSurfaceFixture fixture(4, 4);
    // The zeroed source's left pixel and white right pixel are drawn from (2, 3), so (3, 3) turns
    // opaque white.
    fixture.surface->DrawBitmap(source, C2DPoint(0, 0), C2DPoint(2, 3), C2DSize(2, 1));
    EXPECT_EQ(fixture.Word(3, 3), 0xFFFFFFFFu);
    // The white pixel stretched to 2 x 2 covers (1, 1).
    fixture.surface->DrawBitmapStretched(source, C2DRectangle(1, 0, 1, 1), C2DRectangle(0, 0, 2, 2));
    EXPECT_EQ(fixture.Word(1, 1), 0xFFFFFFFFu);
    fixture.surface->SetFillColor(CColor(0, 0, 0));
    fixture.surface->FillRectangle(C2DRectangle(0, 0, 4, 4));
    // White at alpha 128 over opaque black gives about half red; the pixel beside the 1 x 1
    // destination stays opaque black.
    fixture.surface->DrawBitmapAlpha(source, C2DPoint(1, 0), C2DPoint(0, 0), C2DSize(1, 1), 128);
    const CColor half = fixture.Colour(0, 0);
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_EQ(fixture.Word(1, 0), 0xFF000000u);
}

TEST(DrawSurface, FillsGoThroughGreyAndX555Pixels)
{
    // Width 5 at 8 bits gives rows of 8 bytes; only bytes 1 and 2 of the first row are filled,
    // with the grey 127 the pixel accessor also gives for this colour.
    CSurfaceFixture grey(5, 2, 8);
    grey.surface->SetFillColor(CColor(255, 0, 255));
    grey.surface->FillRectangle(C2DRectangle(1, 0, 2, 1));
    EXPECT_EQ(grey.bitmap.GetBits()[0], 0);
    EXPECT_EQ(grey.bitmap.GetBits()[1], 127);
    EXPECT_EQ(grey.bitmap.GetBits()[8 + 1], 0);  // second row, stride 8

    CSurfaceFixture x555(3, 3, 16);
    x555.surface->SetFillColor(CColor(200, 100, 7));
    x555.surface->FillRectangle(C2DRectangle(0, 0, 3, 3));
    // The fill quantizes as the 16-bit pixel accessor does: 200, 100, 7 become 200, 96, 0.
    EXPECT_EQ(x555.Colour(2, 2), CColor(200, 96, 0));
}

TEST(DrawSurface, TranslationAndClipConversions)
{
    CSurfaceFixture fixture(10, 10);
    fixture.surface->ClipToRectangle(C2DRectangle(2, 3, 4, 5));
    EXPECT_EQ(fixture.surface->GetClipRectangle(), C2DRectangle(2, 3, 4, 5));
    fixture.surface->Translate(C2DPoint(1, 2));
    // The clip is reported in the translated space: (2, 3) minus the offset (1, 2) gives (1, 1).
    EXPECT_EQ(fixture.surface->GetClipRectangle(), C2DRectangle(1, 1, 4, 5));
    EXPECT_EQ(fixture.surface->GetTranslation(), C2DPoint(1, 2));
    // Clipping intersects with the current clip, so a larger rectangle changes nothing.
    fixture.surface->ClipToRectangle(C2DRectangle(-50, -50, 500, 500));  // the clip stays in the bitmap
    fixture.surface->SaveState();
    fixture.surface->Translate(C2DPoint(-20, 0));
    // Translating by -20 moves the reported clip 20 to the right; RestoreState then brings back
    // the saved translation.
    EXPECT_EQ(fixture.surface->GetClipRectangle(), C2DRectangle(21, 1, 4, 5));
    fixture.surface->RestoreState();
    EXPECT_EQ(fixture.surface->GetTranslation(), C2DPoint(1, 2));

    // A plain surface reports the negated translation of the context's transform.
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    CDrawSurface plain(CNativeContext::CreateOverSurface(window, 20));
    cairo_surface_destroy(window);
    plain.Translate(C2DPoint(3, 4));
    EXPECT_EQ(plain.GetTranslation(), C2DPoint(-3, -4));
    EXPECT_EQ(plain.GetBitmap(), nullptr);
    // The clip is the whole 20 x 20 window in the translated space, and a window surface has no
    // bitmap view.
    EXPECT_EQ(plain.GetClipRectangle(), C2DRectangle(-3, -4, 20, 20));
}

TEST(DrawSurface, BitmapViewOfThePlainSurface)
{
    CNativeContext* context = CreateFlippedBitmapContext(C2DSize(3, 2), 32);
    CDrawSurface* plain = new CDrawSurface(context);
    // A flipped bitmap context, unlike a window surface, gives a bitmap view, the same object on
    // each call.
    IBitmap* view = plain->GetBitmap();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSize(), C2DSize(3, 2));
    EXPECT_EQ(view->GetBitsPerPixel(), 32);
    EXPECT_EQ(plain->GetBitmap(), view);
    unsigned char* pixels = GetBitmapContextData(context);
    delete plain;  // releases the context, never the pixels
    delete[] pixels;
}

TEST(DrawSurface, RectanglesAndPolylines)
{
    CSurfaceFixture fixture(6, 6);
    fixture.surface->SetPenStyle(3);
    // A zero-width rectangle and a one-point polyline draw nothing.
    fixture.surface->DrawRectangle(C2DRectangle(1, 1, 0, 4));
    const C2DPoint one[] = {{0, 0}};
    fixture.surface->DrawPolyline(one, 1);
    EXPECT_TRUE(fixture.Touched().empty());
    fixture.surface->DrawRectangle(C2DRectangle(1, 1, 1, 3));
    EXPECT_EQ(fixture.Touched().size(), 3u);
    // The 6 x 6 outline adds its 6 * 4 - 4 = 20 border pixels to the 3 of the earlier column,
    // which lies off the border, giving 23.
    fixture.surface->DrawRectangle(C2DRectangle(0, 0, 6, 6));
    EXPECT_EQ(fixture.Touched().size(), 23u);
}

TEST(DrawSurface, PlatformStrokesOnAPlainSurface)
{
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 4);
    CNativeContext* context = CNativeContext::CreateOverSurface(window, 4);
    // Translating by the height and scaling y by -1 maps a user y to 4 - y, which puts the line at
    // y = 2 in row 2 of the data.
    context->Translate(0, 4);
    context->Scale(1, -1);
    CDrawSurface plain(context);
    plain.SetColor(kWhite);
    plain.DrawLine(C2DPoint(1, 2), C2DPoint(4, 2));
    cairo_surface_flush(window);
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(window) +
                                                             2 * cairo_image_surface_get_stride(window));
    // Pixels before the line's start and after its end stay clear.
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[2], 0xFFFFFFFFu);
    EXPECT_EQ(row[4] >> 24, 0x80u);  // the segment ends at the centre of its last pixel
    EXPECT_EQ(row[5], 0u);
    cairo_surface_destroy(window);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
