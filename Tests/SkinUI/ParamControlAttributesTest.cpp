// The steps shared by the elements that edit or show a parameter: fine ratio, the published
// display position of a control (writable) and of a meter (read-only), and the edit gestures the
// window counts.
#include "DataModel/CaptureParam.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/EventRecorders.h"
#include "Widgets/Meters/GUIImageParamKnob.h"
#include "Widgets/Meters/GUIImageParamMeter.h"
#include "Widgets/support/InputEvents.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Controls::CParamControl;
using DataModel::GUIWidgets::CGUIImageParamKnob;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using H = CSkinUIElementsHandler;
using TestSupport::CChangeCounter;

// A knob opened the way parameter elements open: on the placeholder, connected by "param_id" (with
// the element's "prefix"), then the control step with that prefix.
bool OpenTestControl(H& handler, const Containers::IConstNamedAttributes& attributes, const char* prefix,
                     std::vector<CGUIImageParamKnob*>& made)
{
    // The knob starts on the placeholder parameter and is only then connected to the one the
    // element names.
    auto* knob = new CGUIImageParamKnob(*handler.GetSkinUI()->GetSkinModel().GetParamPlaceholder());
    made.push_back(knob);
    knob->GetParamControl().ResetSteps();  // continuous, not one position per frame of its strip
    // The prefix is put before "param_id", so with "x_" the knob connects through "x_param_id".
    handler.ConnectParameter(&knob->GetParamControl(), attributes, prefix);
    const bool applied = handler.ApplyParamControlAttributes(knob->GetParamControl(), attributes, prefix);
    // OpenWidgetCommon is the left operand of &&, so the widget opens even when the attributes
    // step failed, for example on a duplicate id.
    return handler.OpenWidgetCommon(knob, attributes, true, Core::C2DSize(20, 20), false, false, true) && applied;
}

// T_CONTROL (no prefix), T_PAD (an "x_" and a "y_" control; the second is a hidden knob the skin UI
// owns) and T_METER, recorded in the order they open.
class ParamControlAttributesTest : public ::testing::Test
{
protected:
    ParamControlAttributesTest()
    {
        H& handler = window.GetFactory().GetHandler();
        handler.AddElement(
            "T_CONTROL",
            [this](H& h, const Containers::IConstNamedAttributes& a) { return OpenTestControl(h, a, nullptr, knobs); },
            [](H& h) { return h.OnWidgetElementEnd(); });
        handler.AddElement(
            "T_PAD",
            [this](H& h, const Containers::IConstNamedAttributes& a) {
                // The y knob is added to the skin UI as a light widget and is never opened through
                // OpenWidgetCommon, so it has no cell of its own.
                auto* y = new CGUIImageParamKnob(*h.GetSkinUI()->GetSkinModel().GetParamPlaceholder());
                y->GetParamControl().ResetSteps();
                h.GetSkinUI()->AddLightWidget(y);
                h.ConnectParameter(&y->GetParamControl(), a, "y_");
                const bool yApplied = h.ApplyParamControlAttributes(y->GetParamControl(), a, "y_");
                const bool opened = OpenTestControl(h, a, "x_", knobs);
                // y is appended after OpenTestControl has added x, so a pad adds two neighbouring
                // knobs: x first, then y.
                knobs.push_back(y);
                return opened && yApplied;
            },
            [](H& h) { return h.OnWidgetElementEnd(); });
        handler.AddElement(
            "T_METER",
            [this](H& h, const Containers::IConstNamedAttributes& a) {
                // A meter connects without a prefix, through ConnectConstParameter, and goes
                // through the meter step instead of the control step.
                auto* meter = new CGUIImageParamMeter(*h.GetSkinUI()->GetSkinModel().GetParamPlaceholder());
                meters.push_back(meter);
                h.ConnectConstParameter(&meter->GetViewer(), a);
                const bool applied = h.ApplyParamMeterAttributes(meter->GetViewer(), a);
                return h.OpenWidgetCommon(meter, a, false, Core::C2DSize(20, 20), false, false, true) && applied;
            },
            [](H& h) { return h.OnWidgetElementEnd(); });
    }
    ~ParamControlAttributesTest() override { window.Unload(); }

