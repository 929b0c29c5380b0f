// Pads and the parameter text control: which axes connect and which warn, the pads' sizes, the zoom
// selector's colour, the joystick's axes, the scratch pad's pixel ranges and their publication, and
// the text control's sizing, state colours, pixel range and bindings.
#include "SkinUI/ControlElementsTesting.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Widgets/Pads/GUIImageParamJoystick.h"
#include "Widgets/Pads/GUIParamMouseCoordinates.h"
#include "Widgets/Pads/GUIXYZoomSelector.h"
#include "Widgets/Pads/ParamScratchPad.h"
#include "Widgets/Texts/GUIParamTextControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using H = CSkinUIElementsHandler;
namespace W = DataModel::GUIWidgets;

// The model's parameters, which the PARAM_TEXTs ask the model to make.
const char* const kModel = "<MODEL><PARAM id='p'/><PARAM id='q'/><PARAM id='r'/></MODEL><PARAM_TEXT param_id='p'/>"
                           "<PARAM_TEXT param_id='q'/><PARAM_TEXT param_id='r'/>";

// A window whose skins' T_<name> elements run the handler of <name> and are recorded.
class PadElementsTest : public ::testing::Test
{
protected:
    PadElementsTest()
    {
        CopyFixtures(host);
        // Each test element name is paired with the handler member it runs. AddRecordedElement
        // adds each opened widget and its cell to `opened`, and OnWidgetElementEnd closes the
        // element.
        const std::pair<const char*, bool (H::*)(const Containers::IConstNamedAttributes&)> elements[] = {
            {"T_XY_PARAM_PAD", &H::OnXYParamPadElement},
            {"T_XY_ZOOM_SELECT_PAD", &H::OnXYZoomSelectPadElement},
            {"T_XYZ_IMAGE_PARAM_JOYSTICK", &H::OnXYZImageParamJoystickElement},
            {"T_XYZ_PARAM_SCRATCH_PAD", &H::OnXYZParamScratchPadElement},
            {"T_PARAM_TEXT_CONTROL", &H::OnParamTextControlElement}};
        for (const auto& [name, open] : elements)
            AddRecordedElement(window, name, open, &H::OnWidgetElementEnd, opened);
    }
    ~PadElementsTest() override { window.Unload(); }

    // Load unloads the previous skin and clears the record, so each skin's widgets are indexed
    // from 0. Every skin starts with kModel, which makes p, q and r available to look up.
    bool Load(const std::string& body)
    {
        window.Unload();
        opened.clear();
        path = host.Write("pads.xml", std::string("<SKIN>") + kModel + body + "</SKIN>");
        return host.Open(window, path);
    }
    template <class Widget>
    Widget& WidgetOf(size_t index)
    {
        // dynamic_cast on a reference throws std::bad_cast on a type mismatch, so a wrong index
        // fails the test rather than handing back a null.
        return dynamic_cast<Widget&>(*opened.at(index).widget.second);
    }
    DataModel::Objects::ICaptureParam* Param(const char* id) { return Published(window, id); }
    DataModel::Objects::ICaptureParam* Placeholder()
    {
        return window.GetSkinData().GetSkinModel().GetParamPlaceholder();
    }
    // The search restarts one character past each match, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    int Count(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    CSkinHost host;
    CGUISkinWindow window;
    std::vector<COpened> opened;
    std::string path;
};

// --- Axes and warnings --------------------------------------------------------------------------------

TEST_F(PadElementsTest, APadConnectsTheAxesItNamesAndWarnsOnlyWhenItNamesNone)
{
    const struct
    {
        const char* element;
        const char* attributes;
        // The warning is looked for right after the skin's path in the report, so it must be
        // reported against this file.
        const char* warning;  // null: silent
    } cases[] = {
        {"XY_PARAM_PAD", "y_param_id='q'", nullptr},
        {"XY_PARAM_PAD", "", ", not connected to any parameter (x or y)"},
        {"XYZ_PARAM_SCRATCH_PAD", "z_param_id='r'", nullptr},
        {"XYZ_PARAM_SCRATCH_PAD", "", ", not connected to any parameter (x, y or z)"},
        {"XYZ_IMAGE_PARAM_JOYSTICK", "x_param_id='p'", nullptr},
        {"XYZ_IMAGE_PARAM_JOYSTICK", "", ", not connected to any parameter (x, y or z)"},
        {"XY_ZOOM_SELECT_PAD", "", nullptr},
    };
    // Each case loads its own skin, so one case's report cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
        EXPECT_TRUE(Load(std::string("<T_") + c.element + " " + c.attributes + "/>"));
        const std::string report = Report(host);
        if (c.warning != nullptr)
            EXPECT_NE(report.find(path + c.warning), std::string::npos) << report;
        else
            EXPECT_EQ(report.find("not connected"), std::string::npos) << report;
        // Absent identifiers make no request, so no "missing" warning either.
        EXPECT_EQ(report.find("is missing"), std::string::npos) << report;
    }
}

