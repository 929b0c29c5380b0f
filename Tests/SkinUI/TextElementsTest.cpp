// Text elements: sizes measured or given, fixed texts, model strings and parameter values shown and
// edited (by the stand-in desktop's keyboard), the edit boxes' settings, value formats, and font
// files loaded by skins.
#include "Core/MessageLog.h"
#include "Drawing/NativeFont.h"
#include "GUI/LayoutCell.h"
#include "GUI/TextLightWidget.h"
#include "Graphics/Font.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/AllocationCounter.h"
#include "Support/PngOutput.h"
#include "Support/ScratchFont.h"
#include "Widgets/FineEdit/GUISysStringFineEditDialog.h"
#include "Widgets/Texts/GUIStringEditableViewer.h"
#include "Widgets/Texts/GUIStringViewer.h"
#include "Widgets/Texts/GUISysParamTextEditBox.h"
#include "Widgets/Texts/GUISysStringEditBox.h"
#include "Widgets/Texts/ParamTextWidget.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using H = CSkinUIElementsHandler;
using namespace DataModel::GUIWidgets;
using GUI::LightWidgets::CTextLightWidget;

// The desktop field a native edit box keeps to itself.
struct CFieldAccess : GUI::Widgets::CNativeControl
{
    // Gets the desktop text field behind a native control. The member pointer is named through
    // CFieldAccess, a class derived from CNativeControl, where the base's protected members can be
    // named, and is then called on the given control. The dynamic_cast yields null when that
    // control is not a desktop text field.
    static Desktop::CDesktopTextField* Of(GUI::Widgets::CNativeControl& control)
    {
        return dynamic_cast<Desktop::CDesktopTextField*>((control.*(&CFieldAccess::GetControl))());
    }
};

// A window whose text elements are recorded in document order; LOAD_FONT records the font files the
// skin data holds right after it ran.
class TextElementsTest : public ::testing::Test
{
protected:
    // Registers a recorder for each of the five text elements, so each widget they open is
    // appended to opened in document order. LOAD_FONT is wrapped so the font files can be read
    // back. The host window becomes the key window so that typed keys reach the skin's edit boxes.
    TextElementsTest()
    {
        // Every handler here has the same signature, so a single table and loop can register them
        // all.
        const std::pair<const char*, bool (H::*)(const Containers::IConstNamedAttributes&)> elements[] = {
            {"TEXT", &H::OnTextElement},
            {"TEXT_FIELD", &H::OnTextFieldElement},
            {"TEXT_EDIT_BOX", &H::OnTextEditBoxElement},
            {"PARAM_TEXT", &H::OnParamTextElement},
            {"PARAM_TEXT_EDIT_BOX", &H::OnParamTextEditBoxElement}};
        // Every element shares OnWidgetElementEnd as its closing handler, and opened gains one
        // entry per element, tagged with its widget and cell.
        for (const auto& [name, open] : elements)
            AddRecordedElement(window, name, open, &H::OnWidgetElementEnd, opened);
        // The LOAD_FONT wrapper returns the real handler's result, so a failed font load still
        // fails the skin, as the LoadFont test expects.
        window.GetFactory().GetHandler().AddElement(
            "LOAD_FONT",
            [this](H& handler, const Containers::IConstNamedAttributes& attributes) {
                const bool loaded = handler.OnLoadFontElement(attributes);
                // The copy is taken after the handler has run, so a path the skin data kept for a
                // font that did not load still shows up in fontFiles.
                fontFiles = window.GetSkinData().GetLoadedFontFiles();
                return loaded;
            },
            [](H&) { return true; });
        host.desktop->SetKeyWindow(host.window);
    }
    // Members are destroyed after this body runs, so the skin is unloaded while host, window and
    // opened all still exist.
    ~TextElementsTest() override { window.Unload(); }

    // Rewrites text.xml on every call. For example, Load("<TEXT/>", "<MODEL/>") writes
    // "<SKIN><MODEL/><COLUMN><TEXT/></COLUMN></SKIN>" and returns whether the host opened it. The
    // model goes ahead of the column so that ids are known before any element refers to them.
    bool Load(const std::string& body, const std::string& model = "")
    {
        return host.Open(window, host.Write("text.xml", "<SKIN>" + model + "<COLUMN>" + body + "</COLUMN></SKIN>"));
    }
    // Light widgets sit in the pair's second slot and native ones in the first. at() throws when
    // fewer elements were recorded, and the reference cast throws on a wrong type, so a bad index
    // or type fails the test rather than reading past the vector.
    template <class Widget>
    Widget& Light(size_t index)
    {
        return dynamic_cast<Widget&>(*opened.at(index).widget.second);
    }
    template <class Widget>
    Widget& Native(size_t index)
    {
        return dynamic_cast<Widget&>(*opened.at(index).widget.first);
    }
    // Returns the size the layout gave the element's cell, which can differ from the widget's own
    // size.
    Core::C2DSize CellSize(size_t index) { return opened.at(index).cell->GetSize(); }
    // The string is dereferenced without a check, so the id must exist in the loaded model.
    CString& String(const char* id)
    {
        return *FindString(&window.GetSkinData().GetSkinModel().GetObjects(), id, false);
    }
    // Pumping after posting means every keystroke, including "\r" for Return, has been handled
    // before the test reads the model.
    void Type(const char* text)
    {
        host.desktop->PostTyping(text);
        host.Pump();
    }
    // The path of a name in the skin's folder.
    std::string SkinPath(const char* name) const { return (folder / name).string(); }

