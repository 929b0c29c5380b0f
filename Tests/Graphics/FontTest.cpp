#include "Graphics/Font.h"
#include "Drawing/NativeFont.h"
#include "Graphics/SharedFont.h"
#include "Support/EventRecorders.h"
#include "Support/ScratchFont.h"
#include "Support/TestFiles.h"
#include "support/FontFixture.h"
#include "support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Graphics {
namespace {

using GraphicsTest::kTestFace;

using CCounter = TestSupport::CChangeCounter;

class FontTest : public GraphicsTest::CFontFixture
{
};

TEST_F(FontTest, PixelsToPointsAndBack)
{
    CFont font(Description(16));
    CNativeFont* native = font.GetNativeFont();
    ASSERT_NE(native, nullptr);
    EXPECT_FLOAT_EQ(float(native->GetSize()), 12.0f);
    EXPECT_STREQ(native->GetFamilyName(), kTestFace);

    struct CCase
    {
        double points;
        int height;
    };
    for (const CCase& c : {CCase{12.0, 16}, CCase{13.5, 18}, CCase{9.0, 12}}) {
        CFont read(CNativeFont::Create(kTestFace, c.points));
        EXPECT_EQ(read.GetHeight(), c.height) << c.points;
        EXPECT_STREQ(read.GetFaceName(), kTestFace);
        EXPECT_EQ(read.GetQuality(), 2);
        EXPECT_EQ(read.GetWidth(), 0);
        EXPECT_EQ(read.GetEscapement(), 0.0f);
        EXPECT_FALSE(read.GetUnderline());
    }
}

TEST_F(FontTest, OnlyWeight700IsBold)
{
    struct CCase
    {
        int weight;
        bool italic;
        int traits;
    };
    const CCase cases[] = {{699, false, 0},
                           {700, false, CNativeFont::kBoldTrait},
                           {701, false, 0},
                           {400, true, CNativeFont::kItalicTrait},
                           {700, true, CNativeFont::kBoldTrait | CNativeFont::kItalicTrait}};
    for (const CCase& c : cases) {
        CFont font(Description(16, c.weight, c.italic));
        ASSERT_NE(font.GetNativeFont(), nullptr);
        EXPECT_EQ(font.GetNativeFont()->GetTraits(), c.traits) << c.weight;
        CFont read(CreateNativeFont(font));
        EXPECT_EQ(read.GetWeight(), c.traits & CNativeFont::kBoldTrait ? 700 : 400);
        EXPECT_EQ(read.GetItalic(), c.italic);
    }
}

TEST_F(FontTest, SettersFireOnlyOnChangeAndKeepTheFont)
{
    CFont font(Description(16));
    CCounter changes;
    font.GetChangedEvent().AddListener(&changes);
    CNativeFont* native = font.GetNativeFont();
    font.SetHeight(16);
    font.SetFaceName(kTestFace);
    font.SetEscapement(0);
    EXPECT_EQ(changes.GetCount(), 0);
    EXPECT_EQ(font.GetNativeFont(), native);
    font.SetHeight(20);
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_FLOAT_EQ(float(font.GetNativeFont()->GetSize()), 15.0f);
    font.GetChangedEvent().RemoveListener(&changes);
}

// A font whose copies report every platform font that a user asks them for.
class CReportingFont : public CFont
{
public:
    CReportingFont(const IFontDescription& description, std::vector<CNativeFont*>& asked)
        : CFont(description), m_Asked(asked)
    {
    }
    IFont* Clone() const override { return new CReportingFont(*this); }
    CNativeFont* GetNativeFont() const override
    {
        CNativeFont* font = CFont::GetNativeFont();
        m_Asked.push_back(font);
        return font;
    }
    using CFont::GetNativeFont;

private:
    std::vector<CNativeFont*>& m_Asked;
};

// A platform font is loaded once per font and shared by its copies, whether made by Clone or by
// a draw surface's SetFont: a reload would make another platform font while the first lives.
TEST_F(FontTest, CopiesShareTheLoadedPlatformFont)
{
    std::vector<CNativeFont*> asked;
    auto font = std::make_unique<CReportingFont>(Description(16), asked);
    font->SetUnderline(true);
    CNativeFont* native = font->GetNativeFont();
    ASSERT_NE(native, nullptr);
    std::unique_ptr<IFont> clone(font->Clone());
    EXPECT_EQ(clone->GetNativeFont(), native);
    EXPECT_TRUE(clone->GetUnderline());
    GraphicsTest::CSurfaceFixture fixture(4, 4);
    for (int i = 0; i < 3; ++i) {
        fixture.surface->SetFont(*clone);
        EXPECT_EQ(fixture.surface->GetTextSize("Hello").height, 14);
    }
    EXPECT_EQ(std::count(asked.begin(), asked.end(), native), std::ptrdiff_t(asked.size()));

    // The original may go first; a copy whose description changes takes a font of its own and
    // leaves the others'.
    font.reset();
    EXPECT_FLOAT_EQ(float(clone->GetNativeFont()->GetSize()), 12.0f);
    clone->SetHeight(20);
    EXPECT_FLOAT_EQ(float(clone->GetNativeFont()->GetSize()), 15.0f);
    asked.clear();
    EXPECT_EQ(fixture.surface->GetTextSize("Hello").height, 14);
    EXPECT_EQ(asked, std::vector<CNativeFont*>{native});
}

// Only a platform font made from the description is shared: an adopted one (13 points, read back
// as 17 pixels) is remade from the copy's description at 12.75 points, as copies always were; a
// copy of a font not loaded yet loads its own at its first use.
TEST_F(FontTest, CopiesOfAdoptedOrUnloadedFontsMakeTheirOwn)
{
    CFont adopted(CNativeFont::Create(kTestFace, 13.0));
    ASSERT_NE(adopted.GetNativeFont(), nullptr);
    CFont copy(adopted);
    ASSERT_NE(copy.GetNativeFont(), nullptr);
    EXPECT_NE(copy.GetNativeFont(), adopted.GetNativeFont());
    EXPECT_FLOAT_EQ(float(copy.GetNativeFont()->GetSize()), 12.75f);

    CFont unloaded(Description(16));
    CFont early(unloaded);
    ASSERT_NE(early.GetNativeFont(), nullptr);
    EXPECT_FLOAT_EQ(float(early.GetNativeFont()->GetSize()), 12.0f);
    EXPECT_NE(early.GetNativeFont(), unloaded.GetNativeFont());

    CFont detached(Description(16));
    ReleaseNativeObject(detached.DetachNativeFont());
    EXPECT_EQ(detached.GetNativeFont(), nullptr);
    EXPECT_NE(CFont(detached).GetNativeFont(), nullptr);
}

TEST_F(FontTest, AssignFromIgnoresFieldsOutsideTheKey)
{
    CFontDescription a = Description(16);
    CFontDescription b = Description(16);
    b.SetQuality(3);
    b.SetUnderline(true);
    b.SetWidth(7);
    b.SetStyleFlag(true);
    CCounter changes;
    a.GetChangedEvent().AddListener(&changes);
    a.AssignFrom(b);
    EXPECT_EQ(changes.GetCount(), 0);
    EXPECT_FALSE(a.GetUnderline());
    b.SetItalic(true);
    a.AssignFrom(b);
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_TRUE(a.GetUnderline());
    EXPECT_EQ(a.GetQuality(), 3);
    a.GetChangedEvent().RemoveListener(&changes);
}

TEST_F(FontTest, CacheSharesByKeyAndCountsUsers)
{
    CFontDescription plain = Description(16);
    CFontDescription styled = Description(16);
    styled.SetQuality(3);
    styled.SetUnderline(true);
    CNativeFont* first = Manager().Acquire(plain);
    CNativeFont* second = Manager().Acquire(styled);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Manager().GetUserCount(plain), 2);
    Manager().Release(styled);
    EXPECT_EQ(Manager().GetUserCount(plain), 1);
    Manager().Release(plain);
    EXPECT_EQ(Manager().GetUserCount(plain), 0);
    Manager().Release(plain);  // unknown: nothing
    EXPECT_NE(Manager().Acquire(Description(17)), nullptr);
    EXPECT_EQ(Manager().GetUserCount(Description(17)), 1);
    Manager().Release(Description(17));
}