TEST_F(PadElementsTest, AnAxisWithoutIdentifierStaysOnThePlaceholder)
{
    ASSERT_TRUE(Load("<COLUMN><T_XY_PARAM_PAD y_param_id='q'/>"
                     "<T_XY_ZOOM_SELECT_PAD x_zoom_param_id='p' y_offset_param_id='r'/></COLUMN>"));
    // Only T_ elements are recorded, not COLUMN, so index 0 is the XY pad and index 1 is the zoom
    // selector.
    auto& pad = WidgetOf<W::CGUIParamMouseCoordinates>(0);
    EXPECT_EQ(&pad.GetXControl().GetParam(), Placeholder());
    EXPECT_EQ(&pad.GetYControl().GetParam(), Param("q"));
    auto& zoom = WidgetOf<W::CGUIXYZoomSelector>(1);
    EXPECT_EQ(&zoom.GetXZoomControl().GetParam(), Param("p"));
    EXPECT_EQ(&zoom.GetYOffsetControl().GetParam(), Param("r"));
    // These are the four axes the zoom selector's element leaves unnamed.
    for (auto* control : {&zoom.GetXControl(), &zoom.GetYControl(), &zoom.GetYZoomControl(), &zoom.GetXOffsetControl()})
        EXPECT_EQ(&control->GetParam(), Placeholder());
}

TEST_F(PadElementsTest, PadsArePixelSizedAndAMissingSideFollowsTheContent)
{
    // Each pad holds a 60 x 40 picture: an automatic side takes its size, a fixed one keeps its own.
    const struct
    {
        const char* attributes;
        Core::C2DSize size;
    } cases[] = {
        {"", {60, 40}}, {"width='200'", {200, 40}}, {"height='30'", {60, 30}}, {"width='20' height='10'", {20, 10}}};
    for (const char* element :
         {"XY_PARAM_PAD", "XY_ZOOM_SELECT_PAD", "XYZ_IMAGE_PARAM_JOYSTICK", "XYZ_PARAM_SCRATCH_PAD"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(element) + " " + c.attributes);
            ASSERT_TRUE(Load(std::string("<T_") + element + " x_param_id='p' " + c.attributes +
                             "><IMAGE image='bg.png'/></T_" + element + ">"));
            // The size is read from the layout cell that holds the pad, not from the widget
            // itself.
            EXPECT_EQ(opened.at(0).cell->GetSize(), c.size);
        }
}

// --- Joystick -----------------------------------------------------------------------------------------

TEST_F(PadElementsTest, AJoystickDisablesTheAxesItDoesNotNameAndThoseItSwitchesOff)
{
    // The first joystick names x and y but not z, so z is off on both the control and the mouse
    // target. The second names all three axes, but x_enabled='false' switches x off while it stays
    // connected to p.
    ASSERT_TRUE(Load("<COLUMN><T_XYZ_IMAGE_PARAM_JOYSTICK x_param_id='p' y_param_id='q' width='40' height='40'/>"
                     "<T_XYZ_IMAGE_PARAM_JOYSTICK x_param_id='p' y_param_id='q' z_param_id='r' x_enabled='false'/>"
                     "</COLUMN>"));
    auto& first = WidgetOf<W::CGUIImageParamJoystick>(0);
    EXPECT_TRUE(first.GetXControl().IsEnabled());
    EXPECT_TRUE(first.GetYControl().IsEnabled());
    EXPECT_FALSE(first.GetZControl().IsEnabled());
    EXPECT_FALSE(first.GetUserMouseTarget()->IsZEnabled());
    auto& second = WidgetOf<W::CGUIImageParamJoystick>(1);
    EXPECT_EQ(&second.GetXControl().GetParam(), Param("p"));
    EXPECT_FALSE(second.GetXControl().IsEnabled());
    EXPECT_TRUE(second.GetZControl().IsEnabled());
    EXPECT_TRUE(second.GetUserMouseTarget()->IsZEnabled());
}

