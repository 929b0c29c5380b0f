/*
 * Checks the software rasteriser behind the bitmap surfaces that CSurfaceFixture makes: integer
 * Bresenham lines and points, anti-aliased float points, lines and polylines, clipping,
 * translation and saved state. Each test draws through the surface, then reads the bitmap back
 * through the fixture's Touched set, Word and Colour, or through raw bytes, so the expectations
 * are exact pixel values. The polyline test fixes a whole-bitmap digest at every depth, and the
 * blend test checks the 32-bit per-channel formula directly on CDIB32BGRIterator.
 */
#include "Drawing/NativeContext.h"
#include "Graphics/BitmapSurface.h"
#include "support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using GraphicsTest::CSurfaceFixture;
using Pixels = std::set<std::pair<int, int>>;

// Each depth from the fixture must be a CBitmapSurface of that bit count, and both factories must
// turn a null context into null.
TEST(Rasteriser, FactoryChoosesTheSurfaceByDepth)
{
    for (int format : {8, 16, 32}) {
        CSurfaceFixture fixture(4, 4, format);
        EXPECT_NE(dynamic_cast<CBitmapSurface*>(fixture.surface.get()), nullptr) << format;
        EXPECT_EQ(fixture.surface->GetBitmap()->GetBitsPerPixel(), format);
    }
    EXPECT_EQ(CreateContextSurface(nullptr), nullptr);
    EXPECT_EQ(CreateBitmapContextSurface(nullptr), nullptr);
}

// A line from one end to the other, and the exact set of pixels it must light.
struct CBresenhamCase
{
    C2DPoint from, to;
    Pixels pixels;
};

