// The SKIN root element: window texts and switches, refresh priority, opacity, background and size,
// native and light roots, the window's published properties, and a fixture skin drawn in a window.
#include "GUI/WidgetLayoutCell.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/PngOutput.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Zephal::SkinEngine::Testing {
namespace {

using H = CSkinUIElementsHandler;

class SkinRootTest : public ::testing::Test
{
protected:
    SkinRootTest() { CopyFixtures(host); }
    ~SkinRootTest() override { window.Unload(); }
    bool Load(const std::string& skin) { return host.Open(window, host.Write("root.xml", skin)); }

    CSkinHost host;
    CGUISkinWindow window;
};

// The engine version is fixed by the engine, whatever language_version the skin declares.
TEST_F(SkinRootTest, TextsSwitchesAndEngineVersion)
{
    ASSERT_TRUE(Load("<SKIN name='n' author='a' comment='c' language_version='9.9' show_info='true'/>"));
    EXPECT_STREQ(window.GetName(), "n");
    EXPECT_STREQ(window.GetAuthor(), "a");
    EXPECT_STREQ(window.GetComment(), "c");
    EXPECT_STREQ(window.GetLanguageVersion(), "9.9");
    // Only "1.8" is accepted; language_version='9.9' does not change it.
    EXPECT_STREQ(window.GetEngineVersion(), "1.8");
}

TEST_F(SkinRootTest, RefreshPriorityWordsAndAbsence)
{
    // Words are matched case-sensitively: "High" is not a known word and gives 0, the same as
    // "low".
    const std::pair<const char*, int> cases[] = {{"low", 0}, {"normal", 1}, {"high", 2}, {"High", 0}};
    for (const auto& [word, priority] : cases) {
        ASSERT_TRUE(Load(std::string("<SKIN refresh_priority='") + word + "'/>"));
        EXPECT_EQ(window.GetSkinUI()->GetRefreshPriority(), priority) << word;
        window.DestroyNativeView();
    }
    // A skin without refresh_priority keeps the value the window already has, here 2, rather than
    // resetting it.
    window.SetRefreshPriority(2);
    ASSERT_TRUE(Load("<SKIN/>"));
    EXPECT_EQ(window.GetSkinUI()->GetRefreshPriority(), 2);
}

TEST_F(SkinRootTest, WindowOpacity)
{
    // A percentage is divided by 100, numbers are clamped to the range 0 to 1 (1.5 gives 1, -3
    // gives 0), and "nan" gives 1.
    const std::pair<const char*, float> cases[] = {
        {"50%", 0.5f}, {"1.5", 1.0f}, {"-3", 0.0f}, {"nan", 1.0f}, {"0.25", 0.25f}};
    for (const auto& [text, opacity] : cases) {
        ASSERT_TRUE(Load(std::string("<SKIN window.opacity='") + text + "'/>"));
        EXPECT_FLOAT_EQ(window.GetOpacity(), opacity) << text;
        window.DestroyNativeView();
        // Restores full opacity so each case starts from an opaque window.
        window.SetOpacity(1.0f);
    }
}

// Without repeat, the window takes bg.png's size (60 by 40) whatever the content. An explicit
// width replaces only the width. With repeat and stretch, the content's 30 by 20 decides.
TEST_F(SkinRootTest, ABackgroundImageFixesTheSizeUnlessRepeated)
{
    ASSERT_TRUE(Load("<SKIN background_image='bg.png'><CELL width='10' height='10'/></SKIN>"));
    EXPECT_EQ(window.GetSize(), Core::C2DSize(60, 40));
    window.DestroyNativeView();

    // The height the window had before; width='100' must leave it unchanged.
    const int before = window.GetSize().height;
    ASSERT_TRUE(Load("<SKIN background_image='bg.png' width='100'/>"));
    EXPECT_EQ(window.GetSize(), Core::C2DSize(100, before));
    window.DestroyNativeView();

    ASSERT_TRUE(Load("<SKIN background_image='bg.png' repeat='true' stretch='true'><CELL width='30' height='20'/>"
                     "</SKIN>"));
    EXPECT_EQ(window.GetSize(), Core::C2DSize(30, 20));
}

// By default the root light widget paints the background colour, so the window has no drawer of
// its own. With light_mode='false' or system_widget='true' the root is native, and the window
// paints the background.
TEST_F(SkinRootTest, LightModeOffAndSystemWidgetGiveANativeRootPaintedByTheWindow)
{
    ASSERT_TRUE(Load("<SKIN background_color='#102030'/>"));
    EXPECT_EQ(window.GetBackgroundDrawer(), nullptr);  // the root light widget paints it
    window.DestroyNativeView();
    for (const char* attribute : {"light_mode='false'", "system_widget='true'"}) {
        ASSERT_TRUE(Load(std::string("<SKIN background_color='#102030' ") + attribute + "/>")) << attribute;
        EXPECT_NE(window.GetBackgroundDrawer(), nullptr) << attribute;
        window.DestroyNativeView();
        // Clears the drawer so the next attribute's check cannot pass on a drawer left by this
        // one.
        window.SetBackgroundDrawer(nullptr);
    }
}

// The two PARAM_TEXT elements are what request window.opacity and window.loaded to be published.
// T_READ reads window.loaded while the skin is still being parsed.
TEST_F(SkinRootTest, WindowPropertiesArePublishedOnRequest)
{
    // Starts at -1, so the 0 expected below also proves that T_READ found the parameter and read
    // it.
    float loadedDuringLoad = -1.0f;
    window.GetFactory().GetHandler().AddElement(
        "T_READ",
        [&](H&, const Containers::IConstNamedAttributes&) {
            if (CConstParameter* loaded = PublishedConst(window, "window.loaded"))
                loadedDuringLoad = loaded->Get();
            return true;
        },
        [](H&) { return true; });
    ASSERT_TRUE(Load("<SKIN window.opacity='50%'><PARAM_TEXT param_id='window.opacity'/>"
                     "<PARAM_TEXT param_id='window.loaded'/><T_READ/></SKIN>"));
    CParameter* opacity = Published(window, "window.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_STREQ(opacity->GetInfo().GetName(), "Window Opacity");
    EXPECT_FLOAT_EQ(opacity->GetInfo().GetDefault(), 0.5f);
    // ValueToText allocates the text, and the caller frees it with delete[]; the same pointer is
    // reused for the second parameter.
    char* text = nullptr;
    opacity->GetInfo().GetValueToText()->ValueToText(0.5f, &text);
    EXPECT_STREQ(text, "0.50");
    delete[] text;
    // Setting the published parameter sets the window's opacity itself.
    opacity->Set(0.75f);
    EXPECT_FLOAT_EQ(window.GetOpacity(), 0.75f);

    CConstParameter* loaded = PublishedConst(window, "window.loaded");
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetInfo().GetName(), "Window Loaded");
    loaded->GetInfo().GetValueToText()->ValueToText(1.0f, &text);
    EXPECT_STREQ(text, "Loaded");
    delete[] text;
    EXPECT_FLOAT_EQ(loadedDuringLoad, 0.0f);
    EXPECT_FLOAT_EQ(loaded->Get(), 1.0f);
}

// window.opacity is set here, but no element names a window property, so nothing is published.
TEST_F(SkinRootTest, ASkinNamingNoWindowPropertyPublishesNone)
{
    ASSERT_TRUE(Load("<SKIN window.opacity='0.5'/>"));
    EXPECT_EQ(Published(window, "window.opacity"), nullptr);
    EXPECT_EQ(PublishedConst(window, "window.loaded"), nullptr);
}

// --- The fixture skin in a window -----------------------------------------------------------------------

const char* const kFixtureSkin =
    "<SKIN background_image='bg.png' repeat='true' margin='4' spacing='4'>"
    "<ROW spacing='3'>"
    "<T_TABLE spacing='2'><TABLE_ROW><T_IMAGE image='btn.png'/><T_IMAGE image='btn_hover.png'/></TABLE_ROW>"
    "<TABLE_ROW><T_IMAGE image='alpha.png'/><T_IMAGE image='plain.png'/></TABLE_ROW></T_TABLE>"
    "<COLUMN spacing='2'><T_IMAGE image='plain.png'/><T_IMAGE image='masked.png'/></COLUMN>"
    "</ROW>"
    "<T_BOX image='box.png' width='60' height='30' margin='5'><T_IMAGE image='btn.png'/></T_BOX>"
    "</SKIN>";

// The largest difference of a colour component between the picture and a stored PNG of its size;
// 256 when the file does not read or differs in size.
int LargestDifference(const Graphics::CDIBBitmap& picture, const char* path)
{
    // Pixels are compared as native 32-bit words, only in bits 0 to 23 (the three colour bytes),
    // so the alpha byte is ignored.
    cairo_surface_t* stored = cairo_image_surface_create_from_png(path);
    const Core::C2DSize size = picture.GetSize();
    // 256 is above any real byte difference of at most 255, so a PNG that is unreadable or of
    // another size always fails the caller's bound.
    int largest = 256;
    if (cairo_surface_status(stored) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(stored) == size.width &&
        cairo_image_surface_get_height(stored) == size.height) {
        largest = 0;
        const unsigned char* data = cairo_image_surface_get_data(stored);
        const int stride = cairo_image_surface_get_stride(stored);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                std::uint32_t expected = 0;
                std::memcpy(&expected, data + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4, 4);
                const std::uint32_t actual = TestSupport::PixelAt(picture, x, y);
                for (int shift : {0, 8, 16})
                    largest =
                        std::max(largest, std::abs(int((expected >> shift) & 0xFFu) - int((actual >> shift) & 0xFFu)));
            }
        }
    }
    cairo_surface_destroy(stored);
    return largest;
}