TEST_F(FontTest, SharedFontMovesItsReferenceWithItsKey)
{
    CSharedFont font(Manager(), Description(16));
    EXPECT_EQ(Manager().GetUserCount(Description(16)), 0);
    ASSERT_NE(font.GetNativeFont(), nullptr);
    std::unique_ptr<IFont> clone(font.Clone());
    clone->GetNativeFont();
    EXPECT_EQ(Manager().GetUserCount(Description(16)), 2);
    font.SetHeight(20);
    EXPECT_FLOAT_EQ(float(font.GetNativeFont()->GetSize()), 15.0f);
    EXPECT_EQ(Manager().GetUserCount(Description(16)), 1);
    EXPECT_EQ(Manager().GetUserCount(Description(20)), 1);
    clone.reset();
    EXPECT_EQ(Manager().GetUserCount(Description(16)), 0);
}

TEST_F(FontTest, DefaultFontIsTheSystemUIFont)
{
    IFont* font = CSharedFont::GetDefault();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(CSharedFont::GetDefaultDescription(), static_cast<IFontDescription*>(font));
    EXPECT_STREQ(font->GetFaceName(), kTestFace);
    EXPECT_EQ(font->GetHeight(), 17);  // 13 points
    EXPECT_EQ(font->GetQuality(), 2);
    EXPECT_NE(font->GetNativeFont(), nullptr);
    EXPECT_EQ(Manager().GetUserCount(*font), 1);
}