    CSkinHost host;
    // host.Write returns the path of the file it wrote. An empty marker file is written only to
    // learn the folder that skins and fonts are written into. Because members are initialised in
    // declaration order, host is ready before this line runs.
    const std::filesystem::path folder = std::filesystem::path(host.Write("marker.txt", "")).parent_path();
    CGUISkinWindow window;
    // Must be cleared before every Load in a loop, since the recorders only ever append to it.
    std::vector<COpened> opened;
    // Holds the skin data's loaded font files as they stood right after the last LOAD_FONT ran.
    std::vector<std::string> fontFiles;
};

// Reads only the kWordBreak bit of the drawer's text flags.
bool BreaksWords(Graphics::CTextDrawer& drawer)
{
    return (drawer.GetTextOptions().flags & Graphics::CTextOptions::kWordBreak) != 0;
}

TEST_F(TextElementsTest, TextTakesItsMeasuredSizeWithoutWidthAndBreaksWordsOnlyWithOne)
{
    // Five texts. word_break without a width, and the same with width 100. A given height of 30. A
    // text with no value. A negative width.
    ASSERT_TRUE(Load("<TEXT value='Hello skin world' word_break='true'/>"
                     "<TEXT value='Hello skin world' word_break='true' width='100'/>"
                     "<TEXT value='Hello' height='30'/><TEXT/><TEXT value='Hello' width='-5'/>"));
    ASSERT_EQ(opened.size(), 5u);
    Graphics::CTextDrawer& free = Light<CTextLightWidget>(0).GetDrawer();
    EXPECT_FALSE(BreaksWords(free));
    // Measured with a width of 0, the text keeps to one line. That is the size the first cell
    // takes even though word_break is set.
    const Core::C2DSize measured = free.MeasureText(0, nullptr);
    EXPECT_GT(measured.width, 100);  // one line, wider than the second text's width
    EXPECT_EQ(CellSize(0), measured);

    Graphics::CTextDrawer& broken = Light<CTextLightWidget>(1).GetDrawer();
    EXPECT_TRUE(BreaksWords(broken));
    // With width 100, the cell takes that width and the height of the text broken at 100 pixels.
    EXPECT_EQ(CellSize(1), Core::C2DSize(100, broken.MeasureText(100, nullptr).height));

    const Core::C2DSize hello = Light<CTextLightWidget>(2).GetDrawer().MeasureText(0, nullptr);
    // Only the height is given, so the width still comes from measuring "Hello".
    EXPECT_EQ(CellSize(2), Core::C2DSize(hello.width, 30));
    // A TEXT without a value shows the empty string and takes no width.
    EXPECT_STREQ(Light<CTextLightWidget>(3).GetText().Get(), "");
    EXPECT_EQ(CellSize(3).width, 0);
    // A negative width is no width: measured, with the checked reader's warning.
    EXPECT_EQ(CellSize(4), hello);
    // The report quotes the refused attribute and its value as written in the skin.
    EXPECT_NE(Report(host).find("\"width\" = \"-5\""), std::string::npos);
}

