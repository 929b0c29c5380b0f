// The knob, slider and meters built from a skin: positions from the film strip, drag direction and
// range, the bar's preferred size, mouse sensitivity, published positions, hostile numbers, and a
// drawn picture of all four.
#include "Graphics/Bitmap.h"
#include "Graphics/DrawSurface.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/EventRecorders.h"
#include "Support/PngOutput.h"
#include "Widgets/Meters/GUIImageParamKnob.h"
#include "Widgets/Meters/GUIImageParamLinearMeter.h"
#include "Widgets/Meters/GUIImageParamMeter.h"
#include "Widgets/Meters/SkinLinearParamSlider.h"
#include "Widgets/support/InputEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DSize;
using DataModel::GUIWidgets::CGUIImageParamKnob;
using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using DataModel::GUIWidgets::CSkinLinearParamSlider;
using H = CSkinUIElementsHandler;
using WidgetsTest::CTestMouseEvent;

// The four elements recorded as T_KNOB, T_SLIDER, T_METER and T_BAR_METER, over a model with a
// continuous "gain" (0 to 10, at 2.5) and a five-valued integer "mode"; the fixture pictures lie
// beside the skin (knob_strip.png: 8 frames of 24 x 24 stacked; bar_h.png 100 x 10, thumb_h.png
// 11 x 21; bar_v.png 10 x 100, thumb_v.png 21 x 9; each bar with its "_selected" picture).
class KnobElementsTest : public ::testing::Test
{
protected:
    // Copies the fixture pictures beside the skin, then records the four test elements. Each
    // element a load opens is appended to opened, so the tests index it by the order of the
    // elements in the body.
    KnobElementsTest()
    {
        CopyFixtures(host);
        AddRecordedElement(window, "T_KNOB", &H::OnImageParamKnobElement, &H::OnWidgetElementEnd, opened);
        AddRecordedElement(window, "T_SLIDER", &H::OnImageParamSliderElement, &H::OnWidgetElementEnd, opened);
        AddRecordedElement(window, "T_METER", &H::OnImageParamMeterElement, &H::OnWidgetElementEnd, opened);
        AddRecordedElement(window, "T_BAR_METER", &H::OnImageParamLinearMeterElement, &H::OnWidgetElementEnd, opened);
    }
    // Releases the loaded skin before the members are destroyed. Tests that unload inside their
    // own loops make this a second Unload of the same window.
    ~KnobElementsTest() override { window.Unload(); }

    // Writes the skin to knobs.xml with the body inside a COLUMN, opens it and returns whether the
    // open succeeded. Each call overwrites the same file.
    bool Load(const std::string& body)
    {
        // The PARAM_TEXT elements make the model build the parameters the recorded elements name.
        const bool loaded =
            host.Open(window, host.Write("knobs.xml", "<SKIN><MODEL><PARAM id='gain' min='0' max='10' "
                                                      "default='2.5'/><PARAM id='mode' type='integer' min='0' "
                                                      "max='4'/></MODEL><PARAM_TEXT param_id='gain'/>"
                                                      "<PARAM_TEXT param_id='mode'/><COLUMN>" +
                                                          body + "</COLUMN></SKIN>"));
        // Kept after every load, failed or not, so an assertion can stream it and Warned can
        // search it.
        report = Report(host);
        return loaded;
    }
    template <class Widget>
    Widget& WidgetAt(size_t index)
    {
        // at() throws on an index past the recorded elements, and the cast of a reference throws
        // std::bad_cast on a widget of another type. Either way a wrong index or element fails the
        // test instead of reading a bad pointer.
        return dynamic_cast<Widget&>(*opened.at(index).widget.second);
    }
    // The size of the layout cell the element was placed in, checked against the widget's own
    // graphics size.
    C2DSize CellSize(size_t index) { return opened.at(index).cell->GetSize(); }
    // Whether the last load's report (its warnings and errors) holds the text.
    bool Warned(const std::string& text) const { return report.find(text) != std::string::npos; }

    // Writes the skin files, opens them into the window and keeps their reports.
    CSkinHost host;
    CGUISkinWindow window;
    // One entry per recorded element opened, holding its widget and its layout cell. Tests that
    // load more than once clear it first.
    std::vector<COpened> opened;
    std::string report;
};

// --- Knob ---------------------------------------------------------------------------------------------

