/*
 * Tests how a surface measures and draws text in a CFont: box sizes, rotation, alignment, option
 * flags, underline, colour state and the free function MeasureTextOnSurface. Each test draws on a
 * CSurfaceFixture and reads which pixels were written, and InkBox gives their bounding box. The
 * alignment test measures once on a separate surface and expects the ink to move by fractions of
 * the free space. The last test crosses fonts, texts and options to match measuring with no
 * surface against a fresh surface that holds the font.
 */
#include "Drawing/NativeFont.h"
#include "Graphics/BitmapSurface.h"
#include "Graphics/Font.h"
#include "support/FontFixture.h"
#include "support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GraphicsTest::CSurfaceFixture;

// The box of the pixels that are no longer zero; width 0 when none.
C2DRectangle InkBox(const CSurfaceFixture& fixture)
{
    // Start values that any touched pixel replaces; right stays -1 only when nothing was touched.
    // For example, pixels (3,4) and (5,6) give (3,4,3,3).
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (const auto& [x, y] : fixture.Touched()) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
    return right < 0 ? C2DRectangle() : C2DRectangle(left, top, right - left + 1, bottom - top + 1);
}

// Each test gets a font of height 16 in the test face, on top of the manager the base holds.
class TextTest : public GraphicsTest::CFontFixture
{
protected:
    CFont m_Font{Description(16)};
};

TEST_F(TextTest, MeasuresOneLineInTheFont)
{
    CSurfaceFixture fixture(4, 4);
    EXPECT_EQ(fixture.surface->GetTextSize("Hello"), C2DSize(0, 0));  // no font yet
    fixture.surface->SetFont(m_Font);
    const C2DSize hello = fixture.surface->GetTextSize("Hello");
    EXPECT_EQ(hello.height, 14);  // ceil(ascent 11.14 + descent 2.83) at 12 points
    EXPECT_GT(hello.width, 25);
    EXPECT_LT(hello.width, 40);
    // Empty text has no width yet keeps a full line's height.
    EXPECT_EQ(fixture.surface->GetTextSize("").width, 0);
    EXPECT_EQ(fixture.surface->GetTextSize("").height, 14);
    // The space between the words adds width, so two copies measure more than twice one.
    EXPECT_GT(fixture.surface->GetTextSize("Hello Hello").width, 2 * hello.width);
    // Null text measures (0, 0) even with a font set.
    EXPECT_EQ(fixture.surface->GetTextSize(nullptr), C2DSize(0, 0));
    EXPECT_EQ(fixture.surface->GetTextSize("bad \xC3("), C2DSize(0, 0));
    CTextOptions multiline;
    // Default-constructed options measure nothing here, even with a width of 500.
    EXPECT_EQ(fixture.surface->GetTextSizeWithOptions("Hello", multiline, 500), C2DSize(0, 0));
}

TEST_F(TextTest, EscapementRotatesTheMeasuredBox)
{
    CSurfaceFixture fixture(4, 4);
    fixture.surface->SetFont(m_Font);
    const C2DSize flat = fixture.surface->GetTextSize("Level");
    CFont turned(Description(16));
    turned.SetEscapement(90);
    fixture.surface->SetFont(turned);
    // An escapement of 90 swaps the measured width and height.
    EXPECT_EQ(fixture.surface->GetTextSize("Level"), C2DSize(flat.height, flat.width));
}

