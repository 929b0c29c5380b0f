// The factory skin in a window, loaded as the plug-in window's host loads it over one instance of the
// plug-in: it loads without a report, every display and control reads the object it names, each
// control's gesture reaches the instance's parameter as one capture, the state outlives a close,
// and damaged copies fail clearly without losing anything.
#include "Core/Command.h"
#include "Core/MessageLog.h"
#include "Core/XmlDataObject.h"
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "SkinUI/ControlElementsTesting.h"
#include "SkinUI/FactorySkinTesting.h"
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/SkinLoadBudget.h"
#include "Support/AllocationCounter.h"
#include "Support/TestFiles.h"
#include "Widgets/Buttons/InvisibleControls.h"
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"
#include "Widgets/Texts/GUIParamTextControl.h"
#include "Widgets/Texts/ParamTextWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using DataModel::Objects::CCaptureParam;
namespace Widgets = DataModel::GUIWidgets;

// A command that keeps the value of a parameter each time it runs.
class CValueJournal : public Core::ICommand
{
public:
    // Registers the journal on the parameter's value-set event, so Execute runs on each set; the
    // destructor removes it again, so the parameter must outlive the journal.
    explicit CValueJournal(CCaptureParam& param) : m_Param(param) { m_Param.GetValueSetEvent().AddListener(this); }
    ~CValueJournal() override { m_Param.GetValueSetEvent().RemoveListener(this); }
    // Reads the value after each set, so one gesture that sets twice leaves two entries in order.
    void Execute() override { values.push_back(m_Param.Get()); }
    std::vector<float> values;

private:
    // Held by reference: the journal neither owns nor copies the parameter.
    CCaptureParam& m_Param;
};

// Members are built in order (plugin, skin, built) and destroyed in reverse, so the window goes
// before the instance whose objects its proxies read.
class FactorySkinWindowTest : public ::testing::Test
{
protected:
    // Adds the recording handlers before any load, so each element the load opens lands in built.
    FactorySkinWindowTest() { RecordBuiltElements(skin.window, built); }
    // The menu script belongs to the thread, so queued choices and shown menus are cleared to keep
    // one test's menus out of the next.
    ~FactorySkinWindowTest() override { Desktop::CMenuScript::ForThisThread().Clear(); }

    bool Load()
    {
        // Emptied first, since a new build creates new widgets and the old pointers would
        // otherwise still be matched by TextControlOf and CentreOf.
        built.clear();
        return skin.Load(ZEPHAL_FACTORY_SKIN);
    }
    ISkinModel& Model() { return skin.window.GetSkinData().GetSkinModel(); }
    // Looks up the published parameter by its id; for example index 2 looks up "dsp.input2".
    CParameter* Input(int index) { return Published(skin.window, ("dsp.input" + std::to_string(index)).c_str()); }
    // The text control on an input.
    Widgets::CGUIParamTextControl* TextControlOf(int index)
    {
        // Matches by the address of the parameter the control reads, not by name; returns null
        // when no text control reads that input.
        for (const CBuiltElement& element : built)
            if (auto* control = dynamic_cast<Widgets::CGUIParamTextControl*>(element.widget))
                if (&control->GetParamControl().GetParam() == Input(index))
                    return control;
        return nullptr;
    }
    // The middle of the first control of the kind on an input, in the window.
    template <class Control>
    C2DPoint CentreOf(int index)
    {
        // Integer halves of the size: a control 61 wide at x 100 gives 130. When none matches, it
        // records a failure and returns -1,-1 so the test goes on to report its other checks.
        for (const CBuiltElement& element : built)
            if (auto* control = dynamic_cast<Control*>(element.widget))
                if (&control->GetParamControl().GetParam() == Input(index)) {
                    const C2DPoint at = control->GetPositionInHost();
                    return {at.x + control->GetSize().width / 2, at.y + control->GetSize().height / 2};
                }
        ADD_FAILURE() << "no control on input " << index;
        return {-1, -1};
    }

    Desktop::CDesktop& Desk() { return *skin.host.desktop; }
    Desktop::CDesktopWindow& Window() { return *skin.host.window; }
    // Moves first so the window sees the pointer over the target, then posts down and up with the
    // same click count; a count of 2 makes the pair a double click.
    void Click(C2DPoint at, int clicks = 1)
    {
        Desk().PostMouseMove(Window(), at);
        Desk().PostMouseDown(Window(), at, Desktop::EMouseButton::Left, clicks);
        Desk().PostMouseUp(Window(), at, Desktop::EMouseButton::Left, clicks);
    }