TEST_F(KnobElementsTest, AKnobHasOnePositionPerFrameUnlessPositionsCountSaysOtherwise)
{
    // Each case gives the expected display steps and frame size; the size is zero without a
    // picture. The 24 x 192 strip cut into 8 stacked frames gives 24 x 24, and without
    // images_count it is cut into 2 frames of 24 x 96. Cut sideways into 8, the 24-pixel width
    // gives frames 3 wide and the full 192 high. positions_count 5 overrides the 64 frames.
    const struct
    {
        const char* attributes;
        int steps;
        C2DSize size;
    } cases[] = {
        {"param_id='gain' image='knob_strip.png' images_count='8'", 8, {24, 24}},
        {"param_id='gain' images_count='64'", 64, {0, 0}},
        {"param_id='gain' images_count='64' positions_count='5'", 5, {0, 0}},
        {"param_id='gain' image='knob_strip.png'", 2, {24, 96}},
        {"param_id='gain' image='knob_strip.png' images_count='8' image_orientation='horizontal'", 8, {3, 192}},
        // Capped by the integer parameter's own five positions.
        {"param_id='mode' images_count='64'", 5, {0, 0}},
    };
    // All cases go into one skin, so a single load opens every knob.
    std::string body;
    for (const auto& c : cases)
        body += std::string("<T_KNOB ") + c.attributes + "/>";
    ASSERT_TRUE(Load(body)) << report;
    // One opened entry per case shows that no knob was refused.
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& knob = WidgetAt<CGUIImageParamKnob>(i);
        // The display steps come from the knob's parameter control, not from the picture.
        EXPECT_EQ(knob.GetParamControl().GetDisplaySteps(), cases[i].steps) << cases[i].attributes;
        EXPECT_EQ(knob.GetGraphics()->GetSize(), cases[i].size) << cases[i].attributes;
        EXPECT_EQ(CellSize(i), cases[i].size) << cases[i].attributes;
    }
}

TEST_F(KnobElementsTest, OnlyTheExactTextHorizontalDragsAKnobSideways)
{
    // Only the lower-case "horizontal" drags sideways. The capitalised and empty texts fall back
    // to the upright drag, like an absent attribute.
    const struct
    {
        const char* orientation;  // null: absent
        bool horizontal;
    } cases[] = {{nullptr, false}, {"horizontal", true}, {"vertical", false}, {"Horizontal", false}, {"", false}};
    std::string body;
    // With 1000 frames one step is 1/999 of the range, about 0.001, so quantising the value stays
    // inside the 0.002 tolerance used below.
    for (const auto& c : cases)
        body += c.orientation != nullptr
                    ? std::string("<T_KNOB param_id='gain' images_count='1000' orientation='") + c.orientation + "'/>"
                    : std::string("<T_KNOB param_id='gain' images_count='1000'/>");
    ASSERT_TRUE(Load(body));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& knob = WidgetAt<CGUIImageParamKnob>(i);
        // Normalised start: gain's 2.5 of 0 to 10 is 0.25 for the first knob. Each later knob
        // starts there as well, because of the reset at the end of each case.
        const float start = knob.GetParamControl().GetValue();
        // The drag uses the knob's default pixel range of 60, the value the pixel_range test
        // expects when the attribute is absent.
        GUI::IMouseTarget& mouse = *knob.GetUserMouseTarget();
        // 30 pixels right and 15 up, of 60: a sideways drag moves by a half, an upright one by a quarter.
        mouse.OnLButtonDown(CTestMouseEvent({10, 40}, {}, {GUI::kButtonLeft}));
        mouse.OnMouseDrag(CTestMouseEvent({40, 25}, {}, {GUI::kButtonLeft}));
        // Releasing the button ends the drag, so the next knob's press begins a fresh one.
        mouse.OnLButtonUp(CTestMouseEvent({40, 25}));
        // From 0.25 the larger move, 0.5, ends at 0.75, so neither result is clipped at an end of
        // the range.
        EXPECT_NEAR(knob.GetParamControl().GetValue() - start, cases[i].horizontal ? 0.5f : 0.25f, 0.002f)
            << (cases[i].orientation != nullptr ? cases[i].orientation : "absent");
        // All five knobs drive the same gain, so putting this one back at 0.25 also sets where the
        // next knob starts.
        knob.GetParamControl().SetPosition(0.25f);
    }
}