// A drawn text is measured once, when its element has set its text and style: the size it shows
// after the load is the given size in each given dimension and its text's in the others, and a
// later text resizes the measured dimensions only.
TEST_F(TextElementsTest, DrawnTextsShowGivenAndMeasuredDimensionsAndFollowTheirTextInTheMeasuredOnes)
{
    struct CSizeCase
    {
        const char* sizes;
        // For example, the case {"width='90'", 90, -1} expects a cell 90 wide and as tall as the
        // measured text.
        int width, height;  // -1: measured
    };
    const CSizeCase sizes[] = {
        {"", -1, -1}, {"width='90'", 90, -1}, {"height='40'", -1, 40}, {"width='90' height='40'", 90, 40}};
    for (const CSizeCase& size : sizes) {
        SCOPED_TRACE(size.sizes);
        // Each size case loads a fresh skin, so the entries from the previous case are cleared
        // first.
        opened.clear();
        ASSERT_TRUE(Load(std::string("<TEXT value='Wide text shown' font_size='20' ") + size.sizes + "/>"));
        ASSERT_EQ(opened.size(), 1u);
        CTextLightWidget& text = Light<CTextLightWidget>(0);
        Graphics::CTextDrawer& drawer = text.GetDrawer();
        const Core::C2DSize measured = drawer.MeasureText(0, nullptr);
        ASSERT_GT(measured.width, 0);
        const Core::C2DSize expected(size.width != -1 ? size.width : measured.width,
                                     size.height != -1 ? size.height : measured.height);
        EXPECT_EQ(CellSize(0), expected);
        // The drawer's own size matches the cell after the load, not only the layout's size.
        EXPECT_EQ(drawer.GetSize(), expected);

        // Changing the text after the load resizes only the dimensions that were measured. With
        // width='90', the width stays at 90 while the height follows "W".
        text.GetText().SetText("W");
        const Core::C2DSize shorter = drawer.MeasureText(0, nullptr);
        ASSERT_LT(shorter.width, measured.width);
        EXPECT_EQ(drawer.GetSize(), Core::C2DSize(size.width != -1 ? size.width : shorter.width,
                                                  size.height != -1 ? size.height : shorter.height));
        // Unloading before the next case makes Load start from an empty window.
        window.Unload();
    }
}

TEST_F(TextElementsTest, TextStringViewersAndFieldsShowTheModelStringAndFieldsEditIt)
{
    // When a string_id is present, the viewer shows the model string and the fixed value is
    // ignored.
    ASSERT_TRUE(Load("<TEXT string_id='s' value='ignored'/><TEXT_FIELD string_id='s' width='120' height='20'/>",
                     "<MODEL><STRING id='s' default='abc'/></MODEL>"));
    ASSERT_EQ(opened.size(), 2u);
    CGUIStringViewer& viewer = Light<CGUIStringViewer>(0);
    EXPECT_STREQ(viewer.GetStringViewer().Get(), "abc");
    // The viewer follows the model string as soon as it is set, without a pump.
    String("s").Set("xyz");
    EXPECT_STREQ(viewer.GetStringViewer().Get(), "xyz");

    // A click on the field opens its edit panel, whose keystrokes reach the model string at once,
    // as one edit gesture of the skin.
    CGUIStringEditableViewer& field = Light<CGUIStringEditableViewer>(1);
    EXPECT_TRUE(field.IsMouseSensitive());
    EXPECT_EQ(CellSize(1), Core::C2DSize(120, 20));
    const Core::C2DPoint at = field.GetPositionInHost();
    // Down and up at the same point, 5 pixels inside the field's corner, make a click once the
    // pump delivers both events.
    host.desktop->PostMouseDown(*host.window, {at.x + 5, at.y + 5});
    host.desktop->PostMouseUp(*host.window, {at.x + 5, at.y + 5});
    host.Pump();
    // The dialog exists only while the field's edit panel is open.
    ASSERT_NE(field.GetUserMouseTarget()->GetDialog(), nullptr);
    Type("ok");
    EXPECT_STREQ(String("s").Get(), "ok");
    EXPECT_STREQ(viewer.GetStringViewer().Get(), "ok");
    // The skin stays captured for the whole edit, and Return ends the capture.
    EXPECT_TRUE(window.GetSkinData().IsCaptured());
    Type("\r");
    EXPECT_FALSE(window.GetSkinData().IsCaptured());
}