// The test element names run the real image, image group box and table handlers while recording
// what each opened. After the load, every stack depth is 0, so every open was matched by its
// close.
TEST_F(SkinRootTest, AFixtureSkinLaysOutAndDraws)
{
    std::vector<COpened> opened;
    AddRecordedElement(window, "T_IMAGE", &H::OnImageElement, &H::OnWidgetElementEnd, opened);
    AddRecordedElement(window, "T_BOX", &H::OnImageGroupBoxElement, &H::OnWidgetElementEnd, opened);
    AddRecordedElement(window, "T_TABLE", &H::OnTableElement, &H::OnTableElementEnd, opened);
    ASSERT_TRUE(Load(kFixtureSkin)) << Report(host);
    CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
    EXPECT_EQ(handler.GetWidgetDepth(), 0);
    EXPECT_EQ(handler.GetCellDepth(), 0);
    EXPECT_EQ(handler.GetTableDepth(), 0);
    EXPECT_EQ(handler.GetTextStyleDepth(), 0);

    // Opened in document order: the table, four table images, two column images, the box, its image.
    ASSERT_EQ(opened.size(), 9u);
    // The cell's position inside its parent, used to measure the spacing between recorded cells.
    auto position = [&](size_t i) { return dynamic_cast<Layout::CLayoutCell&>(*opened[i].cell).GetPosition(); };
    // The table's first column is as wide as its widest picture (alpha.png, 12 wide btn.png).
    EXPECT_EQ(opened[1].cell->GetSize(), Core::C2DSize(12, 10));
    // Indices 1 and 2 are the first row's two table images: the step is the 12-wide first column
    // plus the table spacing of 2.
    EXPECT_EQ(position(2).x - position(1).x, 12 + 2);
    // Indices 5 and 6 are the column's images: the step is plain.png's height of 10 plus the
    // column spacing of 2.
    EXPECT_EQ(position(6).y - position(5).y, 10 + 2);
    EXPECT_EQ(opened[7].cell->GetSize(), Core::C2DSize(60, 30));
    // The whole skin: margins 4, the row (table 26 + 3 + column 10 wide; table 10 + 2 + 10 high),
    // spacing 4, the box.
    const Core::C2DSize size = window.GetSize();
    // Width: the 60-wide box is wider than the row (26 + 3 + 10 = 39), so 4 + 60 + 4 = 68. Height:
    // 4 + 22 + 4 + 30 + 4 = 64.
    EXPECT_EQ(size, Core::C2DSize(4 + 60 + 4, 4 + 22 + 4 + 30 + 4));

    // Paints the window, so that its surface holds the drawn skin before it is copied.
    host.desktop->Display();
    Graphics::CDIBBitmap picture(size, 32);
    CopyWindow(*host.window, size, picture);
    // Writes the drawn picture out for inspection; an empty answer means nothing was written.
    EXPECT_FALSE(TestSupport::WritePng(picture, "skin-fixture.png").empty());
    // Allows each colour component to differ from the stored picture by at most 2.
    EXPECT_LE(LargestDifference(picture, ZEPHAL_SKINUI_EXPECTED "/skin-fixture.png"), 2);
    // The background tiles where no element is, the box frame where the box is.
    const std::uint32_t background = TestSupport::PixelAt(picture, 1, 1) & 0x00FFFFFFu;
    EXPECT_EQ(background, 0x00162B78u);  // bg.png at (1, 1): (22, 43, 120)
    // (4, 30) is the box's top-left corner: margin 4, the row's 22, then spacing 4.
    const std::uint32_t frame = TestSupport::PixelAt(picture, 4, 4 + 22 + 4) & 0x00FFFFFFu;
    EXPECT_EQ(frame, 0x005A5A5Au);
    window.Unload();
}

}  // namespace
}  // namespace Zephal::SkinEngine::Testing