TEST_F(KnobElementsTest, PixelRangeMinusOneIsTheKnobsOwnAndNonPositiveRangesBecomeOne)
{
    // A pixel_range of -1 and the text none both keep the knob's own 60. Zero and other negatives
    // are raised to 1, with a warning naming the attribute.
    const struct
    {
        const char* range;
        float expected;
        bool warns;
    } cases[] = {
        {"30", 30.0f, false}, {"-1", 60.0f, false}, {"0", 1.0f, true}, {"-5", 1.0f, true}, {"none", 60.0f, false}};
    // Each range is loaded on its own so the report holds only that knob's warning.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        // The recorder appends, so the list is emptied for WidgetAt(0) to find this load's knob.
        opened.clear();
        ASSERT_TRUE(Load(std::string("<T_KNOB param_id='gain' pixel_range='") + c.range + "'/>"));
        auto& knob = WidgetAt<CGUIImageParamKnob>(0);
        // The mouse and keyboard targets must carry the same range.
        EXPECT_FLOAT_EQ(knob.GetUserMouseTarget()->GetPixelRange(), c.expected);
        EXPECT_FLOAT_EQ(knob.GetUserKeyboardTarget()->GetPixelRange(), c.expected);
        EXPECT_EQ(Warned("\"pixel_range\""), c.warns);
        // Unloaded before the next iteration loads into the same window.
        window.Unload();
    }
}

// --- Sizes of the bars ----------------------------------------------------------------------------------

TEST_F(KnobElementsTest, ABarPrefersTheSizeThatHoldsItAndTheThumbAtBothEnds)
{
    // Expected preferred sizes. Horizontally, 110 is the 100-pixel bar plus 5 at each end (half
    // the 11-pixel thumb, rounded down), and 21 is the thumb's height. Margins of 5 on both sides
    // take that room back, leaving 100. The vertical bar meter fits the same rule: 100 plus 4 at
    // each end for the 9-pixel thumb, less margin_after's 4, gives 104. An explicit width or
    // height replaces only its own side. Without a thumb the bar's 100 x 10 is kept, and without
    // any picture the size is 0 x 0.
    const struct
    {
        const char* element;
        const char* attributes;
        C2DSize size;
    } cases[] = {
        {"T_SLIDER", "orientation='horizontal' image='bar_h.png' thumb_image='thumb_h.png'", {110, 21}},
        {"T_SLIDER",
         "orientation='horizontal' image='bar_h.png' thumb_image='thumb_h.png' margin_before='5' "
         "margin_after='5'",
         {100, 21}},
        {"T_SLIDER", "image='bar_v.png' thumb_image='thumb_v.png' thumb_v_center='0' margin_after='4'", {21, 108}},
        {"T_SLIDER", "orientation='horizontal' image='bar_h.png' thumb_image='thumb_h.png' width='50'", {50, 21}},
        {"T_SLIDER", "orientation='horizontal' image='bar_h.png' thumb_image='thumb_h.png' height='30'", {110, 30}},
        {"T_SLIDER", "orientation='horizontal' image='bar_h.png'", {100, 10}},
        {"T_SLIDER", "", {0, 0}},
        // The linear meter sizes the same way but always centres both pictures.
        {"T_BAR_METER",
         "orientation='horizontal' image='bar_h.png' thumb_image='thumb_h.png' thumb_v_center='0'",
         {110, 21}},
        {"T_BAR_METER", "image='bar_v.png' thumb_image='thumb_v.png' margin_after='4'", {21, 104}},
    };
    // Every bar goes into one skin, with the same gain parameter.
    std::string body;
    for (const auto& c : cases)
        body += std::string("<") + c.element + " param_id='gain' " + c.attributes + "/>";
    ASSERT_TRUE(Load(body)) << report;
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& widget = *opened[i].widget.second;
        // Both the widget's whole graphics and its layout cell must take the preferred size.
        EXPECT_EQ(widget.GetRecursiveGraphics()->GetSize(), cases[i].size) << cases[i].attributes;
        EXPECT_EQ(CellSize(i), cases[i].size) << cases[i].attributes;
    }
}