    // Declared before skin so the window it connects to is destroyed first.
    CPluginInstance plugin;
    CFactorySkinWindow skin{plugin.Connections()};
    std::vector<CBuiltElement> built;
};

// Besides a clean load, checks that every element was closed, that none reads a placeholder, and
// that each lies inside the window.
TEST_F(FactorySkinWindowTest, LoadsWithoutAReportAtItsSizeWithEveryObjectConnected)
{
    ASSERT_TRUE(Load()) << Report(skin.host);
    EXPECT_EQ(Report(skin.host), "");
    EXPECT_EQ(Messages(skin.window.GetLog(), Core::IMessageLog::kError), std::vector<std::string>{});
    EXPECT_EQ(Messages(skin.window.GetLog(), Core::IMessageLog::kWarning), std::vector<std::string>{});
    EXPECT_EQ(skin.exposure.inputs, 12);
    EXPECT_EQ(skin.exposure.curves, 12);
    EXPECT_TRUE(skin.exposure.registered);
    EXPECT_EQ(skin.window.GetSize(), Core::C2DSize(kFactoryWidth, kFactoryHeight));
    EXPECT_STREQ(skin.window.GetLanguageVersion(), "1.8");

    CSkinUIElementsHandler& handler = skin.window.GetFactory().GetHandler();
    // Every depth and open count back at zero means each element the skin opened was also ended.
    EXPECT_EQ(handler.GetWidgetDepth(), 0);
    EXPECT_EQ(handler.GetCellDepth(), 0);
    EXPECT_EQ(handler.GetTableDepth(), 0);
    EXPECT_EQ(handler.Get3DDepth(), 0);
    EXPECT_EQ(handler.GetTextStyleDepth(), 0);
    EXPECT_EQ(handler.GetOpenCommandCount(), 0);
    // The window's budget of widgets leaves the shipped skin a wide margin.
    const int widgets = skin.window.GetSkinData().GetLoadBudget().GetWidgetCount();
    EXPECT_GT(widgets, 50);
    // Keeps the shipped skin under a fiftieth of the budget: 60 widgets need a budget above 3000.
    EXPECT_LT(widgets * 50, CSkinLoadBudget::kMaxWidgets) << widgets;

    // No display or control left on its placeholder; each reads an object the instance published.
    const DataModel::Objects::IConstCaptureCurve* curvePlaceholder = Model().GetCurvePlaceholder();
    const DataModel::Objects::ICaptureParam* paramPlaceholder = Model().GetParamPlaceholder();
    std::map<std::string, int> kinds;
    for (const CBuiltElement& element : built) {
        // The post-increment numbers the elements of each kind from 0, and the totals are checked
        // after the loop.
        SCOPED_TRACE(element.name + " #" + std::to_string(kinds[element.name]++));
        ASSERT_NE(element.widget, nullptr);
        const DataModel::Objects::IConstCaptureCurve* curve = nullptr;
        const DataModel::Objects::IConstCaptureParam* shown = nullptr;
        // Only the first cast that matches is used; an element of no listed widget kind must be a
        // plain TEXT.
        if (auto* graph = dynamic_cast<Widgets::CGUICurveViewer*>(element.widget))
            curve = &graph->GetViewer().GetCurve();
        else if (auto* grid = dynamic_cast<Widgets::CGUICurveGridViewer*>(element.widget))
            curve = &grid->GetViewer().GetCurve();
        else if (auto* xRuler = dynamic_cast<Widgets::CGUIXCurveRuler*>(element.widget))
            curve = &xRuler->GetViewer().GetCurve();
        else if (auto* yRuler = dynamic_cast<Widgets::CGUIYCurveRuler*>(element.widget))
            curve = &yRuler->GetViewer().GetCurve();
        else if (auto* text = dynamic_cast<Widgets::CGUIParamTextWidget*>(element.widget))
            shown = &text->GetViewer().GetParam();
        else if (auto* control = dynamic_cast<Widgets::CGUIParamTextControl*>(element.widget)) {
            EXPECT_NE(&control->GetParamControl().GetParam(), paramPlaceholder);
            shown = &control->GetTextViewer().GetParam();
        } else if (auto* toggle = dynamic_cast<Widgets::CGUIInvisibleParamToggleSwitch*>(element.widget))
            EXPECT_NE(&toggle->GetParamControl().GetParam(), paramPlaceholder);
        else if (auto* menu = dynamic_cast<Widgets::CGUIInvisibleParamDropDownList*>(element.widget))
            EXPECT_NE(&menu->GetParamControl().GetParam(), paramPlaceholder);
        else
            EXPECT_EQ(element.name, "TEXT");
        if (curve != nullptr) {
            EXPECT_NE(curve, curvePlaceholder);
            // The curve object differs from the placeholder and, besides, must not carry the
            // placeholder's name.
            EXPECT_STRNE(curve->GetInfo().GetName(), curvePlaceholder->GetInfo().GetName());
        }
        if (shown != nullptr) {
            EXPECT_NE(shown, static_cast<const DataModel::Objects::IConstCaptureParam*>(paramPlaceholder));
        }
        // Its cell lies inside the window.
        const C2DPoint at = element.widget->GetPositionInHost();
        const Core::C2DSize size = element.widget->GetSize();
        // Each widget's rectangle must fit inside 800 by 560 and be non-empty.
        EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + size.width <= kFactoryWidth &&
                    at.y + size.height <= kFactoryHeight)
            << at.x << "," << at.y << " " << size.width << "x" << size.height;
        EXPECT_TRUE(size.width > 0 && size.height > 0) << size.width << "x" << size.height;
    }
    EXPECT_EQ(kinds["CURVE_GRAPH"], 12);
    EXPECT_EQ(kinds["PARAM_TEXT_CONTROL"], 9);
    EXPECT_EQ(kinds["INVISIBLE_PARAM_TOGGLE_SWITCH"], 2);
    EXPECT_EQ(kinds["INVISIBLE_PARAM_MENU_BUTTON"], 1);
    // Each text control shows its parameter with the unit.
    const Widgets::CGUIParamTextControl* speed = TextControlOf(2);
    ASSERT_NE(speed, nullptr);
    // Input 2 at its default reads "100 %": a whole number with a space before the unit.
    EXPECT_STREQ(const_cast<Widgets::CGUIParamTextControl*>(speed)->GetTextViewer().Get(), "100 %");
}