// Every alignment pair in a 100 x 40 rectangle: the ink moves by the free space (or half of it);
// vertical alignment 7 is centred like 1.
TEST_F(TextTest, DrawTextInRectAlignmentTable)
{
    CSurfaceFixture measure(4, 4);
    measure.surface->SetFont(m_Font);
    // The "Hg" box, measured on a separate surface, gives the free space: 100 minus its width
    // across and 40 minus its height down.
    const C2DSize text = measure.surface->GetTextSize("Hg");
    struct CCase
    {
        int vertical, horizontal;
        double dx, dy;  // expected offset from top-left alignment, in fractions of the free space
    };
    // On each axis, alignment 0 is start, 1 is centre and 2 is end, and horizontal 9, like
    // vertical 7, is taken as centre. With a free width of 80, horizontal 2 moves the ink 80
    // pixels right and horizontal 1 moves it 40.
    const CCase cases[] = {{0, 0, 0, 0}, {0, 1, 0.5, 0}, {0, 2, 1, 0},   {1, 0, 0, 0.5},  {1, 1, 0.5, 0.5},
                           {2, 2, 1, 1}, {2, 0, 0, 1},   {7, 0, 0, 0.5}, {7, 9, 0.5, 0.5}};
    // The first case is top-left and sets this origin, so it must stay first in the table.
    C2DRectangle origin;
    for (const CCase& c : cases) {
        CSurfaceFixture fixture(100, 40);
        fixture.surface->SetFont(m_Font);
        fixture.surface->SetColor(CColor(255, 255, 255));
        fixture.surface->DrawTextInRect("Hg", C2DRectangle(0, 0, 100, 40),
                                        CTextOptions{CTextOptions::kSingleLine, c.vertical, c.horizontal});
        const C2DRectangle ink = InkBox(fixture);
        // Stops the test when nothing was drawn, since an empty box would make the offsets
        // meaningless.
        ASSERT_GT(ink.width, 0);
        if (c.vertical == 0 && c.horizontal == 0)
            origin = ink;
        // A margin of 1.5 pixels absorbs the rounding of half the free space.
        EXPECT_NEAR(ink.x - origin.x, c.dx * (100 - text.width), 1.5) << c.vertical << "/" << c.horizontal;
        EXPECT_NEAR(ink.y - origin.y, c.dy * (40 - text.height), 1.5) << c.vertical << "/" << c.horizontal;
        // Alignment moves the ink without changing its width.
        EXPECT_EQ(ink.width, origin.width);
    }
}

TEST_F(TextTest, SingleLineBitClearDrawsAndFillsNothing)
{
    CSurfaceFixture fixture(40, 20);
    fixture.surface->SetFont(m_Font);
    fixture.surface->SetTransparentText(false);
    fixture.surface->SetFillColor(CColor(0, 0, 255));
    // Flags 0 draw no text and fill nothing, even though opaque text and a fill colour are set.
    fixture.surface->DrawTextInRect("Hg", C2DRectangle(0, 0, 40, 20), CTextOptions{0, 1, 1});
    EXPECT_TRUE(fixture.Touched().empty());
}

TEST_F(TextTest, NinetyDegreesDrawsUpwards)
{
    CFont turned(Description(16));
    turned.SetEscapement(90);
    CSurfaceFixture fixture(40, 100);
    fixture.surface->SetFont(turned);
    fixture.surface->SetColor(CColor(255, 255, 255));
    // Rotated by 90 and aligned 1, 1, the text comes out taller than wide and centred within 3
    // pixels of the rectangle's centre (20, 50).
    fixture.surface->DrawTextInRect("Level", C2DRectangle(0, 0, 40, 100), CTextOptions{1, 1, 1});
    const C2DRectangle ink = InkBox(fixture);
    EXPECT_GT(ink.height, ink.width);
    EXPECT_NEAR(ink.x + ink.width / 2.0, 20, 3);
    EXPECT_NEAR(ink.y + ink.height / 2.0, 50, 3);
}

TEST_F(TextTest, TransparentTextFlagFillsTheTextBox)
{
    CSurfaceFixture fixture(60, 30);
    fixture.surface->SetFont(m_Font);
    const C2DSize size = fixture.surface->GetTextSize("Hi");
    fixture.surface->SetTransparentText(false);
    fixture.surface->SetFillColor(CColor(0, 0, 255));
    fixture.surface->SetColor(CColor(255, 255, 255));
    fixture.surface->DrawText("Hi", C2DPoint(2, 3));
    // With opaque text, the written pixels form exactly the measured box placed at the draw point,
    // so the fill covers that box whole.
    EXPECT_EQ(InkBox(fixture), C2DRectangle(2, 3, size.width, size.height));
    EXPECT_EQ(fixture.Word(2, 3), 0xFF0000FFu);
}

TEST_F(TextTest, UnderlineIsDrawnBelowTheBaseline)
{
    CFont underlined(Description(16));
    underlined.SetUnderline(true);
    CSurfaceFixture plain(60, 30), lined(60, 30);
    plain.surface->SetFont(m_Font);
    lined.surface->SetFont(underlined);
    for (CSurfaceFixture* fixture : {&plain, &lined}) {
        fixture->surface->SetColor(CColor(255, 255, 255));
        // Spaces draw no glyphs, so only the underline can write pixels.
        fixture->surface->DrawText("   ", C2DPoint(0, 0));
    }
    EXPECT_TRUE(plain.Touched().empty());
    const C2DRectangle line = InkBox(lined);
    EXPECT_EQ(line.x, 0);
    // The line starts at the draw point and runs at least 10 pixels under three spaces.
    EXPECT_GE(line.width, 10);
    EXPECT_GE(line.y, 11);  // below the baseline at the ascent
    // It is at most 2 pixels thick.
    EXPECT_LE(line.height, 2);
}