TEST_F(KnobElementsTest, ASliderTakesPositionsCountAndItsOrientation)
{
    // The second slider's capitalised orientation is not the exact keyword, so it stays vertical.
    ASSERT_TRUE(Load("<T_SLIDER param_id='gain' positions_count='5' orientation='horizontal'/>"
                     "<T_SLIDER param_id='gain' orientation='Horizontal'/>"));
    auto& horizontal = WidgetAt<CSkinLinearParamSlider>(0);
    EXPECT_EQ(horizontal.GetParamControl().GetDisplaySteps(), 5);
    // The bar picture and the mouse target must agree on the orientation, so drags follow the
    // drawn bar.
    EXPECT_TRUE(horizontal.GetGraphics()->GetBar().IsHorizontal());
    EXPECT_TRUE(horizontal.GetUserMouseTarget()->IsHorizontal());
    auto& vertical = WidgetAt<CSkinLinearParamSlider>(1);
    // Without positions_count the slider reports -1 display steps rather than a count.
    EXPECT_EQ(vertical.GetParamControl().GetDisplaySteps(), -1);
    EXPECT_FALSE(vertical.GetGraphics()->GetBar().IsHorizontal());
}

// --- Meters ----------------------------------------------------------------------------------------------

TEST_F(KnobElementsTest, MetersAreMouseSensitiveOnlyWhenAskedAndControlsUnlessRefused)
{
    // Meters default to not mouse sensitive and need mouse_sensitive='true'. Knobs and sliders
    // default to sensitive and need 'false' to refuse.
    const struct
    {
        const char* element;
        const char* sensitive;  // null: absent
        bool expected;
    } cases[] = {
        {"T_METER", nullptr, false},   {"T_METER", "true", true},    {"T_BAR_METER", nullptr, false},
        {"T_BAR_METER", "true", true}, {"T_KNOB", nullptr, true},    {"T_KNOB", "false", false},
        {"T_SLIDER", nullptr, true},   {"T_SLIDER", "false", false},
    };
    std::string body;
    for (const auto& c : cases)
        body += std::string("<") + c.element + " param_id='gain'" +
                (c.sensitive != nullptr ? std::string(" mouse_sensitive='") + c.sensitive + "'" : std::string()) + "/>";
    ASSERT_TRUE(Load(body));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(opened[i].widget.second->IsMouseSensitive(), cases[i].expected) << cases[i].element << i;
}

TEST_F(KnobElementsTest, AFilmStripMeterShowsTheFrameOfItsPositionAndPublishesItReadOnly)
{
    // The meter and the knob share gain. Each publishes its position as id.value because the
    // PARAM_TEXT elements refer to those names.
    ASSERT_TRUE(Load("<T_METER id='m' param_id='gain' image='knob_strip.png' images_count='8'/>"
                     "<T_KNOB id='k' param_id='gain' images_count='8'/>"
                     "<PARAM_TEXT param_id='m.value'/><PARAM_TEXT param_id='k.value'/>"));
    auto& meter = WidgetAt<CGUIImageParamMeter>(0);
    EXPECT_EQ(meter.GetGraphics()->GetSize(), C2DSize(24, 24));
    EXPECT_EQ(meter.GetViewer().GetDisplaySteps(), 8);
    // The meter's position is found only as a read-only parameter, while the knob's is writable.
    EXPECT_EQ(Published(window, "m.value"), nullptr);
    CConstParameter* position = PublishedConst(window, "m.value");
    ASSERT_NE(position, nullptr);
    CParameter* knob = Published(window, "k.value");
    ASSERT_NE(knob, nullptr);
    // 2.5 of 10 on 8 positions is position 2 of 7.
    EXPECT_FLOAT_EQ(position->Get(), 2.0f / 7.0f);
    // Setting the knob's position to its end moves gain. The meter on the same gain follows to 1.0
    // and shows its last frame, 7 of 0 to 7.
    knob->Set(1.0f);
    EXPECT_FLOAT_EQ(position->Get(), 1.0f);
    EXPECT_EQ(meter.GetGraphics()->GetDrawer().GetFrame(), 7);
}

// --- Gestures ----------------------------------------------------------------------------------------

// Counts the window's gesture notifications.
struct CWindowGestures
{
    // Subscribes the two counters to the skin's begin- and end-capture events.
    explicit CWindowGestures(ISkinUI& skin) : m_Skin(skin)
    {
        skin.GetBeginCaptureEvent().AddListener(&begins);
        skin.GetEndCaptureEvent().AddListener(&ends);
    }
    // Unsubscribes before the counters are destroyed with this object, so the events keep no
    // pointer to them.
    ~CWindowGestures()
    {
        m_Skin.GetBeginCaptureEvent().RemoveListener(&begins);
        m_Skin.GetEndCaptureEvent().RemoveListener(&ends);
    }
    // Notifications of a capture beginning; the test reads them with Take after each script.
    TestSupport::CChangeCounter begins;
    TestSupport::CChangeCounter ends;

private:
    // The skin must outlive this object, since the destructor reaches it.
    ISkinUI& m_Skin;
};

