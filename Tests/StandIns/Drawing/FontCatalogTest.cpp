// Fonts made again from a kept match and a kept font file: they share the file's faces and the
// lines shaped from it, every kept line is what shaping gives at that size, and the caches stay
// bounded and forget what they are told to.
#include "Drawing/FontCatalog.h"
#include "Drawing/NativeFont.h"
#include "Drawing/ShapedText.h"
#include "Support/ScratchFont.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::Drawing {
namespace {
namespace ZEPHAL_UNITY_ID {

// The family every font in these tests asks for; the holders are checked before use, so a missing
// family stops the test.
constexpr const char* kFamily = "DejaVu Sans";

// Lets a unique_ptr give its font back through Release rather than delete.
class CReleaseFont
{
public:
    void operator()(CNativeFont* font) const { font->Release(); }
};
using CFontHolder = std::unique_ptr<CNativeFont, CReleaseFont>;

// Holds null when the font cannot be made.
CFontHolder MakeFont(double points)
{
    return CFontHolder(CNativeFont::Create(kFamily, points));
}

// Compares width, glyph count, and each glyph's index and position with exact equality, because a
// kept line must match fresh shaping exactly.
void ExpectSameLine(const CShapedText& kept, const CShapedText& fresh, const std::string& text)
{
    EXPECT_EQ(kept.width, fresh.width) << text;
    ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size()) << text;
    for (std::size_t i = 0; i < kept.glyphs.size(); ++i) {
        EXPECT_EQ(kept.glyphs[i].index, fresh.glyphs[i].index) << text << " glyph " << i;
        EXPECT_EQ(kept.glyphs[i].x, fresh.glyphs[i].x) << text << " glyph " << i;
        EXPECT_EQ(kept.glyphs[i].y, fresh.glyphs[i].y) << text << " glyph " << i;
    }
}

TEST(FontCatalog, FontsOfOneFileShareItsFacesAndItsLinesAtTheirSize)
{
    const CFontHolder first = MakeFont(12), second = MakeFont(12), larger = MakeFont(18);
    ASSERT_TRUE(first && second && larger);
    // All three fonts share one Cairo face whatever their size.
    EXPECT_EQ(first->GetCairoFace(), second->GetCairoFace());
    EXPECT_EQ(first->GetCairoFace(), larger->GetCairoFace());
    const auto line = first->Shape("-12 dB");
    // The same text at the same size returns the very same kept line; at 18 points it returns a
    // different, wider one.
    EXPECT_EQ(second->Shape("-12 dB"), line);
    EXPECT_NE(larger->Shape("-12 dB"), line);
    EXPECT_GT(larger->Shape("-12 dB")->width, line->width);
    EXPECT_EQ(first->GetAscent(), second->GetAscent());
    // Metrics scale with size: 18 / 12 gives 1.5 times the ascent.
    EXPECT_DOUBLE_EQ(larger->GetAscent(), first->GetAscent() * 1.5);
}

// Sizes alternate so that a line kept under the wrong size shows; the long text is never kept.
TEST(FontCatalog, KeptLinesAreWhatShapingGivesAtEachSize)
{
    // Two 9.75-point fonts sit around a 13-point one, so a line kept at one size and handed back
    // at another would show.
    const CFontHolder fonts[] = {MakeFont(9.75), MakeFont(13), MakeFont(9.75), MakeFont(26)};
    const std::string texts[] = {"",
                                 "Hello",
                                 "1 kHz",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e",
                                 "e\xCC\x81t\xC3\xA9",
                                 "AVA Wave",
                                 std::string(CShapedTextCache::kLongestText + 1, 'W')};
    // The second round reads back what the first round kept.
    for (int round = 0; round < 2; ++round)
        for (const CFontHolder& font : fonts) {
            ASSERT_TRUE(font);
            // Shape goes through the kept lines, while ShapeText shapes anew from the font's
            // shaper and serves as the reference.
            for (const std::string& text : texts)
                ExpectSameLine(*font->Shape(text.c_str()), *ShapeText(font->GetShaper(), text.c_str()), text);
        }
}

class ShapedTextCacheTest : public testing::Test
{
protected:
    // Fixture font at 12 points; Get passes 12 * 64 = 768 as the size for it.
    CFontHolder m_Font = MakeFont(12);
    // A fresh cache for each test, so its line count starts at zero.
    CShapedTextCache m_Cache;