// A model string of megabytes (as a formula or a host may set one) is measured and drawn only up to
// the drawers' length, cut at a character's start: a string viewer, a wrapped one and an editable
// field take what the cut text takes, and a display pass stays quick and small.
TEST_F(TextElementsTest, ModelStringsOfMegabytesAreShownCutAtTheDrawersLength)
{
    // Three drawers show the same model string in white, so that drawn letters are pixels with a
    // non-zero colour.
    ASSERT_TRUE(Load("<TEXT string_id='s' text_color='#FFFFFF'/>"
                     "<TEXT string_id='s' width='200' word_break='true' text_color='#FFFFFF'/>"
                     "<TEXT_FIELD string_id='s' width='200' height='20' text_color='#FFFFFF'/>",
                     "<MODEL><STRING id='s' default='abc'/></MODEL>"));
    ASSERT_EQ(opened.size(), 3u);
    Graphics::CTextDrawer* drawers[] = {&Light<CGUIStringViewer>(0).GetDrawer(),
                                        &Light<CGUIStringViewer>(1).GetDrawer(),
                                        &Light<CGUIStringEditableViewer>(2).GetDrawer()};
    // One ASCII letter, then two-byte characters: the drawers' last byte falls inside a character,
    // which is left out whole.
    std::string huge = "a";
    // That is 5 << 20 = 5,242,880 two-byte characters after the "a", so the string is 10,485,761
    // bytes long.
    for (int i = 0; i < 5 << 20; ++i)
        huge += "\xC3\xA9";
    // After the leading "a", every character starts at an odd offset. A cut that ends one byte
    // into a character drops that character whole. With a limit of 8 bytes, for instance, bytes 0
    // to 7 hold "a", three characters and the first byte of a fourth. Dropping that byte leaves 7,
    // which is the limit minus one kept here.
    const size_t kept = Graphics::CTextDrawer::kMaxShownBytes - 1;
    const std::string cut = huge.substr(0, kept);
    EXPECT_EQ(Graphics::CTextDrawer::ShownText(huge.c_str()), cut);
    // Text already within the limit passes through unchanged, and null gives an empty string.
    EXPECT_EQ(Graphics::CTextDrawer::ShownText(cut.c_str()), cut);
    EXPECT_EQ(Graphics::CTextDrawer::ShownText(nullptr), "");

    // Sizes are taken with the cut text first, as the reference the huge string must match.
    String("s").Set(cut.c_str());
    std::vector<Core::C2DSize> cutSizes;
    for (Graphics::CTextDrawer* drawer : drawers)
        cutSizes.push_back(drawer->MeasureText(200, nullptr));

    // The peak is reset after reading the baseline, so it covers only setting the huge string,
    // measuring it and one display.
    const int64_t before = TestSupport::GetAllocatedBytes();
    TestSupport::ResetPeakAllocatedBytes();
    const double start = ProcessCpuSeconds();
    // All three drawers see the new value through the shared model string.
    String("s").Set(huge.c_str());
    for (size_t i = 0; i < std::size(drawers); ++i)
        EXPECT_EQ(drawers[i]->MeasureText(200, nullptr), cutSizes[i]) << i;
    host.desktop->Display();
    EXPECT_LT(ProcessCpuSeconds() - start, 10.0);
    // The model string's own copy and a few short copies of the shown part.
    EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, int64_t(huge.size()) * 2 + (16 << 20));
    const Core::C2DSize size = window.GetSize();
    ASSERT_GT(size.width, 0);
    // A 32-bit picture of the whole window. The copy is also written out as a PNG to look at.
    Graphics::CDIBBitmap picture(size, 32);
    CopyWindow(*host.window, size, picture);
    EXPECT_FALSE(TestSupport::WritePng(picture, "text-megabyte-string.png").empty());
    // The first line shows letters.
    int lit = 0;
    // The scan covers the top-left region of at most 200 by 12 pixels, where the first viewer's
    // line is drawn. The mask drops the alpha byte.
    for (int x = 0; x < std::min(size.width, 200); ++x) {
        for (int y = 0; y < std::min(size.height, 12); ++y)
            lit += (TestSupport::PixelAt(picture, x, y) & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 20);
}

TEST_F(TextElementsTest, EditBoxesPassTheTypedTextAtEachKeyOnlyWithChangeOnType)
{
    // Only "true" turns on change_on_type. The third box, with "yes", behaves like the first.
    ASSERT_TRUE(Load("<TEXT_EDIT_BOX string_id='s'/><TEXT_EDIT_BOX string_id='s' change_on_type='true'/>"
                     "<TEXT_EDIT_BOX string_id='s' change_on_type='yes'/>",
                     "<MODEL><STRING id='s' default='abc'/></MODEL>"));
    ASSERT_EQ(opened.size(), 3u);
    auto& atEnd = Native<CGUISysStringEditBox>(0);
    auto& live = Native<CGUISysStringEditBox>(1);
    EXPECT_FALSE(atEnd.IsUpdateWhileTyping());
    EXPECT_TRUE(live.IsUpdateWhileTyping());
    EXPECT_FALSE(Native<CGUISysStringEditBox>(2).IsUpdateWhileTyping());

    // Selecting all first makes the typed text replace "abc" instead of being inserted into it.
    atEnd.SelectAll();
    Type("xy");
    // Without change_on_type, the model keeps its value until Return, although typing has already
    // started the capture.
    EXPECT_STREQ(String("s").Get(), "abc");
    EXPECT_TRUE(window.GetSkinData().IsCaptured());
    Type("\r");
    EXPECT_STREQ(String("s").Get(), "xy");
    EXPECT_FALSE(window.GetSkinData().IsCaptured());

    live.SelectAll();
    Type("q");
    EXPECT_STREQ(String("s").Get(), "q");
    Type("r");
    EXPECT_STREQ(String("s").Get(), "qr");
    // The first box shows the model's new value as well, because it follows the shared string.
    EXPECT_EQ(CFieldAccess::Of(atEnd)->GetText(), "qr");
    Type("\r");
    EXPECT_FALSE(window.GetSkinData().IsCaptured());
}