TEST_F(KnobElementsTest, EachDragClickWheelStepAndKeyPressIsOneGestureOfTheWindow)
{
    ASSERT_TRUE(Load("<T_KNOB param_id='gain'/><T_SLIDER param_id='gain' image='bar_h.png' thumb_image='thumb_h.png' "
                     "orientation='horizontal'/>"));
    using WidgetsTest::CTestKeyEvent;
    using WidgetsTest::CTestWheelEvent;
    // Each script acts through the widget's mouse and keyboard targets. movesKnob says whether the
    // knob's value should change.
    const struct
    {
        const char* name;
        void (*act)(GUI::IMouseTarget& mouse, GUI::IKeyboardTarget& keys);
        bool movesKnob;  // a click moves the slider to the point, not the knob
    } scripts[] = {
        {"drag",
         [](GUI::IMouseTarget& mouse, GUI::IKeyboardTarget&) {
             // A press, two drag steps and a release must still count as one gesture.
             mouse.OnLButtonDown(CTestMouseEvent({5, 10}, {}, {GUI::kButtonLeft}));
             mouse.OnMouseDrag(CTestMouseEvent({30, 4}, {}, {GUI::kButtonLeft}));
             mouse.OnMouseDrag(CTestMouseEvent({60, 2}, {}, {GUI::kButtonLeft}));
             mouse.OnLButtonUp(CTestMouseEvent({60, 2}));
         },
         true},
        {"click",
         [](GUI::IMouseTarget& mouse, GUI::IKeyboardTarget&) {
             // A press and release at x 80 with no drag. The slider moves to the point; the knob
             // stays put.
             mouse.OnLButtonDown(CTestMouseEvent({80, 10}, {}, {GUI::kButtonLeft}));
             mouse.OnLButtonUp(CTestMouseEvent({80, 10}));
         },
         false},
        {"wheel step", [](GUI::IMouseTarget& mouse, GUI::IKeyboardTarget&) { mouse.OnMouseWheel(CTestWheelEvent(-1)); },
         true},
        {"key press",
         [](GUI::IMouseTarget&, GUI::IKeyboardTarget& keys) {
             const CTestKeyEvent up(GUI::kKeyUp);
             // The repeated key down must not open a second gesture.
             keys.OnKeyDown(up);
             keys.OnKeyDown(up);  // auto-repeat
             keys.OnKeyUp(up);
         },
         true},
    };
    // Counting starts after the load, so only the scripts' gestures are counted.
    CWindowGestures gestures(*window.GetSkinUI());
    for (size_t i = 0; i < opened.size(); ++i) {
        // The cast reaches the user mouse and keyboard targets of either widget.
        auto& widget = dynamic_cast<GUI::CLightWidget&>(*opened[i].widget.second);
        for (const auto& script : scripts) {
            // gain goes back to 5, the middle of 0 to 10, before every script. Each script can
            // then move it either way without stopping at an end and reading as unmoved.
            Published(window, "gain")->Set(5.0f);
            script.act(*widget.GetUserMouseTarget(), *widget.GetUserKeyboardTarget());
            // The slider, at index 1, moves for every script; the knob moves only where movesKnob
            // is set.
            EXPECT_EQ(Published(window, "gain")->Get() != 5.0f, i == 1 || script.movesKnob) << script.name << " " << i;
            // Each script is expected to give exactly one begin and one end, key auto-repeat
            // included. The expectation of 1 on every pass relies on Take returning the count
            // since the previous Take.
            EXPECT_EQ(gestures.begins.Take(), 1) << script.name << " " << i;
            EXPECT_EQ(gestures.ends.Take(), 1) << script.name << " " << i;
            // No capture may be left open once the script ends.
            EXPECT_FALSE(window.GetSkinUI()->IsCapturing()) << script.name << " " << i;
        }
    }
}

// --- Hostile numbers ------------------------------------------------------------------------------------