// The inputs of the instance, as the host numbers them.
constexpr int kPrecision = 1, kSpeed = 2, kResetPeak = 10, kStereoMode = 12;

// Each gesture must open and close exactly one capture, leave no capture open, and then pass its
// own check on the host's parameter.
TEST_F(FactorySkinWindowTest, EachControlsGestureIsOneCaptureOfItsParameter)
{
    ASSERT_TRUE(Load()) << Report(skin.host);
    Desk().Display();
    // Counting listeners on the skin data's begin and end capture events.
    CCountingCommand begins, ends;
    skin.window.GetSkinData().GetBeginCaptureEvent().AddListener(&begins);
    skin.window.GetSkinData().GetEndCaptureEvent().AddListener(&ends);
    const auto host = [&](int index) -> CCaptureParam& { return plugin.HostInput(index); };
    // Made before any gesture, so it sees every set of Reset Peak the click makes.
    CValueJournal resetPeak(host(kResetPeak));
    const C2DPoint speed = CentreOf<Widgets::CGUIParamTextControl>(kSpeed);
    Desktop::CMenuScript& menus = Desktop::CMenuScript::ForThisThread();
    // Each entry pairs the events to post with the check to run once they have been pumped.
    const struct
    {
        const char* name;
        std::function<void()> gesture;
        std::function<void()> check;
    } gestures[] = {
        {"drag up on Speed",
         [&] {
             Desk().PostMouseMove(Window(), speed);
             Desk().PostMouseDown(Window(), speed);
             // A drag of 20 pixels upward; the check asks for Speed above its 100 start.
             Desk().PostMouseMove(Window(), {speed.x, speed.y - 20});
             Desk().PostMouseUp(Window(), {speed.x, speed.y - 20});
         },
         [&] { EXPECT_GT(host(kSpeed).Get(), 100.0f); }},
        {"wheel on Precision",
         [&] {
             const C2DPoint at = CentreOf<Widgets::CGUIParamTextControl>(kPrecision);
             Desk().PostMouseMove(Window(), at);
             // One wheel notch; the check accepts a step of exactly 1 from 5 in either direction.
             Desk().PostWheel(Window(), at, 1.0);
         },
         [&] { EXPECT_FLOAT_EQ(std::abs(host(kPrecision).Get() - 5.0f), 1.0f); }},
        {"Mid-Side from the Stereo Mode menu",
         [&] {
             // Queued before the click, so the scripted menu answers with the third item,
             // "Mid-Side", whose value is 2.
             menus.QueueChoice(2);
             Click(CentreOf<Widgets::CGUIInvisibleParamDropDownList>(kStereoMode));
         },
         [&] {
             ASSERT_EQ(menus.GetShownMenus().size(), 1u);
             const auto& items = menus.GetShownMenus().front().m_Items;
             ASSERT_EQ(items.size(), 3u);
             const char* titles[] = {"Stereo", "Mono", "Mid-Side"};
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(items[size_t(i)].m_Title, titles[i]);
                 // Only "Stereo" is ticked, since the menu shows the value before the choice.
                 EXPECT_EQ(items[size_t(i)].m_Checked, i == 0) << titles[i];
             }
             EXPECT_FLOAT_EQ(host(kStereoMode).Get(), 2.0f);
         }},
        {"click on Reset Peak", [&] { Click(CentreOf<Widgets::CGUIInvisibleParamToggleSwitch>(kResetPeak)); },
         [&] {
             // The switch writes 1 then 0 within one gesture, which the check reads as a press
             // that springs back.
             EXPECT_EQ(resetPeak.values, (std::vector<float>{1.0f, 0.0f}));
         }},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        // Counts taken before each gesture, so each one is judged on its own difference.
        const int beganBefore = begins.count, endedBefore = ends.count;
        g.gesture();
        // Delivers the posted events before anything is counted.
        skin.host.Pump();
        EXPECT_EQ(begins.count - beganBefore, 1);
        EXPECT_EQ(ends.count - endedBefore, 1);
        // Checked after the pump, so a capture that began without ending fails here.
        EXPECT_FALSE(skin.window.GetSkinData().IsCapturing());
        g.check();
    }
    // The counters are locals of the test while the skin data lives in the fixture, so they are
    // taken off its events before they go out of scope.
    skin.window.GetSkinData().GetBeginCaptureEvent().RemoveListener(&begins);
    skin.window.GetSkinData().GetEndCaptureEvent().RemoveListener(&ends);
}