TEST_F(TextElementsTest, EditBoxesAreFixedAt100By20WithEdgesTheStyleAndTheirColours)
{
    ASSERT_TRUE(Load("<TEXT_EDIT_BOX string_id='s' text_color='#102030' font_size='21'/>"
                     "<TEXT_EDIT_BOX string_id='s' show_edges='false' width='60' height='16'"
                     " background_color='#405060'/>"
                     "<TEXT_EDIT_BOX string_id='s' show_edges='no' background_color='#405060'"
                     " background_edit_color='#708090' opacity='50%' offscreen_type='card' buffered='false'/>",
                     "<MODEL><STRING id='s'/></MODEL>"));
    ASSERT_EQ(opened.size(), 3u);
    auto& plain = Native<CGUISysStringEditBox>(0);
    // Without a width or height, an edit box is 100 by 20. With them, as in the second box, it
    // takes the given size.
    EXPECT_EQ(CellSize(0), Core::C2DSize(100, 20));
    EXPECT_EQ(plain.GetSize(), Core::C2DSize(100, 20));
    EXPECT_TRUE(CFieldAccess::Of(plain)->IsBordered());
    EXPECT_EQ(plain.GetTextColor(), Graphics::CColor(0x10, 0x20, 0x30));
    ASSERT_NE(plain.GetFont(), nullptr);
    EXPECT_EQ(plain.GetFont()->GetHeight(), 21);

    auto& sized = Native<CGUISysStringEditBox>(1);
    EXPECT_EQ(CellSize(1), Core::C2DSize(60, 16));
    EXPECT_FALSE(CFieldAccess::Of(sized)->IsBordered());
    EXPECT_EQ(sized.GetBackgroundColor(), Graphics::CColor(0x40, 0x50, 0x60));
    // When no edit background is given, it falls back to the background colour.
    EXPECT_EQ(sized.GetEditBackgroundColor(), Graphics::CColor(0x40, 0x50, 0x60));  // the background's

    auto& edited = Native<CGUISysStringEditBox>(2);
    EXPECT_TRUE(CFieldAccess::Of(edited)->IsBordered());  // only "false" hides the edges
    EXPECT_EQ(edited.GetEditBackgroundColor(), Graphics::CColor(0x70, 0x80, 0x90));
    // The common attributes of a native widget apply to the box.
    EXPECT_FLOAT_EQ(edited.GetOpacity(), 0.5f);
    // The third box's offscreen attributes set its mode to 0, while the second, which has none,
    // shows 2.
    EXPECT_EQ(edited.GetOffscreenMode(), 0);
    EXPECT_EQ(sized.GetOffscreenMode(), 2);
}

// A refused format is reported and leaves the formatter's own ("kept"), whatever the skin gave.
TEST_F(TextElementsTest, ParameterTextsFollowTheirFormatAndWarnAboutFormatsNotTaken)
{
    struct CCase
    {
        const char* attribute;  // the value_format attribute, or none
        const char* shown;
        bool warned;
    };
    // The formatter's own format, which the model's default of 0.123 shows as "0.1".
    const char* const kept = "0.1";
    // "+8.2" pads to eight characters: three spaces and "+0.12". A missing attribute keeps the
    // default silently, while an empty one is refused with a warning.
    const CCase cases[] = {{"", kept, false},
                           {"value_format='.1'", "0.1", false},
                           {"value_format='.3'", "0.123", false},
                           {"value_format='+8.2'", "   +0.12", false},
                           {"value_format='x1'", kept, true},
                           {"value_format='%n'", kept, true},
                           {"value_format='.1f%s'", kept, true},
                           {"value_format='9999999999'", kept, true},
                           {"value_format='.999'", kept, true},
                           {"value_format=''", kept, true}};
    for (const CCase& c : cases) {
        // Both widgets of every case are appended to opened, so it is cleared before each load.
        opened.clear();
        ASSERT_TRUE(Load(std::string("<PARAM_TEXT param_id='p' content='{value}' ") + c.attribute +
                             "/><PARAM_TEXT_EDIT_BOX param_id='p' content='{value}' " + c.attribute + "/>",
                         "<MODEL><PARAM id='p' min='0' max='1' default='0.123'/></MODEL>"))
            << c.attribute;
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_STREQ(Light<CGUIParamTextWidget>(0).GetViewer().Get(), c.shown) << c.attribute;
        // The edit box's field holds the same text as the light viewer.
        EXPECT_EQ(CFieldAccess::Of(Native<CGUISysParamTextEditBox>(1))->GetText(), c.shown) << c.attribute;
        const std::string report = Report(host);
        // The warning's exact wording is matched, so a different message would read as no warning.
        EXPECT_EQ(report.find("' : Invalid value format. Using default.") != std::string::npos, c.warned)
            << c.attribute << "\n"
            << report;
        window.Unload();
    }
}