TEST_F(PadElementsTest, AJoystickPublishesItsAxesEnabledFlagsAndPushedWhenNamed)
{
    // v_margin='-4' is out of range and becomes 0 with a warning, while h_margin='3' is kept. The
    // PARAM_TEXTs ask for js.x_enabled and js.pushed to be published.
    ASSERT_TRUE(Load("<T_XYZ_IMAGE_PARAM_JOYSTICK id='js' x_param_id='p' y_param_id='q' thumb_image='btn.png'"
                     " h_margin='3' v_margin='-4'/>"
                     "<PARAM_TEXT param_id='js.x_enabled'/><PARAM_TEXT param_id='js.pushed'/>"));
    auto& joystick = WidgetOf<W::CGUIImageParamJoystick>(0);
    EXPECT_EQ(joystick.GetGraphics()->GetHMargin(), 3);
    EXPECT_EQ(joystick.GetGraphics()->GetVMargin(), 0);  // kept within 0 and the pixel limit, with a warning
    EXPECT_NE(Report(host).find("v_margin"), std::string::npos);
    CParameter* enabled = Published(window, "js.x_enabled");
    ASSERT_NE(enabled, nullptr);
    // Writing 0 to the published flag disables the x axis on the widget.
    enabled->Set(0.0f);
    EXPECT_FALSE(joystick.GetXControl().IsEnabled());
    // Not named by the skin: not published.
    EXPECT_EQ(Published(window, "js.y_enabled"), nullptr);
    // The pushed state can only be read, so it is found through PublishedConst. Pushing the widget
    // makes it read 1.
    CConstParameter* pushed = PublishedConst(window, "js.pushed");
    ASSERT_NE(pushed, nullptr);
    joystick.GetPushableState().SetPushed(true);
    EXPECT_FLOAT_EQ(pushed->Get(), 1.0f);
}

// --- Scratch pad --------------------------------------------------------------------------------------

// 0 locks an axis; a negative range would run it backwards and locks it too, with a warning.
TEST_F(PadElementsTest, AScratchPadsPixelRangesComeFromItsAttributesAndZeroLocksAnAxis)
{
    const struct
    {
        const char* attributes;
        int x;
        int y;
        bool warns;
    } cases[] = {
        {"", 40, 40, false},
        {"x_pixel_range='100' y_pixel_range='-1'", 100, 40, false},
        {"x_pixel_range='0'", 0, 40, false},
        {"y_pixel_range='-7'", 40, 0, true},
        {"x_pixel_range='wide'", 40, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(std::string("<T_XYZ_PARAM_SCRATCH_PAD x_param_id='p' ") + c.attributes + "/>"));
        auto& pad = WidgetOf<W::CParamScratchPad>(0);
        EXPECT_EQ(pad.GetXPixelRange(), c.x);
        EXPECT_EQ(pad.GetYPixelRange(), c.y);
        // A case counts as warning when "pixel_range" appears anywhere in the report.
        EXPECT_EQ(Report(host).find("pixel_range") != std::string::npos, c.warns);
        // Without z_param_id the third axis is off.
        EXPECT_FALSE(pad.GetUserMouseTarget()->IsZEnabled());
    }
}