TEST_F(FactorySkinWindowTest, ADoubleClickOnSpeedEditsItInTheFineEditDialog)
{
    ASSERT_TRUE(Load()) << Report(skin.host);
    Desk().Display();
    Widgets::CGUIParamTextControl* speed = TextControlOf(kSpeed);
    ASSERT_NE(speed, nullptr);
    const C2DPoint at = CentreOf<Widgets::CGUIParamTextControl>(kSpeed);
    CCountingCommand begins, ends;
    skin.window.GetSkinData().GetBeginCaptureEvent().AddListener(&begins);
    skin.window.GetSkinData().GetEndCaptureEvent().AddListener(&ends);
    Click(at, 1);
    skin.host.Pump();
    // Uses the end count for both sides later, which assumes the single click began and ended the
    // same number of captures.
    const int clickGestures = ends.count;  // the first click is a gesture of its own, already closed
    Click(at, 2);
    skin.host.Pump();
    // The second click with a count of 2 must have opened the dialog on the control's mouse
    // target.
    auto* dialog = speed->GetUserMouseTarget()->GetDialog();
    ASSERT_NE(dialog, nullptr);
    // Typing the value and Enter commits 50 as one capture beyond the single click's.
    Desk().PostTyping("50\r");
    skin.host.Pump();
    EXPECT_FLOAT_EQ(plugin.HostInput(kSpeed).Get(), 50.0f);
    EXPECT_EQ(begins.count - clickGestures, 1);
    EXPECT_EQ(ends.count - clickGestures, 1);
    EXPECT_FALSE(skin.window.GetSkinData().IsCapturing());
    skin.window.GetSkinData().GetBeginCaptureEvent().RemoveListener(&begins);
    skin.window.GetSkinData().GetEndCaptureEvent().RemoveListener(&ends);
}

// The window's saved state as text.
std::string SavedState(const CGUISkinWindow& window)
{
    // Serializes into an XML object rooted at "State"; SaveToMemory hands back text released with
    // delete[], and a null text gives an empty string.
    Serialization::CXmlDataObject stream("State");
    EXPECT_TRUE(window.Serialize(stream));
    char* text = nullptr;
    EXPECT_TRUE(stream.SaveToMemory(text));
    const std::string saved = text != nullptr ? text : "";
    delete[] text;
    return saved;
}