// Every octant: rows and columns stepping up and down along either axis.
const CBresenhamCase kBresenhamCases[] = {
    {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {{4, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {{1, 0}, {2, 4}, {{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
    {{2, 0}, {1, 4}, {{2, 0}, {2, 1}, {2, 2}, {1, 3}, {1, 4}}},
    {{1, 4}, {2, 0}, {{1, 4}, {1, 3}, {2, 2}, {2, 1}, {2, 0}}},
    {{0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
    {{5, 4}, {0, 4}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}},
    {{2, 2}, {2, 2}, {{2, 2}}},
};

// Words hold alpha, then red, green and blue, so CColor(1, 2, 3) drawn opaque gives 0xFF010203 at
// the start point, which the pixel set alone would not show.
TEST(Rasteriser, BresenhamWritesBothEnds)
{
    for (const CBresenhamCase& c : kBresenhamCases) {
        CSurfaceFixture fixture(6, 5);
        fixture.surface->SetColor(CColor(1, 2, 3));
        fixture.surface->DrawLine(c.from, c.to);
        EXPECT_EQ(fixture.Touched(), c.pixels) << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y;
        EXPECT_EQ(fixture.Word(c.from.x, c.from.y), 0xFF010203u);
    }
}

// The 8-bit rows here are padded past their six pixels (8 bytes a row) and 16-bit pixels take two
// bytes: the line steps from row to row by the stride, whatever the pixel's size.
TEST(Rasteriser, BresenhamWritesTheSamePixelsAtEveryDepth)
{
    // Any pixel no longer black counts as lit, and the sets must equal those expected at 32 bits.
    for (int format : {8, 16}) {
        for (const CBresenhamCase& c : kBresenhamCases) {
            CSurfaceFixture fixture(6, 5, format);
            fixture.surface->SetColor(CColor(255, 255, 255));
            fixture.surface->DrawLine(c.from, c.to);
            Pixels lit;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x)
                    if (fixture.Colour(x, y) != CColor(0, 0, 0))
                        lit.insert({x, y});
            EXPECT_EQ(lit, c.pixels) << format << ": " << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y;
        }
    }
}

TEST(Rasteriser, LinesAreClippedToTheClipRectangle)
{
    CSurfaceFixture fixture(8, 4);
    // Rectangles are x, y, width, height: this clip covers columns 2 to 5, as the pixels lit below
    // show.
    fixture.surface->ClipToRectangle(C2DRectangle(2, 0, 4, 4));
    fixture.surface->DrawLine(C2DPoint(0, 0), C2DPoint(1, 3));  // left of the clip
    EXPECT_TRUE(fixture.Touched().empty());
    // A line running far past both sides keeps only its part inside the clip.
    fixture.surface->DrawLine(C2DPoint(-3, 1), C2DPoint(20, 1));
    EXPECT_EQ(fixture.Touched(), (Pixels{{2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    // Touched still counts the four pixels of the line above, because the rectangle at column 0
    // lies outside the clip and adds none.
    fixture.surface->DrawRectangle(C2DRectangle(0, 0, 0, 3));
    EXPECT_EQ(fixture.Touched().size(), 4u);
}

TEST(Rasteriser, IntegerPointsIncludeTheClipBordersFloatPointsNot)
{
    CSurfaceFixture fixture(6, 6);
    fixture.surface->ClipToRectangle(C2DRectangle(1, 1, 4, 4));  // columns and rows 1 to 4
    // (4, 2) on the clip's last column is drawn; (5, 2), just outside it, is not.
    fixture.surface->DrawPoint(C2DPoint(4, 2));
    fixture.surface->DrawPoint(C2DPoint(5, 2));
    EXPECT_EQ(fixture.Touched(), (Pixels{{4, 2}}));
    // Float points light only pixels strictly inside the clip border, here columns and rows 2 and
    // 3, so (4.0, 3.0) touches nothing.
    fixture.surface->DrawPointF(C2DFloatPoint(4.0f, 3.0f));
    EXPECT_EQ(fixture.Touched(), (Pixels{{4, 2}}));
    fixture.surface->DrawPointF(C2DFloatPoint(1.0f, 3.0f));  // only (2, 3), with weight 0, is inside
    EXPECT_EQ(fixture.Touched(), (Pixels{{4, 2}, {2, 3}}));
    // Weight 0 still makes the pixel opaque and leaves it black.
    EXPECT_EQ(fixture.Word(2, 3), 0xFF000000u);
}

TEST(Rasteriser, FloatPointsSpreadOverFourPixels)
{
    struct CCase
    {
        C2DFloatPoint at;
        std::uint32_t p23, p33, p24, p34;
    };
    // Weight 255 moves 0 to 254; weight 0 leaves the colour but makes the pixel opaque.
    const CCase cases[] = {{{2.0f, 3.0f}, 0xFFFEFEFE, 0xFF000000, 0xFF000000, 0xFF000000},
                           {{2.5f, 3.0f}, 0xFF7E7E7E, 0xFF7E7E7E, 0xFF000000, 0xFF000000}};
    // A point at x 2.5 gives weight 127 to each of two pixels, and 255 * 127 >> 8 is 126, that is
    // 0x7E. Every case touches all four pixels, even those of weight 0.
    for (const CCase& c : cases) {
        CSurfaceFixture fixture(6, 6);
        fixture.surface->SetColor(CColor(255, 255, 255));
        fixture.surface->DrawPointF(c.at);
        EXPECT_EQ(fixture.Word(2, 3), c.p23) << c.at.x;
        EXPECT_EQ(fixture.Word(3, 3), c.p33) << c.at.x;
        EXPECT_EQ(fixture.Word(2, 4), c.p24) << c.at.x;
        EXPECT_EQ(fixture.Word(3, 4), c.p34) << c.at.x;
        EXPECT_EQ(fixture.Touched().size(), 4u);
    }
}

TEST(Rasteriser, HorizontalAntiAliasedLine)
{
    CSurfaceFixture fixture(12, 8);
    fixture.surface->SetColor(CColor(255, 255, 255));
    // The inner columns must be fully white and each end half weighted; only row 4, columns 1 to
    // 9, is touched.
    fixture.surface->DrawLineF(C2DFloatPoint(1.0f, 4.0f), C2DFloatPoint(9.0f, 4.0f));
    for (int x = 2; x <= 8; ++x)
        EXPECT_EQ(fixture.Word(x, 4), 0xFFFFFFFFu) << x;
    EXPECT_EQ(fixture.Word(1, 4), 0xFF7E7E7Eu);
    EXPECT_EQ(fixture.Word(9, 4), 0xFF7E7E7Eu);
    EXPECT_EQ(fixture.Touched().size(), 9u);
}

TEST(Rasteriser, SlopedAntiAliasedLineStaysInsideTheBitmap)
{
    CSurfaceFixture fixture(8, 8);
    fixture.surface->SetColor(CColor(255, 255, 255));
    // The points run past each side of the 8 x 8 bitmap and back, so segment ends get clipped.
    const C2DFloatPoint points[] = {{-5.0f, 7.9f}, {3.3f, 7.2f}, {9.0f, 0.0f}, {7.0f, 7.0f}, {0.2f, 0.3f}};
    fixture.surface->DrawPolylineF(points, 5);  // the sanitizer checks every write
    EXPECT_FALSE(fixture.Touched().empty());
}

// Anti-aliased polylines keep their pixels to the bit at every depth, over a patterned background:
// curves of one-pixel steps as graphs draw them, steep and flat zigzags, lines leaving the bitmap,
// a clip and a translation. The digests are the pixels of the plain Wu drawing that any faster path
// must reproduce.
TEST(Rasteriser, AntiAliasedPolylinesKeepTheirPixels)
{
    // A linear congruential generator gives the same figures on every run; next scales its top 24
    // bits to [0, range).
    constexpr int kWidth = 96, kHeight = 60;
    std::uint32_t seed = 12345;
    const auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24) * range;
    };
    const auto draw = [&](IDrawSurface& surface) {
        std::vector<C2DFloatPoint> curve;
        float y = 30.0f;
        // Each step moves y by between -3 and 3 and clamps it to the bitmap's rows, 0 to 59.
        for (int x = 0; x < kWidth; ++x, y = std::clamp(y + next(6.0f) - 3.0f, 0.0f, float(kHeight - 1)))
            curve.push_back({float(x), y});
        surface.SetColor(CColor(79, 195, 247));
        surface.DrawPolylineF(curve.data(), int(curve.size()));
        std::vector<C2DFloatPoint> zigzag;
        for (int i = 0; i < 40; ++i)
            zigzag.push_back({next(float(kWidth - 1)), next(float(kHeight - 1))});
        surface.SetColor(CColor(250, 40, 120));
        surface.DrawPolylineF(zigzag.data(), int(zigzag.size()));
        const C2DFloatPoint flat[] = {{2.0f, 5.0f}, {90.0f, 5.0f}, {90.5f, 5.3f}, {3.25f, 7.75f}, {3.25f, 50.0f}};
        surface.SetColor(CColor(255, 255, 255));
        surface.DrawPolylineF(flat, 5);
        std::vector<C2DFloatPoint> outside;
        for (int i = 0; i < 12; ++i)
            outside.push_back({next(3.0f * kWidth) - float(kWidth), next(3.0f * kHeight) - float(kHeight)});
        surface.SetColor(CColor(10, 200, 30));
        surface.DrawPolylineF(outside.data(), int(outside.size()));
        // The clip and translation sit between SaveState and RestoreState, so only this second
        // copy of the curve is moved by (7, 3) and cut to the clip.
        surface.SaveState();
        surface.ClipToRectangle(C2DRectangle(20, 10, 40, 30));
        surface.Translate(C2DPoint(7, 3));
        surface.SetColor(CColor(200, 200, 0));
        surface.DrawPolylineF(curve.data(), int(curve.size()));
        surface.RestoreState();
    };
    const std::pair<int, std::uint64_t> depths[] = {{8, 0x99251c8b4ca5b3b1ull},
                                                    {16, 0x93ddf730bec254d0ull},
                                                    {24, 0xee95a9ab4f7932ddull},
                                                    {32, 0x8985271234d7990full}};
    for (const auto& [depth, expected] : depths) {
        // The seed restarts for each depth, so every depth draws the same points.
        seed = 12345;
        CSurfaceFixture fixture(kWidth, kHeight, depth);
        unsigned char* bits = fixture.bitmap.GetBits();
        // 96 pixels make rows of 96, 192, 288 or 384 bytes, all multiples of 4, so the rows are
        // taken as unpadded.
        const std::size_t bytes = std::size_t(kWidth) * std::size_t(depth / 8) * kHeight;
        // A patterned background makes each blend depend on the pixel beneath it.
        for (std::size_t i = 0; i < bytes; ++i)
            bits[i] = (unsigned char)((i * 37) >> 3);
        draw(*fixture.surface);
        // FNV-1a over every byte of the bitmap.
        std::uint64_t digest = 14695981039346656037ull;
        for (std::size_t i = 0; i < bytes; ++i)
            digest = (digest ^ bits[i]) * 1099511628211ull;
        // The digest is printed in hex, so a changed drawing shows its new value.
        EXPECT_EQ(digest, expected) << depth << " bits: 0x" << std::hex << digest;
    }
}

// A 32-bit blend moves every channel by (s - d) * w >> 8 (floored), whatever the other channels
// hold, for every weight a line gives and for those outside it.
TEST(Rasteriser, ThirtyTwoBitBlendsMoveEachChannelOnItsOwn)
{
    // Levels near 0, in the middle and near 255 exercise the rounding at each end.
    const int levels[] = {0, 1, 2, 63, 127, 128, 129, 200, 254, 255};
    // The right shift floors negative moves: d 255, s 0 and w 1 give 255 + (-255 >> 8) = 254.
    const auto channel = [](int d, int s, int w) { return d + (((s - d) * w) >> 8); };
    // Weights run past both ends of 0 to 255.
    for (int w = -3; w <= 259; ++w) {
        for (int dr : levels) {
            for (int sr : levels) {
                // Green and blue are derived from red in different ways, so a carry or borrow
                // between channels would change a neighbour and the word would differ.
                const int dg = 255 - dr, sg = (sr * 7) & 255, db = (dr * 13) & 255, sb = 255 - sr;
                // The destination's alpha is 0x12, and the blend must make it 0xFF.
                const std::uint32_t d =
                    0x12000000u | std::uint32_t(dr) << 16 | std::uint32_t(dg) << 8 | std::uint32_t(db);
                const std::uint32_t s =
                    CDIB32BGRIterator::Pack(CColor((unsigned char)sr, (unsigned char)sg, (unsigned char)sb));
                std::uint32_t pixel = d;
                CDIB32BGRIterator::Blend(reinterpret_cast<unsigned char*>(&pixel), 0, s, w);
                const std::uint32_t expected = 0xFF000000u | std::uint32_t(channel(dr, sr, w)) << 16 |
                                               std::uint32_t(channel(dg, sg, w)) << 8 |
                                               std::uint32_t(channel(db, sb, w));
                ASSERT_EQ(pixel, expected) << "w " << w << " d " << std::hex << d << " s " << s;
            }
        }
    }
}

TEST(Rasteriser, TranslationMovesSoftwareDrawing)
{
    CSurfaceFixture fixture(16, 8);
    // Point (0, 0) lands at (10, 5) after the translation.
    fixture.surface->Translate(C2DPoint(10, 5));
    EXPECT_EQ(fixture.surface->GetTranslation(), C2DPoint(10, 5));
    fixture.surface->DrawPoint(C2DPoint(0, 0));
    EXPECT_EQ(fixture.Touched(), (Pixels{{10, 5}}));
}

TEST(Rasteriser, ColourIsRestoredWithTheState)
{
    CSurfaceFixture fixture(4, 4);
    fixture.surface->SetColor(CColor(255, 0, 0));
    fixture.surface->SaveState();
    fixture.surface->SetColor(CColor(0, 0, 255));
    fixture.surface->RestoreState();
    fixture.surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 0));
    EXPECT_EQ(fixture.Word(3, 0), 0xFFFF0000u);
    // A RestoreState with nothing saved leaves the current colour.
    fixture.surface->RestoreState();  // unbalanced: the colour stays
    fixture.surface->DrawPoint(C2DPoint(0, 1));
    EXPECT_EQ(fixture.Word(0, 1), 0xFFFF0000u);
}

TEST(Rasteriser, NothingIsDrawnAfterDetachContext)
{
    CSurfaceFixture fixture(4, 4);
    auto* adapted = dynamic_cast<IAdaptedDrawSurface*>(fixture.surface.get());
    // The detached context is the test's to release, and drawing afterwards must not reach the
    // bitmap.
    CNativeContext* context = adapted->DetachContext();
    fixture.surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 3));
    fixture.surface->DrawPointF(C2DFloatPoint(1, 1));
    fixture.surface->FillRectangle(C2DRectangle(0, 0, 4, 4));
    EXPECT_TRUE(fixture.Touched().empty());
    ReleaseNativeObject(context);
}

TEST(Rasteriser, GreyAndX555Surfaces)
{
    CSurfaceFixture grey(4, 2, 8);
    grey.surface->SetColor(CColor(255, 0, 255));
    grey.surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 0));
    // Byte 3 is the line's end pixel in row 0.
    EXPECT_EQ(grey.bitmap.GetBits()[3], 127);
    grey.surface->DrawPointF(C2DFloatPoint(1.5f, 0.0f));  // on the clip's first row: untouched
    // With 4-byte rows, index 4 + 1 is column 1 of row 1.
    EXPECT_EQ(grey.bitmap.GetBits()[4 + 1], 0);

    CSurfaceFixture x555(4, 4, 16);
    x555.surface->SetColor(CColor(255, 255, 255));
    x555.surface->DrawPointF(C2DFloatPoint(1.5f, 1.0f));  // weight 127 of 31: 15
    // 31 * 127 >> 8 is 15, and 15 in five bits reads back as 15 << 3 = 120.
    EXPECT_EQ(x555.Colour(1, 1), CColor(120, 120, 120));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