TEST_F(TextElementsTest, AnInvalidFormatIsReportedWithTheFileAndTheValue)
{
    ASSERT_TRUE(Load("<PARAM_TEXT param_id='p' value_format='x1'/>", "<MODEL><PARAM id='p'/></MODEL>"));
    // The report names the skin file's full path and the refused value, in front of the message.
    EXPECT_NE(Report(host).find(SkinPath("text.xml") + ", 'x1' : Invalid value format. Using default."),
              std::string::npos);
}

TEST_F(TextElementsTest, ParameterTextsApplyTheirSizeOnlyWithAWidthAndEditBoxesWriteOnReturn)
{
    ASSERT_TRUE(Load("<PARAM_TEXT param_id='p'/><PARAM_TEXT param_id='p' width='80'/>"
                     "<PARAM_TEXT_EDIT_BOX param_id='p' content='{value}' value_format='.2'/>",
                     "<MODEL><PARAM id='p' min='0' max='10' default='1'/></MODEL>"));
    ASSERT_EQ(opened.size(), 3u);
    // A parameter text takes no mouse input.
    EXPECT_FALSE(Light<CGUIParamTextWidget>(0).IsMouseSensitive());
    // Without a width, the cell takes the measured size of the parameter's text. With width='80',
    // only the width is set.
    EXPECT_EQ(CellSize(0), Light<CGUIParamTextWidget>(0).GetDrawer().MeasureText(0, nullptr));
    EXPECT_EQ(CellSize(1).width, 80);

    auto& box = Native<CGUISysParamTextEditBox>(2);
    EXPECT_EQ(CellSize(2), Core::C2DSize(100, 20));
    EXPECT_FALSE(box.IsUpdateWhileTyping());
    CParameter& p = *FindParameter(&window.GetSkinData().GetSkinModel().GetObjects(), "p", false);
    box.SelectAll();
    Type("7.5");
    // The typed "7.5" is held in the field until Return. The model parameter, with a range of 0 to
    // 10, is still 1.
    EXPECT_FLOAT_EQ(p.Get(), 1.0f);
    EXPECT_TRUE(window.GetSkinData().IsCaptured());
    Type("\r");
    EXPECT_FLOAT_EQ(p.Get(), 7.5f);
    // After Return, the field shows the stored value again in its ".2" format.
    EXPECT_EQ(CFieldAccess::Of(box)->GetText(), "7.50");
    EXPECT_FALSE(window.GetSkinData().IsCaptured());
}

TEST_F(TextElementsTest, LoadFontReportsAMissingAttributeAndFilesThatDoNotLoadButKeepsTheirPaths)
{
    struct CCase
    {
        std::string attributes;
        std::string file;  // "" without "file"
        const char* reported;
    };
    host.Write("empty.ttf", "");
    // A directory named like a font file, so that loading from a path that is not a file is tried
    // as well.
    std::filesystem::create_directories(SkinPath("fonts.d"));
    // Each file case is reported as the message followed by the file's full path in the skin
    // folder. The case without a file has no path to name.
    const CCase cases[] = {{"", "", "Cannot load font. \"file\" attribute missing."},
                           {"file='missing.ttf'", "missing.ttf", "Could not load font "},
                           {"file='empty.ttf'", "empty.ttf", "Could not load font "},
                           {"file='fonts.d'", "fonts.d", "Could not load font "}};
    for (const CCase& c : cases) {
        // Every case fails the whole load, even though a TEXT follows the font.
        EXPECT_FALSE(Load("<LOAD_FONT " + c.attributes + "/><TEXT value='after'/>")) << c.attributes;
        const std::string report = Report(host);
        const std::string expected = c.file.empty() ? c.reported : c.reported + SkinPath(c.file.c_str());
        EXPECT_NE(report.find(expected), std::string::npos) << report;
        // A failed load still records the file's full path. Only the case without a file records
        // nothing.
        if (c.file.empty())
            EXPECT_TRUE(fontFiles.empty());
        else
            EXPECT_EQ(fontFiles, std::vector<std::string>{SkinPath(c.file.c_str())});
        // Each case unloads so that the next Load starts afresh.
        window.Unload();
    }
}