    // gain runs from 0 to 10 with a default of 2.5, and pan runs from -1 to 1. The PARAM_TEXTs ask
    // for both so that Model can find them.
    bool Load(const std::string& body)
    {
        return host.Open(
            window, host.Write("controls.xml", "<SKIN><MODEL><PARAM id='gain' min='0' max='10' "
                                               "default='2.5'/><PARAM id='pan' min='-1' max='1'/>"
                                               "</MODEL><PARAM_TEXT param_id='gain'/><PARAM_TEXT param_id='pan'/>" +
                                                   body + "</SKIN>"));
    }
    CParameter& Model(const char* name) { return *Published(window, name); }
    CParamControl& ControlOf(size_t index) { return knobs.at(index)->GetParamControl(); }

    CSkinHost host;
    CGUISkinWindow window;
    std::vector<CGUIImageParamKnob*> knobs;
    std::vector<CGUIImageParamMeter*> meters;
};

// --- Fine ratio -----------------------------------------------------------------------------------------

// A number with text after it ("2.5", "7px") keeps the default: its leading digits are not taken.
TEST(ParamControlFineRatio, ReadsAWholeIntegerAndTakesNonPositiveValuesAsOne)
{
    const struct
    {
        const char* value;  // null: absent
        int ratio;
    } cases[] = {
        {nullptr, 10},           {"4", 4}, {"0", 1}, {"-3", 1}, {"2.5", 10}, {"abc", 10}, {"", 10}, {"7px", 10},
        {"2147483647", INT_MAX},
    };
    for (const auto& c : cases) {
        // Every case runs twice, without a prefix and with "y_", and the attribute name is built
        // with the same prefix.
        for (const char* prefix : {static_cast<const char*>(nullptr), "y_"}) {
            DataModel::Objects::CCaptureParam param;
            CParamControl control(param);
            CHandlerBench bench;
            const std::string name = std::string(prefix != nullptr ? prefix : "") + "fine_ratio";
            Containers::CNamedAttributes attributes;
            if (c.value != nullptr)
                attributes.SetValue(name.c_str(), c.value);
            // Applying succeeds even when the value is unreadable; the value simply falls back to
            // the default.
            EXPECT_TRUE(bench.handler.ApplyParamControlAttributes(control, attributes, prefix));
            EXPECT_EQ(control.GetFineRatio(), c.ratio) << (c.value != nullptr ? c.value : "absent") << " " << name;
        }
    }
}

TEST(ParamControlFineRatio, AHugeRatioLeavesFineModeOnASteppedParameterSafe)
{
    DataModel::Objects::CCaptureParam param;
    param.GetParamInfo().SetMax(1.0f);
    CParamControl control(param);
    CHandlerBench bench;
    // Eleven steps on a range of 0 to 1 give one step per 0.1.
    control.SetSteps(11);
    ASSERT_TRUE(
        bench.handler.ApplyParamControlAttributes(control, Attributes({{"fine_ratio", "2147483647"}}), nullptr));
    control.SetFineMode(true);  // the refined grid cannot be counted: fine mode is refused
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetSteps(), 11);
}

// --- The published position -----------------------------------------------------------------------

TEST_F(ParamControlAttributesTest, AControlsPositionIsAnIntegerFromZeroToOneThatReadsFractions)
{
    ASSERT_TRUE(Load("<T_CONTROL id='k1' param_id='gain'/><PARAM_TEXT param_id='k1.value'/>"));
    CParameter* position = Published(window, "k1.value");
    ASSERT_NE(position, nullptr);
    const DataModel::Objects::IConstParamInfo& info = position->GetInfo();
    EXPECT_STREQ(info.GetName(), "k1.value");
    // The position is an integer-typed parameter, yet it reads and shows fractions such as 0.25.
    EXPECT_EQ(info.GetType(), DataModel::Objects::kParamInteger);
    EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(info.GetMax(), 1.0f);
    EXPECT_STREQ(info.GetUnit(), "");
    // Read from the connected parameter: 2.5 of 0 to 10.
    EXPECT_FLOAT_EQ(position->Get(), 0.25f);
    char* text = nullptr;
    // ValueToText allocates the text, and the caller frees it with delete[].
    info.GetValueToText()->ValueToText(position->Get(), &text);
    EXPECT_STREQ(text, "0.25");
    delete[] text;

    CChangeCounter changes;
    position->GetValueChangedEvent().AddListener(&changes);
    // Changing gain to 5 moves the position to 0.5 and fires exactly one change on it.
    Model("gain").Set(5.0f);
    EXPECT_FLOAT_EQ(position->Get(), 0.5f);
    EXPECT_EQ(changes.Take(), 1);
    position->GetValueChangedEvent().RemoveListener(&changes);
}