TEST_F(KnobElementsTest, HostileNumbersAreClampedWithAWarningAndTheWidgetsStillWork)
{
    // Each element must load, warn only about the attribute that was clamped, and still work. A
    // null warned requires an empty report, so a huge images_count with a picture, and extreme
    // fine_ratio or positions_count, must load silently.
    const struct
    {
        const char* element;
        const char* attributes;
        const char* warned;  // the attribute named in the warning, null for none
    } cases[] = {
        {"T_KNOB", "images_count='0'", "\"images_count\""},
        {"T_KNOB", "images_count='-1'", "\"images_count\""},
        {"T_KNOB", "images_count='1000000000' image='knob_strip.png'", nullptr},
        {"T_METER", "images_count='0' image='knob_strip.png'", "\"images_count\""},
        {"T_METER", "images_count='1000000000' image='knob_strip.png'", nullptr},
        {"T_KNOB", "pixel_range='0'", "\"pixel_range\""},
        {"T_SLIDER", "pixel_range='0' image='bar_h.png'", "\"pixel_range\""},
        {"T_KNOB", "fine_ratio='2147483647' positions_count='11'", nullptr},
        {"T_SLIDER", "fine_ratio='2147483647' positions_count='2147483647'", nullptr},
        {"T_SLIDER", "margin_before='2147483647' margin_after='-2147483648' image='bar_h.png'", "\"margin_before\""},
        {"T_SLIDER", "h_center='99999999' thumb_v_center='-7' thumb_image='thumb_h.png'", "\"h_center\""},
        {"T_BAR_METER", "width='2147483647' height='-3' image='bar_v.png'", "\"width\""},
    };
    // One load per case, so the report holds only this element's warnings.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
        // The recorder appends, so the list is emptied to keep this load's element at index 0.
        opened.clear();
        ASSERT_TRUE(Load(std::string("<") + c.element + " param_id='gain' " + c.attributes + "/>"));
        ASSERT_EQ(opened.size(), 1u);
        if (c.warned != nullptr)
            EXPECT_TRUE(Warned(c.warned)) << report;
        else
            EXPECT_EQ(report, "");
        GUI::ILightWidget& widget = *opened[0].widget.second;
        // Drawn, dragged, wheeled and put in fine mode without a fault or a position out of range.
        Graphics::CDIBBitmap target(C2DSize(64, 64), 32);
        {
            std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
            widget.GetRecursiveGraphics()->Draw(*surface, nullptr);
        }
        // A widget without a user mouse target skips the gestures.
        if (GUI::IMouseTarget* mouse = dynamic_cast<GUI::CLightWidget&>(widget).GetUserMouseTarget()) {
            // Shift is held through the press and the drag, and the drag ends at y -30, outside
            // the widget.
            mouse->OnLButtonDown(CTestMouseEvent({1, 1}, {GUI::kModifierShift}, {GUI::kButtonLeft}));
            mouse->OnMouseDrag(CTestMouseEvent({9, -30}, {GUI::kModifierShift}, {GUI::kButtonLeft}));
            mouse->OnLButtonUp(CTestMouseEvent({9, -30}));
            mouse->OnMouseWheel(WidgetsTest::CTestWheelEvent(3));
        }
        // Whatever numbers were clamped, gain must stay within its 0 to 10.
        const float gain = Published(window, "gain")->Get();
        EXPECT_GE(gain, 0.0f);
        EXPECT_LE(gain, 10.0f);
        EXPECT_FALSE(window.GetSkinUI()->IsCapturing());
        // Unloaded so the next case loads into an empty window.
        window.Unload();
    }
}

// --- Registration and drawing --------------------------------------------------------------------------