// A copy of the test font under a family of its own loads from the skin's folder; a text in that
// face then draws with it.
TEST_F(TextElementsTest, AFontFileBesideTheSkinLoadsAndTextsDrawInItsFace)
{
    // Writes a copy of the test font under the given family name and returns its path. The path is
    // empty when the test font cannot be found.
    const std::string font = TestSupport::WriteScratchFont(folder, "mono.ttf", "Zephal SkinUI 01");
    ASSERT_FALSE(font.empty()) << "the test font is missing: run scripts/setup";
    ASSERT_TRUE(Load("<LOAD_FONT file='mono.ttf'/>"
                     "<TEXT value='iiii' font_face='Zephal SkinUI 01' font_size='24'/>"
                     "<TEXT value='MMMM' font_face='Zephal SkinUI 01' font_size='24'/>"
                     "<TEXT value='iiii' font_size='24'/>"));
    // The LOAD_FONT element resolves a relative file name against the skin's folder.
    EXPECT_EQ(fontFiles, std::vector<std::string>{font});
    ASSERT_EQ(opened.size(), 3u);
    Graphics::CTextDrawer& narrow = Light<CTextLightWidget>(0).GetDrawer();
    ASSERT_NE(narrow.GetFont()->GetNativeFont(), nullptr);
    EXPECT_STREQ(narrow.GetFont()->GetNativeFont()->GetFamilyName(), "Zephal SkinUI 01");
    // Monospaced: as wide as the capitals, unlike the default face.
    EXPECT_EQ(CellSize(0).width, CellSize(1).width);
    // In the default face, "iiii" is narrower than the same text in the monospaced face.
    EXPECT_LT(CellSize(2).width, CellSize(0).width);
}