    std::shared_ptr<const CShapedText> Get(const std::string& text)
    {
        return m_Cache.Get(m_Font->GetShaper(), 12 * 64, text.c_str());
    }
};

TEST_F(ShapedTextCacheTest, KeepsShortLinesUpToItsBound)
{
    ASSERT_TRUE(m_Font);
    const std::string longest(CShapedTextCache::kLongestText, 'x');
    // A text of exactly kLongestText bytes is kept, so the second Get returns the same object.
    EXPECT_EQ(Get(longest), Get(longest));
    const std::string longer = longest + "x";
    // One byte more is shaped every time: the two calls give distinct objects and the count stays
    // at 1.
    EXPECT_NE(Get(longer), Get(longer));
    EXPECT_EQ(m_Cache.GetLineCount(), 1u);

    // Twice kMaxLines distinct texts: each one is found again at once, yet the count never passes
    // kMaxLines, so older lines must be dropped.
    for (std::size_t i = 0; i < 2 * CShapedTextCache::kMaxLines; ++i) {
        const auto line = Get(std::to_string(i));
        EXPECT_EQ(Get(std::to_string(i)), line) << i;
        EXPECT_LE(m_Cache.GetLineCount(), CShapedTextCache::kMaxLines);
    }
}

TEST(FontCatalog, KeepsTheFilesOpenedLatelyAndNoFailure)
{
    TestSupport::CScratchFolder folder;
    std::vector<std::string> paths;
    // kMaxFiles + 1 copies of the test font, one more than the catalog keeps.
    for (std::size_t i = 0; i <= CFontCatalog::kMaxFiles; ++i)
        paths.push_back(
            TestSupport::WriteScratchFont(folder.GetPath(), std::to_string(i) + ".ttf", "Zephal Catalog 1"));
    ASSERT_FALSE(paths[0].empty()) << "the test font is missing: run scripts/setup";
    CFontCatalog& catalog = CFontCatalog::Get();
    std::vector<std::shared_ptr<CFontFile>> opened;
    for (std::size_t i = 0; i < CFontCatalog::kMaxFiles; ++i)
        opened.push_back(catalog.Open(paths[i], 0));
    ASSERT_NE(opened[0], nullptr);
    EXPECT_EQ(catalog.Open(paths[0], 0), opened[0]);  // now the latest
    // Opening the extra file pushes one out, while path 0, used just before, stays.
    EXPECT_NE(catalog.Open(paths[CFontCatalog::kMaxFiles], 0), nullptr);
    EXPECT_EQ(catalog.Open(paths[0], 0), opened[0]);
    EXPECT_NE(catalog.Open(paths[1], 0), opened[1]);  // the least recent went

    const std::string late = folder.Write("late.ttf", "not a font yet\n");
    // A failed open must not be kept: once the same path holds a font, it opens.
    EXPECT_EQ(catalog.Open(late, 0), nullptr);
    EXPECT_EQ(catalog.Open(paths[0], 7), nullptr);  // no such face in the file
    TestSupport::WriteScratchFont(folder.GetPath(), "late.ttf", "Zephal Catalog 1");
    EXPECT_NE(catalog.Open(late, 0), nullptr);
}

TEST(FontCatalog, ReleasedCachesLoadAgainAndFontsInUseKeepTheirs)
{
    const CFontHolder before = MakeFont(12);
    ASSERT_TRUE(before);
    // Width measured before the caches are released.
    const double width = before->Shape("Released")->width;
    ReleaseFontCaches();
    const CFontHolder after = MakeFont(12);
    ASSERT_TRUE(after);
    // A font made after the release gets a new Cairo face, while the older font keeps working and
    // both give the same width.
    EXPECT_NE(after->GetCairoFace(), before->GetCairoFace());
    EXPECT_EQ(after->Shape("Released")->width, width);
    EXPECT_EQ(before->Shape("Released")->width, width);
    EXPECT_STREQ(after->GetFamilyName(), before->GetFamilyName());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Drawing