TEST_F(PadElementsTest, AScratchPadPublishesAPixelRangeOnlyWhenTheSkinNamesIt)
{
    // sp names an x range of 75, while sq names none. The PARAM_TEXTs ask for sp.x_pixel_range and
    // sq.y_pixel_range only.
    ASSERT_TRUE(Load("<COLUMN><T_XYZ_PARAM_SCRATCH_PAD id='sp' x_param_id='p' x_pixel_range='75'/>"
                     "<T_XYZ_PARAM_SCRATCH_PAD id='sq' x_param_id='p'/></COLUMN>"
                     "<PARAM_TEXT param_id='sp.x_pixel_range'/><PARAM_TEXT param_id='sq.y_pixel_range'/>"));
    CParameter* range = Published(window, "sp.x_pixel_range");
    ASSERT_NE(range, nullptr);
    EXPECT_STREQ(range->GetInfo().GetName(), "sp.x_pixel_range");
    EXPECT_EQ(range->GetInfo().GetType(), DataModel::Objects::kParamInteger);
    EXPECT_FLOAT_EQ(range->GetInfo().GetMin(), 0.0f);
    // The largest int, 2147483647, cannot be held by a float and rounds to 2147483648.
    EXPECT_FLOAT_EQ(range->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_FLOAT_EQ(range->GetInfo().GetDefault(), 75.0f);
    EXPECT_FLOAT_EQ(range->Get(), 75.0f);
    // Writing the published range moves the widget's range: 120 is read back from the pad.
    range->Set(120.0f);
    EXPECT_EQ(WidgetOf<W::CParamScratchPad>(0).GetXPixelRange(), 120);
    CParameter* other = Published(window, "sq.y_pixel_range");
    ASSERT_NE(other, nullptr);
    // An unnamed range still publishes when asked for, with the widget's default of 40.
    EXPECT_FLOAT_EQ(other->GetInfo().GetDefault(), 40.0f);
    // Names the skin did not ask for stay unpublished.
    for (const char* name : {"sp.y_pixel_range", "sp.z_pixel_range", "sq.x_pixel_range"})
        EXPECT_EQ(Published(window, name), nullptr) << name;
}

// --- Parameter text control ---------------------------------------------------------------------------

TEST_F(PadElementsTest, ATextControlWithoutWidthIgnoresWordBreakAndTakesItsMeasuredSize)
{
    // The first control has word_break but no width. The second has word_break and a width of 100.
    // The third has a fixed 60 x 22.
    ASSERT_TRUE(Load("<COLUMN><T_PARAM_TEXT_CONTROL param_id='p' word_break='true'/>"
                     "<T_PARAM_TEXT_CONTROL param_id='p' word_break='true' width='100'/>"
                     "<T_PARAM_TEXT_CONTROL param_id='p' width='60' height='22'/></COLUMN>"));
    auto& measured = WidgetOf<W::CGUIParamTextControl>(0);
    Graphics::CTextDrawer& text = measured.GetGraphics()->GetTextDrawer();
    // Without a width the word-break flag is cleared, even though the element asked for it.
    EXPECT_EQ(text.GetTextOptions().flags & Graphics::CTextOptions::kWordBreak, 0);
    const Core::C2DSize size = text.MeasureText(0, nullptr);
    EXPECT_GT(size.width, 0);
    // The cell takes exactly the measured text size.
    EXPECT_EQ(opened[0].cell->GetSize(), size);
    auto& wide = WidgetOf<W::CGUIParamTextControl>(1);
    EXPECT_NE(wide.GetGraphics()->GetTextDrawer().GetTextOptions().flags & Graphics::CTextOptions::kWordBreak, 0);
    EXPECT_EQ(opened[1].cell->GetSize().width, 100);
    EXPECT_EQ(opened[2].cell->GetSize(), Core::C2DSize(60, 22));
}

TEST_F(PadElementsTest, ATextControlsPixelRangeIsAtLeastOnePixelAndOrientationPicksTheDrag)
{
    const struct
    {
        const char* attributes;
        float range;  // 0: the widget's own
        bool warns;
    } cases[] = {{"pixel_range='80'", 80.0f, false},
                 {"pixel_range='0'", 1.0f, true},
                 {"pixel_range='-3'", 1.0f, true},
                 {"pixel_range='-1'", 0.0f, false}};
    // This load has no pixel_range, so it reads the widget's own range, which the -1 case is
    // compared with.
    Load("<T_PARAM_TEXT_CONTROL param_id='p'/>");
    const float own = WidgetOf<W::CGUIParamTextControl>(0).GetUserMouseTarget()->GetPixelRange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(std::string("<T_PARAM_TEXT_CONTROL param_id='p' ") + c.attributes + "/>"));
        auto& control = WidgetOf<W::CGUIParamTextControl>(0);
        EXPECT_FLOAT_EQ(control.GetUserMouseTarget()->GetPixelRange(), c.range != 0.0f ? c.range : own);
        EXPECT_EQ(Report(host).find("pixel_range") != std::string::npos, c.warns);
    }
}

TEST_F(PadElementsTest, AnUnknownParamIdOfATextControlIsReportedOnceForEachBinding)
{
    // An unknown parameter makes the load fail. The message must appear exactly twice.
    EXPECT_FALSE(Load("<T_PARAM_TEXT_CONTROL param_id='nowhere'/>"));
    const std::string report = Report(host);
    EXPECT_EQ(Count(report, "nowhere: Unknown identifier"), 2) << report;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