TEST_F(ParamControlAttributesTest, WritingThePositionClampsItAndDoesNothingWhileDisabled)
{
    ASSERT_TRUE(Load("<T_CONTROL id='k1' param_id='gain'/><PARAM_TEXT param_id='k1.value'/>"));
    CParameter* position = Published(window, "k1.value");
    ASSERT_NE(position, nullptr);
    const struct
    {
        float written;
        float gain;
    } cases[] = {{0.75f, 7.5f}, {1.5f, 10.0f}, {-2.0f, 0.0f}, {0.1f, 1.0f}};
    for (const auto& c : cases) {
        position->Set(c.written);
        EXPECT_FLOAT_EQ(Model("gain").Get(), c.gain) << c.written;
        EXPECT_FLOAT_EQ(position->Get(), c.gain / 10.0f) << c.written;
    }
    // While the control is disabled, writing 0.6 is ignored and gain stays at 1.0 from the last
    // case.
    ControlOf(0).SetEnabled(false);
    position->Set(0.6f);
    EXPECT_FLOAT_EQ(Model("gain").Get(), 1.0f);
    EXPECT_FLOAT_EQ(position->Get(), 0.1f);
}

TEST_F(ParamControlAttributesTest, ThePublishedDefaultIsThePositionOnThePlaceholder)
{
    ASSERT_TRUE(Load("<T_CONTROL id='k1' param_id='gain'/><T_METER id='m1' param_id='gain'/>"
                     "<PARAM_TEXT param_id='k1.value'/><PARAM_TEXT param_id='m1.value'/>"));
    // The placeholder is 0 on a range of 0 to 0; the linked parameter's 2.5 shows as 0.25.
    for (const char* name : {"k1.value", "m1.value"}) {
        CConstParameter* position = PublishedConst(window, name);
        ASSERT_NE(position, nullptr) << name;
        EXPECT_FLOAT_EQ(position->GetInfo().GetDefault(), 0.0f) << name;
        EXPECT_FLOAT_EQ(position->Get(), 0.25f) << name;
    }
}