TEST_F(TextTest, TextColourFollowsTheStateAndDepth)
{
    const CFont large(Description(48));  // stems wider than a pixel
    CSurfaceFixture fixture(40, 60);
    fixture.surface->SetFont(large);
    fixture.surface->SetColor(CColor(255, 0, 0));
    // The saved colour is red; RestoreState brings it back after blue was set, so the glyph is
    // drawn in red.
    fixture.surface->SaveState();
    fixture.surface->SetColor(CColor(0, 0, 255));
    fixture.surface->RestoreState();
    fixture.surface->DrawText("I", C2DPoint(2, 0));
    // One pixel holding exactly the red word is enough; not every touched pixel has to match.
    bool red = false;
    for (const auto& [x, y] : fixture.Touched())
        red = red || fixture.Word(x, y) == 0xFFFF0000u;
    EXPECT_TRUE(red);

    CSurfaceFixture grey(40, 60, 8);
    grey.surface->SetFont(large);
    grey.surface->SetColor(CColor(255, 255, 255));
    grey.surface->DrawText("I", C2DPoint(2, 0));
    int lit = 0;
    // Reads the bitmap's bits directly, one entry per pixel of the 40 x 60 area, and counts the
    // entries at 255 after drawing in white.
    for (int i = 0; i < 40 * 60; ++i)
        lit += grey.bitmap.GetBits()[i] == 255 ? 1 : 0;
    EXPECT_GT(lit, 5);
}

TEST_F(TextTest, MeasureTextOnSurface)
{
    CSurfaceFixture fixture(4, 4);
    fixture.surface->SetFont(m_Font);
    const CTextOptions options{CTextOptions::kSingleLine, 1, 1};
    const C2DSize expected = fixture.surface->GetTextSizeWithOptions("Value", options, 0);
    // With a null surface, MeasureTextOnSurface must give the fixture's own measurement.
    EXPECT_EQ(MeasureTextOnSurface("Value", options, 0, &m_Font, nullptr), expected);

    CSurfaceFixture other(4, 4);
    // Given a surface with no font, it sets the font on that surface and measures there.
    EXPECT_EQ(MeasureTextOnSurface("Value", options, 0, &m_Font, other.surface.get()), expected);
    EXPECT_EQ(other.surface->GetTextSize("Value"), expected);  // the font stays set
}

// Without a surface the text is measured in the font alone: exactly what a fresh surface holding
// the font gives, for every font, text and option that changes the answer.
TEST_F(TextTest, MeasuringWithoutASurfaceGivesWhatAFreshSurfaceGives)
{
    // The fonts vary by rotation, a 30 degree slant with weight 700 and italic, and underline.
    CFont turned(Description(16)), slanted(Description(20, 700, true)), underlined(Description(11));
    turned.SetEscapement(90);
    slanted.SetEscapement(30);
    underlined.SetUnderline(true);
    // An adopted platform font: a surface's copy makes its own (12.75 points) from the description.
    CFont adopted(CNativeFont::Create(GraphicsTest::kTestFace, 13.0));
    // The null font leaves the fresh surface without a font, so the no-font case is compared too.
    const IFont* fonts[] = {&m_Font, &turned, &slanted, &underlined, &adopted, nullptr};
    const char* texts[] = {"Value",
                           "",
                           nullptr,
                           "bad \xC3(",
                           "-120 dB",
                           "Gr\xC3\xBC\xC3\x9F"
                           "e"};
    // Two single-line alignments and one word-break set; the width passed is 0 throughout.
    const CTextOptions optionSets[] = {
        {CTextOptions::kSingleLine, 1, 1}, {CTextOptions::kSingleLine, 0, 2}, {CTextOptions::kWordBreak, 1, 1}};
    for (const IFont* font : fonts)
        for (const char* text : texts)
            for (const CTextOptions& options : optionSets) {
                // A fresh 2 x 2 surface for each of the 6 x 6 x 3 = 108 combinations, so no
                // earlier font or state carries over.
                CSurfaceFixture fresh(2, 2);
                if (font != nullptr)
                    fresh.surface->SetFont(*font);
                // The failure message names the text, or "(null)", and the flags, so a failing
                // combination can be found.
                EXPECT_EQ(MeasureTextOnSurface(text, options, 0, font, nullptr),
                          fresh.surface->GetTextSizeWithOptions(text, options, 0))
                    << (text != nullptr ? text : "(null)") << " flags " << options.flags;
            }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