// A font file loaded by path makes its family available to the fonts made afterwards; unloading
// keeps it; a path that names no font file loads nothing.
TEST_F(FontTest, LoadedFontFilesServeTheirFamily)
{
    TestSupport::CScratchFolder folder;
    const std::string path = TestSupport::WriteScratchFont(folder.GetPath(), "mono.ttf", "Zephal Graphics1");
    ASSERT_FALSE(path.empty());
    CFontDescription description = Description(16);
    description.SetFaceName("Zephal Graphics1");
    EXPECT_STRNE(CFont(description).GetNativeFont()->GetFamilyName(), "Zephal Graphics1");

    EXPECT_FALSE(LoadFontFile(folder.Write("empty.ttf", "").c_str()));
    EXPECT_FALSE(LoadFontFile(folder.GetPath().c_str()));
    EXPECT_TRUE(LoadFontFile(path.c_str()));
    UnloadFontFile(path.c_str());
    CFont font(description);
    ASSERT_NE(font.GetNativeFont(), nullptr);
    EXPECT_STREQ(font.GetNativeFont()->GetFamilyName(), "Zephal Graphics1");
}

// Names are UTF-8 of any length: a non-ASCII family name keeps every byte through descriptions,
// copies and cache keys; text that is not UTF-8 makes no font (and that is cached too).
TEST_F(FontTest, NonAsciiFamilyNamesSurvive)
{
    const std::string name = "Schrift Gr\xC3\xB6\xC3\x9F\x65 \xE6\x98\x8E\xE6\x9C\x9D";
    CFontDescription description = Description(16);
    description.SetFaceName(name.c_str());
    CFont font(description);
    EXPECT_EQ(std::string(font.GetFaceName()), name);
    std::unique_ptr<IFont> clone(font.Clone());
    EXPECT_EQ(std::string(clone->GetFaceName()), name);
    EXPECT_NE(font.GetNativeFont(), nullptr);  // an unknown family resolves to the default face

    CFontDescription ascii = Description(16);
    ascii.SetFaceName("Schrift Grosse");
    Manager().Acquire(description);
    EXPECT_EQ(Manager().GetUserCount(ascii), 0);
    Manager().Release(description);

    CFontDescription broken = Description(16);
    broken.SetFaceName("bad \xC3(");
    EXPECT_EQ(CreateNativeFont(broken), nullptr);
    EXPECT_EQ(Manager().Acquire(broken), nullptr);
    EXPECT_EQ(Manager().GetUserCount(broken), 1);
    Manager().Release(broken);
}

}  // namespace
}  // namespace Zephal::Graphics