// A text skin drawn into the host's window: a text in a loaded face, a parameter's value and two
// edit boxes, with and without edges.
TEST_F(TextElementsTest, ATextSkinDrawsItsTextsAndBoxes)
{
    ASSERT_FALSE(TestSupport::WriteScratchFont(folder, "face.ttf", "Zephal SkinUI 02").empty());
    const std::string skin =
        "<SKIN background_color='#FFFFFF'><MODEL><PARAM id='p' min='-60' max='0' default='-12.34'/>"
        "<STRING id='s' default='edit me'/></MODEL><LOAD_FONT file='face.ttf'/>"
        "<COLUMN margin='6' spacing='6'>"
        "<TEXT value='Mono face' font_face='Zephal SkinUI 02' font_size='20' text_color='#1040A0'/>"
        "<PARAM_TEXT param_id='p' content='{value} dB' value_format='.1' text_color='#A01010'/>"
        "<TEXT_EDIT_BOX string_id='s'/>"
        "<TEXT_EDIT_BOX string_id='s' show_edges='false' background_color='#E0E0F0'/>"
        "</COLUMN></SKIN>";
    // The report is printed if the skin fails to open.
    ASSERT_TRUE(host.Open(window, host.Write("drawn.xml", skin))) << Report(host);
    ASSERT_EQ(opened.size(), 4u);
    // The value -12.34 with format ".1" is shown as "-12.3", followed by the content's " dB".
    EXPECT_STREQ(Light<CGUIParamTextWidget>(1).GetViewer().Get(), "-12.3 dB");
    host.desktop->Display();
    const Core::C2DSize size = window.GetSize();
    Graphics::CDIBBitmap picture(size, 32);
    CopyWindow(*host.window, size, picture);
    EXPECT_FALSE(TestSupport::WritePng(picture, "text-elements.png").empty());

    // Gives the pixel rectangle of an element's layout cell in the window.
    auto rectangle = [&](size_t index) {
        const auto& cell = dynamic_cast<Layout::CLayoutCell&>(*opened.at(index).cell);
        return Core::C2DRectangle(cell.GetPosition().x, cell.GetPosition().y, cell.GetSize().width,
                                  cell.GetSize().height);
    };
    auto rgb = [&](int x, int y) { return TestSupport::PixelAt(picture, x, y) & 0x00FFFFFFu; };
    // Each text draws in its colour inside its cell: some pixel there is mostly blue, or red.
    auto hasInk = [&](const Core::C2DRectangle& r, auto isInk) {
        // Scans every pixel of the rectangle. The channels are taken as red from bits 16 to 23,
        // green from bits 8 to 15 and blue from the low byte.
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (isInk(rgb(x, y) >> 16 & 0xFF, rgb(x, y) >> 8 & 0xFF, rgb(x, y) & 0xFF))
                    return true;
        return false;
    };
    // For the text colour #1040A0, blue minus red is 0xA0 - 0x10 = 144, well over the margin of
    // 60.
    EXPECT_TRUE(hasInk(rectangle(0), [](unsigned r, unsigned, unsigned b) { return b > r + 60; }));
    EXPECT_TRUE(hasInk(rectangle(1), [](unsigned r, unsigned, unsigned b) { return r > b + 60; }));
    // The parameter text draws in red only, so its cell has no blue pixel.
    EXPECT_FALSE(hasInk(rectangle(1), [](unsigned r, unsigned, unsigned b) { return b > r + 60; }));
    // The first box has its edge, the second's background reaches its border; both show their
    // string in dark glyphs.
    const Core::C2DRectangle edged = rectangle(2);
    // The edged box's left edge, 10 pixels down, is not white, while a pixel 4 pixels inside its
    // right side is.
    EXPECT_NE(rgb(edged.x, edged.y + 10), 0xFFFFFFu);
    EXPECT_EQ(rgb(edged.x + edged.width - 4, edged.y + 10), 0xFFFFFFu);
    const Core::C2DRectangle plain = rectangle(3);
    // Without edges, the box's background colour reaches its left edge.
    EXPECT_EQ(rgb(plain.x, plain.y + 10), 0xE0E0F0u);
    EXPECT_EQ(rgb(plain.x + plain.width - 4, plain.y + 10), 0xE0E0F0u);
    for (const Core::C2DRectangle& box : {edged, plain}) {
        // Shrinking the box by 2 pixels on each side keeps its edges out of the search for dark
        // glyphs.
        const Core::C2DRectangle inside(box.x + 2, box.y + 2, box.width - 4, box.height - 4);
        EXPECT_TRUE(hasInk(inside, [](unsigned r, unsigned g, unsigned b) { return r < 110 && g < 110 && b < 110; }));
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Hostile text skins: each loads or fails with a clear report, in bounded time and memory, and the
// handler ends at its root state.
TEST(TextElementsHostile, HostileTextSkinsReportClearlyInBoundedTimeAndMemory)
{
    struct CCase
    {
        const char* name;
        std::string body;
        bool loads;
        const char* reported;  // a part of the report, or null
    };
    // 1 MiB of one letter, with no spaces to break at.
    const std::string megabyte(1 << 20, 'x');
    // "word " repeated until the text reaches 1 MiB. Five-byte pieces stop at 209,716 of them,
    // which is 1,048,580 bytes.
    const std::string words = [] {
        std::string text;
        while (text.size() < (1u << 20))
            text += "word ";
        return text;
    }();
    // The cases include sizes beyond range, formats with conversions, fonts without a usable file,
    // and ids the model lacks.
    const CCase cases[] = {
        {"1 MB value", "<TEXT value='" + megabyte + "'/>", true, nullptr},
        {"1 MB of words, broken", "<TEXT value='" + words + "' width='100' word_break='true' multiline='true'/>", true,
         nullptr},
        {"value_format %n", "<PARAM_TEXT param_id='p' value_format='%n'/>", true, "Invalid value format"},
        {"value_format .1f%s", "<PARAM_TEXT_EDIT_BOX param_id='p' value_format='.1f%s'/>", true,
         "Invalid value format"},
        {"value_format 9999999999", "<PARAM_TEXT param_id='p' value_format='9999999999'/>", true,
         "Invalid value format"},
        {"edit box sizes", "<TEXT_EDIT_BOX string_id='s' width='2147483647' height='-2147483648'/>", true,
         "out of range"},
        {"text sizes", "<TEXT value='a' width='99999999999' height='nan'/>", true, "out of range"},
        {"font of a directory", "<LOAD_FONT file='.'/>", false, "Could not load font "},
        {"font without file", "<LOAD_FONT/>", false, "Cannot load font. \"file\" attribute missing."},
        {"unknown ids", "<TEXT string_id='nope'/><PARAM_TEXT_EDIT_BOX param_id='nope'/>", false, "nope"},
        {"no ids", "<TEXT_FIELD/><TEXT_EDIT_BOX/><PARAM_TEXT/><PARAM_TEXT_EDIT_BOX/>", true, nullptr},
    };
    // One host serves all the cases. Each case gets a new window and a new hostile.xml.
    CSkinHost host;
    for (const CCase& c : cases) {
        CGUISkinWindow window;
        const std::string path =
            host.Write("hostile.xml",
                       "<SKIN><MODEL><PARAM id='p'/><STRING id='s'/></MODEL><COLUMN>" + c.body + "</COLUMN></SKIN>");
        // As in the megabyte test, the peak is reset after the baseline so that it measures only
        // this case's open.
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = ProcessCpuSeconds();
        EXPECT_EQ(host.Open(window, path), c.loads) << c.name;
        EXPECT_LT(ProcessCpuSeconds() - start, 30.0) << c.name;
        // Peak allocation during the open stays under 256 MiB.
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, 256LL << 20) << c.name;
        const std::string report = Report(host);
        if (c.reported != nullptr) {
            EXPECT_NE(report.find(c.reported), std::string::npos) << c.name << ": " << report;
        }
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        // The handler's depths return to zero whether the skin loaded or failed partway through.
        EXPECT_EQ(handler.GetWidgetDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetCellDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetTextStyleDepth(), 0) << c.name;
        // Even a width of 2147483647 leaves the window no wider than the handler's pixel limit.
        EXPECT_LE(window.GetSize().width, CSkinUIElementsHandler::kMaxPixels) << c.name;
        // Draws each result once, whatever was loaded, before unloading for the next case.
        host.desktop->Display();
        window.Unload();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