TEST_F(KnobElementsTest, TheLanguagesElementsBuildAndPublishTheirPositions)
{
    // The skin language's own element names build the same widgets as the T_ test elements, and
    // each publishes its id.value.
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB id='k' param_id='gain' image='knob_strip.png' images_count='8'/>"
                     "<IMAGE_PARAM_SLIDER id='s' param_id='gain' image='bar_h.png' thumb_image='thumb_h.png' "
                     "orientation='horizontal'/>"
                     "<IMAGE_PARAM_METER id='m' param_id='gain' image='knob_strip.png' images_count='8'/>"
                     "<IMAGE_PARAM_LINEAR_METER id='l' param_id='gain' image='bar_v.png'/>"
                     "<PARAM_TEXT param_id='k.value'/><PARAM_TEXT param_id='s.value'/>"
                     "<PARAM_TEXT param_id='m.value'/><PARAM_TEXT param_id='l.value'/>"
                     "<PARAM_TEXT param_id='k.pushed'/>"))
        << report;
    // The knob and the slider publish writable positions.
    for (const char* name : {"k.value", "s.value"})
        EXPECT_NE(Published(window, name), nullptr) << name;
    // The meters publish only read-only positions.
    for (const char* name : {"m.value", "l.value"}) {
        EXPECT_EQ(Published(window, name), nullptr) << name;
        EXPECT_NE(PublishedConst(window, name), nullptr) << name;
    }
    // The knob alone publishes whether it is pushed.
    CConstParameter* pushed = PublishedConst(window, "k.pushed");
    ASSERT_NE(pushed, nullptr);
    // No press has happened, so pushed reads 0.
    EXPECT_FLOAT_EQ(pushed->Get(), 0.0f);
    // The slider writes gain's middle, and the linear meter on the same gain reads it back.
    Published(window, "s.value")->Set(0.5f);
    EXPECT_FLOAT_EQ(PublishedConst(window, "l.value")->Get(), 0.5f);
}

TEST_F(KnobElementsTest, TheFourElementsDraw)
{
    // The order fixes the indices used by WidgetAt(2) and by places.
    ASSERT_TRUE(Load("<T_KNOB param_id='gain' image='knob_strip.png' images_count='8'/>"
                     "<T_SLIDER param_id='gain' image='bar_h.png' thumb_image='thumb_h.png' orientation='horizontal'/>"
                     "<T_METER param_id='gain' image='knob_strip.png' images_count='8'/>"
                     "<T_BAR_METER param_id='gain' image='bar_v.png' thumb_image='thumb_v.png'/>"));
    ASSERT_EQ(opened.size(), 4u);
    // 7.5 of 10 puts every element at position 0.75.
    Published(window, "gain")->Set(7.5f);
    // The film-strip meter is drawn disabled; none of the pixel checks reads it.
    WidgetAt<CGUIImageParamMeter>(2).SetEnabled(false);
    Graphics::CDIBBitmap target(C2DSize(180, 120), 32);
    // Where each element is drawn, in opened order: knob, slider, meter, bar meter.
    const Core::C2DPoint places[] = {{5, 5}, {40, 10}, {5, 60}, {160, 5}};
    {
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        // A white fill, so pixels outside the elements have a known colour.
        surface->SetFillColor(Graphics::CColor(255, 255, 255));
        surface->FillRectangle(Core::C2DRectangle(0, 0, 180, 120));
        for (size_t i = 0; i < 4; ++i) {
            // Each element draws at its own place. The translation is then undone so the next one
            // starts from the bitmap's origin.
            surface->Translate(places[i]);
            opened[i].widget.second->GetRecursiveGraphics()->Draw(*surface, nullptr);
            surface->Translate(Core::C2DPoint(-places[i].x, -places[i].y));
        }
    }
    // The picture is written out; the test requires only a non-empty result from WritePng.
    EXPECT_FALSE(TestSupport::WritePng(target, "knob-elements.png").empty());
    // The knob shows frame 5 of 8 (0.75 of 7 rounds to 5): its pointer is right of the centre.
    EXPECT_EQ(TestSupport::PixelAt(target, 5 + 18, 5 + 8) & 0x00FFFFFFu, 0x00DC1E1Eu);
    // The horizontal slider is lit (green) left of the thumb and dark right of it.
    EXPECT_EQ(TestSupport::PixelAt(target, 40 + 20, 10 + 10) & 0x00FFFFFFu, 0x0028A03Cu);
    // The mask drops the top byte so only the colour channels are compared. At 0.75 the thumb sits
    // near 5 + 75 = 80 pixels into the slider, so 20 in lies left of it and 100 in lies right of
    // it.
    EXPECT_EQ(TestSupport::PixelAt(target, 40 + 100, 10 + 10) & 0x00FFFFFFu, 0x00282828u);
    // The vertical meter fills from the bottom.
    EXPECT_EQ(TestSupport::PixelAt(target, 160 + 10, 5 + 100) & 0x00FFFFFFu, 0x00C88C1Eu);
    // 12 pixels down lies near the meter's top, above a fill that rises three quarters of the bar
    // from the bottom.
    EXPECT_EQ(TestSupport::PixelAt(target, 160 + 10, 5 + 12) & 0x00FFFFFFu, 0x00282828u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
