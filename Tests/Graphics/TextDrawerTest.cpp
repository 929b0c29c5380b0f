/*
 * Tests CTextDrawer, which shows the text held in a Core::TValue and resizes as that value
 * changes. A fixture holds the font manager, builds a drawer over "Gain" for each test and counts
 * its redraw notifications. The tests compare the drawer's size with what a surface measures for
 * the same text, options and font. They also check which setters notify and count the pixels drawn
 * transparent and opaque.
 */
#include "Graphics/TextDrawer.h"
#include "Core/Value.h"
#include "Drawing/NativeFont.h"
#include "Graphics/BitmapSurface.h"
#include "Support/EventRecorders.h"
#include "support/FontFixture.h"
#include "support/SurfaceFixture.h"

#include <gtest/gtest.h>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Core::C2DSize;

using CRedrawCounter = TestSupport::TArgChangeCounter<const Core::C2DRectangle&>;

class TextDrawerTest : public GraphicsTest::CFontFixture
{
protected:
    void SetUp() override
    {
        // The base runs first, so the font manager is held before the drawer is made.
        CFontFixture::SetUp();
        m_Drawer = std::make_unique<CTextDrawer>(m_Text);
        m_Drawer->GetRedrawEvent().AddListener(&m_Redraws);
    }

    // Measures with no surface, in the drawer's current options and font, so the result follows
    // any later SetFont or SetTextOptions.
    C2DSize Measured(const char* text)
    {
        return MeasureTextOnSurface(text, m_Drawer->GetTextOptions(), 0, m_Drawer->GetFont(), nullptr);
    }

    // Declared before m_Drawer, so the text the drawer reads outlives the drawer when the fixture
    // is torn down.
    Core::TValue<const char*> m_Text{"Gain"};
    std::unique_ptr<CTextDrawer> m_Drawer;
    CRedrawCounter m_Redraws;
};

TEST_F(TextDrawerTest, StartsWithTheDefaultsAndTheMeasuredSize)
{
    const CTextOptions options = m_Drawer->GetTextOptions();
    EXPECT_EQ(options.flags, CTextOptions::kSingleLine);
    EXPECT_EQ(options.verticalAlignment, 1);
    EXPECT_EQ(options.horizontalAlignment, 1);
    EXPECT_STREQ(m_Drawer->GetFont()->GetFaceName(), GraphicsTest::kTestFace);
    EXPECT_EQ(m_Drawer->GetSize(), Measured("Gain"));
    EXPECT_GT(m_Drawer->GetSize().width, 0);
    EXPECT_FALSE(m_Drawer->IsTransparent());
    // Hit tests succeed outside the measured box too, here at (-5, 1000).
    EXPECT_TRUE(m_Drawer->HitTest(Core::C2DPoint(-5, 1000)));
}

TEST_F(TextDrawerTest, AutoSizeRules)
{
    const C2DSize before = m_Drawer->GetSize();
    m_Text.Set("Gain and more");
    EXPECT_EQ(m_Drawer->GetSize(), Measured("Gain and more"));
    EXPECT_EQ(m_Redraws.GetCount(), 1);  // fired before the resize, with the size it had
    EXPECT_EQ(m_Redraws.GetLast(), C2DRectangle(0, 0, before.width, before.height));

    // The width stays automatic while the height is fixed: after the resize to (10, 40), "G"
    // resets only the width and 40 stays.
    m_Drawer->SetAutoSize(true, false);
    m_Drawer->SetSize(C2DSize(10, 40));
    m_Text.Set("G");
    EXPECT_EQ(m_Drawer->GetSize(), C2DSize(Measured("G").width, 40));

    // With auto size off, a text change keeps the size that was set by hand.
    m_Drawer->SetAutoSize(false);
    m_Drawer->SetSize(C2DSize(33, 44));
    m_Text.Set("Gain");
    EXPECT_EQ(m_Drawer->GetSize(), C2DSize(33, 44));

    m_Drawer->SetAutoSize(true);
    m_Drawer->SetTextOptions(CTextOptions{0, 1, 1});  // not single-line: measures nothing
    // Auto size is on, yet these options yield (0, 0).
    EXPECT_EQ(m_Drawer->GetSize(), C2DSize(0, 0));
}