TEST_F(ParamControlAttributesTest, AMetersPositionIsReadOnlyRealAndFollowsTheParameter)
{
    ASSERT_TRUE(Load("<T_METER id='m1' param_id='gain'/><PARAM_TEXT param_id='m1.value'/>"));
    // Published finds only writable positions; the meter's position is found through
    // PublishedConst.
    EXPECT_EQ(Published(window, "m1.value"), nullptr);  // not writable
    CConstParameter* position = PublishedConst(window, "m1.value");
    ASSERT_NE(position, nullptr);
    // A meter's position is real-typed, whereas a control's position is integer-typed.
    EXPECT_EQ(position->GetInfo().GetType(), DataModel::Objects::kParamReal);
    EXPECT_FLOAT_EQ(position->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(position->GetInfo().GetMax(), 1.0f);
    Model("gain").Set(10.0f);
    EXPECT_FLOAT_EQ(position->Get(), 1.0f);
    // It mirrors the gestures on its parameter.
    Model("gain").BeginCapture();
    EXPECT_TRUE(position->IsCaptured());
    Model("gain").EndCapture();
    EXPECT_FALSE(position->IsCaptured());
}

TEST_F(ParamControlAttributesTest, OnlyNamesTheSkinRefersToArePublished)
{
    // The pad's knobs come first (x on gain, then y on pan), followed by the three T_CONTROLs,
    // giving 5 knobs; the meter is not a knob. y_fine_ratio='0' is read as 1.
    ASSERT_TRUE(Load("<T_PAD id='pad' x_param_id='gain' y_param_id='pan' x_fine_ratio='3' y_fine_ratio='0'/>"
                     "<T_CONTROL param_id='gain'/><T_CONTROL id='' param_id='gain'/><T_METER param_id='gain'/>"
                     "<T_CONTROL id='k2' param_id='gain'/>"
                     "<PARAM_TEXT param_id='pad.y_value'/>"));
    // None of these names is asked for by a PARAM_TEXT, so none is published.
    EXPECT_EQ(PublishedConst(window, "pad.x_value"), nullptr);
    EXPECT_EQ(PublishedConst(window, "pad.value"), nullptr);
    EXPECT_EQ(PublishedConst(window, "k2.value"), nullptr);
    CParameter* y = Published(window, "pad.y_value");
    ASSERT_NE(y, nullptr);
    EXPECT_STREQ(y->GetInfo().GetName(), "pad.y_value");
    EXPECT_FLOAT_EQ(y->Get(), 0.5f);  // pan 0 of -1 to 1
    // Setting the y position to 1 moves pan to its maximum and leaves gain at 2.5.
    y->Set(1.0f);
    EXPECT_FLOAT_EQ(Model("pan").Get(), 1.0f);
    EXPECT_FLOAT_EQ(Model("gain").Get(), 2.5f);
    ASSERT_EQ(knobs.size(), 5u);
    EXPECT_EQ(ControlOf(0).GetFineRatio(), 3);  // x
    EXPECT_EQ(ControlOf(1).GetFineRatio(), 1);  // y
}

TEST(ParamControlPublishing, ASecondControlWithTheSameIdFailsAndWorksOnUnpublished)
{
    DataModel::Objects::CCaptureParam first;
    DataModel::Objects::CCaptureParam second;
    for (DataModel::Objects::CCaptureParam* param : {&first, &second})
        param->GetParamInfo().SetMax(10.0f);
    CParamControl firstControl(first);
    CParamControl secondControl(second);
    CHandlerBench bench;
    // k1.value is requested before either control is applied, so the first control to apply
    // publishes it.
    bench.window.GetSkinData().GetSkinModel().GetExposureRequests().Request("k1.value");
    const auto attributes = Attributes({{"id", "k1"}});
    EXPECT_TRUE(bench.handler.ApplyParamControlAttributes(firstControl, attributes, nullptr));
    EXPECT_FALSE(bench.handler.ApplyParamControlAttributes(secondControl, attributes, nullptr));
    EXPECT_EQ(bench.Messages(Core::IMessageLog::kError),
              std::vector<std::string>{"'k1.value' : this object identifier already exists, use another identifier."});
    CParameter* position = Published(bench.window, "k1.value");
    ASSERT_NE(position, nullptr);
    // The published position edits only the first control's parameter: 1 maps to 10 on its range
    // of 0 to 10.
    position->Set(1.0f);
    EXPECT_FLOAT_EQ(first.Get(), 10.0f);
    EXPECT_FLOAT_EQ(second.Get(), 0.0f);
    // The refused one still edits its parameter and still counts in the window's gestures.
    secondControl.BeginEdit();
    EXPECT_TRUE(bench.window.GetSkinUI()->IsCapturing());
    // A position of 0.5 on 0 to 10 gives 5.
    secondControl.SetPosition(0.5f);
    secondControl.EndEdit();
    EXPECT_FLOAT_EQ(second.Get(), 5.0f);
    EXPECT_FALSE(bench.window.GetSkinUI()->IsCapturing());
}

// --- Edit gestures ------------------------------------------------------------------------------------

// Counts the begin and end notifications of one capture.
struct CGestureCounter
{
    // The counter keeps a reference to the capture and removes its listeners in the destructor, so
    // the capture must outlive it.
    explicit CGestureCounter(Core::IConstCapture& capture) : m_Capture(capture)
    {
        capture.GetBeginCaptureEvent().AddListener(&begins);
        capture.GetEndCaptureEvent().AddListener(&ends);
    }
    ~CGestureCounter()
    {
        m_Capture.GetBeginCaptureEvent().RemoveListener(&begins);
        m_Capture.GetEndCaptureEvent().RemoveListener(&ends);
    }
    CChangeCounter begins;
    CChangeCounter ends;

private:
    Core::IConstCapture& m_Capture;
};

TEST_F(ParamControlAttributesTest, CapturingThePublishedPositionIsOneGestureOfTheControl)
{
    ASSERT_TRUE(Load("<T_CONTROL id='k1' param_id='gain'/><PARAM_TEXT param_id='k1.value'/>"));
    CParameter* position = Published(window, "k1.value");
    ASSERT_NE(position, nullptr);
    ISkinUI& skin = *window.GetSkinUI();
    // One gesture on the position must show once on the position itself, on gain and on the
    // window.
    CGestureCounter onPosition(*position);
    CGestureCounter onGain(Model("gain"));
    CGestureCounter onWindow(skin);

    position->BeginCapture();
    position->BeginCapture();  // already open: silent
    EXPECT_TRUE(position->IsCaptured());
    EXPECT_TRUE(Model("gain").IsCaptured());
    EXPECT_TRUE(skin.IsCapturing());
    position->Set(0.5f);
    EXPECT_FLOAT_EQ(Model("gain").Get(), 5.0f);
    position->EndCapture();
    // The repeated end is silent too: each counter below sees exactly one begin and one end.
    position->EndCapture();
    EXPECT_FALSE(position->IsCaptured());
    EXPECT_FALSE(Model("gain").IsCaptured());
    EXPECT_FALSE(skin.IsCapturing());
    for (CGestureCounter* counter : {&onPosition, &onGain, &onWindow}) {
        EXPECT_EQ(counter->begins.Take(), 1);
        EXPECT_EQ(counter->ends.Take(), 1);
    }
}

TEST_F(ParamControlAttributesTest, ADragIsOneGestureOnThePublishedPositionAndTheWindow)
{
    ASSERT_TRUE(Load("<T_CONTROL id='k1' param_id='gain'/><PARAM_TEXT param_id='k1.value'/>"));
    CParameter* position = Published(window, "k1.value");
    ASSERT_NE(position, nullptr);
    CGestureCounter onPosition(*position);
    CGestureCounter onWindow(*window.GetSkinUI());
    GUI::IMouseTarget& mouse = *knobs.at(0)->GetUserMouseTarget();
    using WidgetsTest::CTestMouseEvent;
    mouse.OnLButtonDown(CTestMouseEvent({10, 40}, {}, {GUI::kButtonLeft}));
    EXPECT_TRUE(position->IsCaptured());
    // 15 of 60 pixels is a quarter of the range, so the position goes from 0.25 to 0.5.
    mouse.OnMouseDrag(CTestMouseEvent({10, 25}, {}, {GUI::kButtonLeft}));  // 15 of 60 pixels up
    EXPECT_FLOAT_EQ(position->Get(), 0.5f);
    // 30 pixels above the press adds 0.5, which ends at 0.75 once the button is released.
    mouse.OnMouseDrag(CTestMouseEvent({10, 10}, {}, {GUI::kButtonLeft}));
    mouse.OnLButtonUp(CTestMouseEvent({10, 10}));
    EXPECT_FLOAT_EQ(position->Get(), 0.75f);
    EXPECT_FALSE(position->IsCaptured());
    EXPECT_FALSE(window.GetSkinUI()->IsCapturing());
    for (CGestureCounter* counter : {&onPosition, &onWindow}) {
        EXPECT_EQ(counter->begins.Take(), 1);
        EXPECT_EQ(counter->ends.Take(), 1);
    }
}

TEST_F(ParamControlAttributesTest, EveryControlCountsInTheWindowsGesturesWithOrWithoutId)
{
    ASSERT_TRUE(Load("<T_CONTROL param_id='gain'/><T_CONTROL id='k2' param_id='pan'/>"
                     "<T_PAD x_param_id='gain' y_param_id='pan'/><T_METER param_id='gain'/>"));
    ISkinUI& skin = *window.GetSkinUI();
    // The controls give two knobs and the pad gives two more (x and y); the meter adds none, so
    // there are 4 knobs.
    ASSERT_EQ(knobs.size(), 4u);
    CGestureCounter onWindow(skin);
    // Each knob's edit opens and closes one window gesture, including the pad's y knob, which was
    // never opened as a widget.
    for (size_t i = 0; i < knobs.size(); ++i) {
        ControlOf(i).BeginEdit();
        EXPECT_TRUE(skin.IsCapturing()) << i;
        ControlOf(i).EndEdit();
        EXPECT_FALSE(skin.IsCapturing()) << i;
    }
    EXPECT_EQ(onWindow.begins.Take(), 4);
    EXPECT_EQ(onWindow.ends.Take(), 4);
    // Overlapping gestures are one gesture of the window.
    ControlOf(0).BeginEdit();
    ControlOf(1).BeginEdit();
    ControlOf(0).EndEdit();
    EXPECT_TRUE(skin.IsCapturing());
    ControlOf(1).EndEdit();
    EXPECT_FALSE(skin.IsCapturing());
    EXPECT_EQ(onWindow.begins.Take(), 1);
    EXPECT_EQ(onWindow.ends.Take(), 1);
    // A meter opens no gesture: its parameter's capture is not the window's.
    Model("gain").BeginCapture();
    EXPECT_FALSE(skin.IsCapturing());
    Model("gain").EndCapture();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