TEST_F(FactorySkinWindowTest, CloseAndReopenKeepTheStateAndAHostChangeShowsAfterOneTick)
{
    ASSERT_TRUE(Load()) << Report(skin.host);
    // The host sets Speed to 150; running the loop for one model-thread period lets the window
    // read the change.
    plugin.HostInput(kSpeed).Set(150.0f);
    skin.host.loop->RunForMs(CGUISkinWindow::kModelThreadPeriodMs);
    ASSERT_NE(TextControlOf(kSpeed), nullptr);
    EXPECT_STREQ(TextControlOf(kSpeed)->GetTextViewer().Get(), "150 %");

    const std::string saved = SavedState(skin.window);
    // Cleared because Reopen builds new widgets, and TextControlOf must find those rather than the
    // closed view's.
    built.clear();
    ASSERT_TRUE(skin.Reopen(ZEPHAL_FACTORY_SKIN)) << Report(skin.host);
    // The state saved after reopening must match, text for text, the state saved before closing.
    EXPECT_EQ(SavedState(skin.window), saved);
    ASSERT_NE(TextControlOf(kSpeed), nullptr);
    EXPECT_STREQ(TextControlOf(kSpeed)->GetTextViewer().Get(), "150 %");
    EXPECT_FLOAT_EQ(Input(kSpeed)->Get(), 150.0f);
}

// Limits for one damaged load: CPU seconds and the growth of the peak allocation, 512 MiB.
constexpr double kMaxSeconds = 60.0;
constexpr int64_t kMaxBytes = 512LL * 1024 * 1024;

struct CDamagedCopy
{
    std::string label;
    std::string content;
    std::string reported;  // a part of the report
};

// The factory skin with the first occurrence of a text replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Replaces the first occurrence only; when the text is absent it records a failure and returns
    // the copy unchanged.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::vector<CDamagedCopy> DamagedCopies(const std::string& intact)
{
    std::vector<CDamagedCopy> copies;
    for (int eighth = 1; eighth <= 8; ++eighth) {
        // Eighths 1 to 7 cut at size times eighth over 8 (8000 bytes, eighth 3: 3000); the eighth
        // cut drops the last '>' and what follows.
        const size_t at = eighth < 8 ? intact.size() * size_t(eighth) / 8 : intact.rfind('>');
        copies.push_back({"cut at " + std::to_string(at), intact.substr(0, at), "line "});
    }
    std::string flipped = intact;
    // XOR with 0x80 flips the top bit of the middle byte.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x80);
    copies.push_back({"byte flipped in the middle", flipped, "line "});
    copies.push_back(
        {"misspelt curve id", Replaced(intact, "\"dsp.output_curve7\"", "\"dsp.output_curv7\""), "dsp.output_curv7"});
    // Points a control at an input id past the one the intact skin names; the report must name
    // that id.
    copies.push_back({"input 13", Replaced(intact, "\"dsp.input12\"", "\"dsp.input13\""), "dsp.input13"});
    return copies;
}

TEST_F(FactorySkinWindowTest, DamagedCopiesFailWithAReportAndLoseNothing)
{
    const std::string intact = TestSupport::ReadTestFile(ZEPHAL_FACTORY_SKIN);
    // A saved state the host gave the window: no damaged copy may change it.
    Serialization::CXmlDataObject given("State");
    {
        // A state holding one parameter, "kept" at 0.75, written with version 2, which DeSerialize
        // must accept.
        CSkinModel::CState state;
        state.GetParams().emplace_back("kept", 0.75f);
        given.WriteInt("version", 2);
        given.WriteObject("state", state);
    }
    ASSERT_TRUE(skin.window.DeSerialize(given));
    // The reference every failed load is compared against.
    const std::string saved = SavedState(skin.window);
    for (const CDamagedCopy& copy : DamagedCopies(intact)) {
        SCOPED_TRACE(copy.label);
        // Each copy overwrites the same file, so the final intact write replaces the last damaged
        // one.
        const std::string path = skin.host.Write("Skins/default.xml", copy.content);
        // Resets the peak after reading the current total, so the check measures only what this
        // Load adds.
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = ProcessCpuSeconds();
        EXPECT_FALSE(skin.Load(path));
        EXPECT_LT(ProcessCpuSeconds() - start, kMaxSeconds);
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, kMaxBytes);
        const std::string report = Report(skin.host);
        EXPECT_NE(report.find(copy.reported), std::string::npos) << report;
        EXPECT_FALSE(skin.window.IsLoaded());
        EXPECT_EQ(SavedState(skin.window), saved);
        // Closes the view after each failed load, as Reopen does, so the next Load starts from a
        // closed view.
        skin.window.DestroyNativeView();
    }
    // The intact skin at the same path must then load without a report, showing the failed loads
    // left nothing behind.
    const std::string path = skin.host.Write("Skins/default.xml", intact);
    ASSERT_TRUE(skin.Load(path)) << Report(skin.host);
    EXPECT_EQ(Report(skin.host), "");
    EXPECT_TRUE(skin.window.IsLoaded());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