// The drawer measures without a surface: its size is what a fresh surface holding the font gives,
// whatever kind of font it was given.
TEST_F(TextDrawerTest, MeasuresWhatAFreshSurfaceHoldingItsFontMeasures)
{
    // Four kinds of font: one built from a description, one adopted from a platform font, one
    // rotated by escapement and one shared through the manager.
    CFont described(Description(15, 700)), adopted(CNativeFont::Create(GraphicsTest::kTestFace, 13.0));
    CFont turned(Description(16));
    turned.SetEscapement(90);
    CSharedFont shared(Manager(), Description(19, 400, true));
    const IFont* fonts[] = {&described, &adopted, &turned, &shared};
    m_Text.Set("Average Spectrum(Max) -120 dB");
    for (const IFont* font : fonts) {
        m_Drawer->SetFont(*font);
        // A new surface for each font, so no font from an earlier round affects the measurement.
        GraphicsTest::CSurfaceFixture fresh(2, 2);
        fresh.surface->SetFont(*font);
        EXPECT_EQ(m_Drawer->GetSize(),
                  fresh.surface->GetTextSizeWithOptions(m_Text.Get(), m_Drawer->GetTextOptions(), 0))
            << font->GetHeight();
    }
}

TEST_F(TextDrawerTest, RedrawsOnlyOnChangeExceptOptionsAndFont)
{
    m_Drawer->SetTextColor(CColor());
    m_Drawer->SetBackgroundColor(CColor());
    m_Drawer->SetTransparent(false);
    // Setting values equal to the current ones notifies nothing.
    EXPECT_EQ(m_Redraws.GetCount(), 0);
    m_Drawer->SetTextColor(CColor(1, 1, 1));
    m_Drawer->SetTransparent(true);
    // Each real change notifies once.
    EXPECT_EQ(m_Redraws.GetCount(), 2);
    m_Drawer->SetTextOptions(m_Drawer->GetTextOptions());
    m_Drawer->SetFont(*m_Drawer->GetFont());  // its own font: safe
    // Options and font notify on every set, even when unchanged: two more, four in all.
    EXPECT_EQ(m_Redraws.GetCount(), 4);
    EXPECT_EQ(m_Drawer->GetTextColor(), CColor(1, 1, 1));
}

TEST_F(TextDrawerTest, TransparentDrawerTouchesOnlyGlyphs)
{
    m_Drawer->SetTransparent(true);
    m_Drawer->SetTextColor(CColor(255, 255, 255));
    GraphicsTest::CSurfaceFixture fixture(m_Drawer->GetSize().width, m_Drawer->GetSize().height);
    m_Drawer->Draw(*fixture.surface, nullptr);
    // The transparent drawer writes only glyph pixels: more than none but fewer than width times
    // height.
    const std::size_t glyphs = fixture.Touched().size();
    EXPECT_GT(glyphs, 0u);
    EXPECT_LT(glyphs, std::size_t(m_Drawer->GetSize().width * m_Drawer->GetSize().height));

    m_Drawer->SetTransparent(false);
    m_Drawer->SetBackgroundColor(CColor(0, 0, 255));
    GraphicsTest::CSurfaceFixture filled(m_Drawer->GetSize().width, m_Drawer->GetSize().height);
    m_Drawer->Draw(*filled.surface, nullptr);
    // Opaque, it writes every pixel of its box, (0,0) included.
    EXPECT_EQ(filled.Touched().size(), std::size_t(m_Drawer->GetSize().width * m_Drawer->GetSize().height));
    EXPECT_EQ(filled.Word(0, 0), 0xFF0000FFu);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
