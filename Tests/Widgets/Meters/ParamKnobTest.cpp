/*
 * Tests for CGUIImageParamKnob. Scripted mouse, wheel and key input is checked against the knob's
 * position after each step, along with the gestures, fine mode and pushed state that each script
 * leaves behind. Most tests build the knob through CKnobFixture, which connects it to a recording
 * parameter and then clears that parameter's log, so every counted "begin" comes from the input
 * under test. Further tests cover frame selection from the image strip, snapping, skin values out
 * of range, hit tests through a mask, input routed through a hosted window, and a drawn PNG.
 */
#include "Widgets/Meters/GUIImageParamKnob.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/HostedWidget.h"
#include "support/InputScript.h"
#include "support/RecordingParam.h"
#include "support/TestImages.h"

#include "Graphics/SharedBitmap.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using DataModel::Objects::kParamReal;
using Graphics::CColor;
using namespace WidgetsTest;

// One input script: the knob's step count, display direction and starting value, the steps with
// the position expected after each, and the gesture count the parameter should log.
struct CKnobScript
{
    const char* name;
    int positions;  // -1: continuous
    bool reversed;
    float start;  // the parameter's value (0 to 1, default 0.5)
    std::vector<CStep> steps;
    // Expected number of "begin" entries in the parameter's log after the whole script; 0 where
    // the change bypasses gestures.
    int gestures;
};

constexpr int kUp = GUI::kKeyUp;
constexpr int kDown = GUI::kKeyDown;
constexpr int kChar = GUI::kKeyCharacter;

// The rows show that 60 pixels of vertical travel span the full range. From 0.25, 30 pixels up
// gives 0.75, a wheel notch or arrow moves 1/60, and a page key moves 5/60. Drags are measured
// from the press point, not summed: y 10 is 0.25 + 90/60, clamped to 1.0, y 50 still clamps, and y
// 70 is back at 0.75. Shift divides speed by ten, so 30 pixels give 0.05. Pressed mid-drag, Shift
// restarts measuring from the current point, so 30 more pixels take 0.75 to 0.8. On 11 positions a
// notch moves one tenth; on 5, one quarter.
const CKnobScript kKnobScripts[] = {
    {"drag, overshoot and back",
     -1,
     false,
     0.25f,
     {Down(10, 100), Drag(10, 70, 0.75f), Drag(10, 10, 1.0f), Drag(10, 50, 1.0f), Drag(10, 70, 0.75f), Up(10, 70)},
     1},
    {"Shift held from the start", -1, false, 0.25f, {Down(10, 100, true), Drag(10, 70, 0.3f, true), Up(10, 70)}, 1},
    {"Shift pressed during the drag",
     -1,
     false,
     0.25f,
     {Down(10, 100), Drag(10, 70, 0.75f), Drag(10, 70, 0.75f, true), Drag(10, 40, 0.8f, true), Up(10, 40, true)},
     1},
    {"Alt-click resets", -1, false, 0.25f, {Down(3, 3, false, true, 0.5f), Up(3, 3)}, 1},
    {"right button resets while held",
     -1,
     false,
     0.25f,
     {{EAct::kRightDown, {3, 3}, false, false, 0, 0, -1, 0.5f}, {EAct::kRightUp, {3, 3}}},
     1},
    {"wheel on 11 positions", 11, false, 0.2f, {Wheel(1, 0.3f), Wheel(-2, 0.1f)}, 2},
    {"wheel continuous", -1, false, 0.25f, {Wheel(1, 0.25f + 1.0f / 60)}, 1},
    {"wheel continuous with Shift", -1, false, 0.25f, {Wheel(1, 0.25f + 1.0f / 600, true)}, 1},
    {"up arrow", -1, false, 0.25f, {KeyDown(kUp, 0.25f + 1.0f / 60), KeyUp(kUp)}, 1},
    {"page down", -1, false, 0.25f, {KeyDown(GUI::kKeyPageDown, 0.25f - 5.0f / 60), KeyUp(GUI::kKeyPageDown)}, 1},
    {"up arrow on 5 positions", 5, false, 0.25f, {KeyDown(kUp, 0.5f), KeyUp(kUp)}, 1},
    {"auto-repeat is one gesture",
     -1,
     false,
     0.5f,
     {KeyDown(kDown, 0.5f - 1.0f / 60), KeyDown(kDown, 0.5f - 2.0f / 60), KeyDown(kDown, 0.5f - 3.0f / 60),
      KeyUp(kDown)},
     1},
    // Reversed: value 0.25 shows at position 0.75; "+" raises the value, so it lowers the position.
    {"plus on a reversed display", -1, true, 0.25f, {KeyDown(kChar, 0.75f - 1.0f / 60, '+'), KeyUp(kChar, '+')}, 1},
    {"up on a reversed display", -1, true, 0.25f, {KeyDown(kUp, 0.75f + 1.0f / 60), KeyUp(kUp)}, 1},
    {"d resets without a gesture", -1, false, 0.25f, {KeyDown(kChar, 0.5f, 'd'), KeyUp(kChar, 'd')}, 0},
};

class CKnobFixture
{
public:
    // m_Param runs 0 to 1 with default 0.5 and starts at the script's value. The knob is
    // constructed on m_Default and only then connected to m_Param.
    CKnobFixture(int positions, bool reversed, float start)
        : m_Param(kParamReal, 0.0f, 1.0f, 0.5f, start), m_Default(kParamReal, 0.0f, 1.0f, 0.0f, 0.0f)
    {
        m_Knob = std::make_unique<CGUIImageParamKnob>(m_Default);
        m_Knob->GetParamControl().Connect(m_Param);
        m_Knob->GetParamControl().SetSteps(positions);
        m_Knob->GetParamControl().SetReverse(reversed);
        // Connecting and configuring may log entries, so the log is cleared here and gesture
        // counts see only the scripted input.
        m_Param.ClearLog();
    }

    CGUIImageParamKnob& Knob() { return *m_Knob; }
    CRecordingParam& Param() { return m_Param; }
    // Reads the knob's 0..1 position, not the parameter's value; on a reversed display the two
    // differ, e.g. 0.25 shows as 0.75.
    float Position() { return m_Knob->GetParamControl().GetValue(); }

private:
    CRecordingParam m_Param;
    CRecordingParam m_Default;
    // Declared after both parameters, so the knob is destroyed before the parameters it was built
    // on and connected to.
    std::unique_ptr<CGUIImageParamKnob> m_Knob;
};

TEST(ParamKnob, ScriptsOfMouseWheelAndKeys)
{
    // A fresh fixture per script, so no position, fine mode or log carries over between rows.
    for (const CKnobScript& script : kKnobScripts) {
        CKnobFixture fixture(script.positions, script.reversed, script.start);
        CGUIImageParamKnob& knob = fixture.Knob();
        RunScript(
            *knob.GetMouseTarget(), *knob.GetKeyboardTarget(), script.steps, [&] { return fixture.Position(); },
            script.name);
        EXPECT_EQ(fixture.Param().CountOf("begin"), script.gestures) << script.name;
        EXPECT_TRUE(fixture.Param().GesturesPaired()) << script.name;
        // Fine mode follows Shift at the last event, except that the wheel always leaves it off.
        const CStep& last = script.steps.back();
        EXPECT_EQ(knob.GetParamControl().IsFineMode(), last.shift && last.act != EAct::kWheel) << script.name;
        // No script leaves the knob pushed, including drags ended by a button release.
        EXPECT_FALSE(knob.GetPushableState().IsPushed()) << script.name;
    }
}

// An Alt-click resets the value without pushing the knob or capturing the parameter. A plain press
// does both, and the capture lasts until the button goes up.
TEST(ParamKnob, ADragPushesTheKnobAndAnAltClickDoesNot)
{
    CKnobFixture fixture(-1, false, 0.25f);
    auto& mouse = *fixture.Knob().GetMouseTarget();
    mouse.OnLButtonDown(CTestMouseEvent({5, 5}, {GUI::kModifierAlt}, {GUI::kButtonLeft}));
    EXPECT_FALSE(fixture.Knob().GetPushableState().IsPushed());
    EXPECT_FALSE(fixture.Param().IsCaptured());
    mouse.OnLButtonDown(CTestMouseEvent({5, 5}, {}, {GUI::kButtonLeft}));
    EXPECT_TRUE(fixture.Knob().GetPushableState().IsPushed());
    EXPECT_EQ(fixture.Knob().GetPushableState().Get(), PushableWidget::kPushed);
    EXPECT_TRUE(fixture.Param().IsCaptured());
    mouse.OnLButtonUp(CTestMouseEvent({5, 5}));
    EXPECT_FALSE(fixture.Param().IsCaptured());
    // A right button holds its gesture until it goes up.
    mouse.OnRButtonDown(CTestMouseEvent({5, 5}, {}, {GUI::kButtonRight}));
    EXPECT_TRUE(fixture.Param().IsCaptured());
    mouse.OnRButtonUp(CTestMouseEvent({5, 5}));
    EXPECT_FALSE(fixture.Param().IsCaptured());
}

// With horizontal drags and a 100-pixel range, x 10 to 60 adds 0.5 to 0.25 while the 80-pixel
// vertical move is ignored. The up arrow then steps 1/100, so the range set here governs the keys
// as well as the mouse.
TEST(ParamKnob, HorizontalDragsAndPixelRangesOfBothControls)
{
    CKnobFixture fixture(-1, false, 0.25f);
    fixture.Knob().SetHorizontalDrag(true);
    fixture.Knob().SetPixelRange(100);
    RunScript(
        *fixture.Knob().GetMouseTarget(), *fixture.Knob().GetKeyboardTarget(),
        {Down(10, 10), Drag(60, 90, 0.75f), Up(60, 90), KeyDown(kUp, 0.76f), KeyUp(kUp)},
        [&] { return fixture.Position(); }, "horizontal");
}

TEST(ParamKnob, TheFrameFollowsThePositionAndTheStripTheState)
{
    // The expected frames match rounding value × (images − 1): 0.5 × 63 = 31.5 gives 32, 0.3 × 10
    // gives 3, and 1.0 × 1 gives 1. A single image gives frame 0.
    struct
    {
        int images;
        float value;
        int frame;
    } const cases[] = {{64, 0.5f, 32}, {1, 0.7f, 0}, {11, 0.3f, 3}, {2, 1.0f, 1}};
    for (const auto& c : cases) {
        CKnobFixture fixture(-1, false, c.value);
        fixture.Knob().GetGraphics()->SetImagesCount(c.images);
        fixture.Knob().GetGraphics()->UpdateFrame();
        EXPECT_EQ(fixture.Knob().GetGraphics()->GetDrawer().GetFrame(), c.frame) << c.images;
    }
    CKnobFixture fixture(-1, false, 0.5f);
    // Disabling selects the disabled image slot, separate from which frame of the strip is shown.
    fixture.Knob().SetEnabled(false);
    EXPECT_EQ(fixture.Knob().GetGraphics()->GetDrawer().GetImageIndex(), PushableWidget::kDisabled);
}

TEST(ParamKnob, TwoImagesSnapARealParameter)
{
    CRecordingParam param(kParamReal, 0.0f, 10.0f, 5.0f, 5.0f);
    CGUIImageParamKnob knob(param);
    RunScript(
        *knob.GetMouseTarget(), *knob.GetKeyboardTarget(), {Down(0, 100), Drag(0, 80, 1.0f), Up(0, 80)},
        [&] { return knob.GetParamControl().GetValue(); }, "snap");
    EXPECT_EQ(param.Get(), 10.0f);
    knob.GetParamControl().SetPosition(0.3f);
    EXPECT_EQ(param.Get(), 0.0f);
}

TEST(ParamKnob, HostileNumbersFromSkins)
{
    // Image counts of 0, negative or huge are read back as at least 1. The knob must still fit its
    // size, draw on a recording surface and take drags, wheel and keys.
    for (int images : {0, -1, 1000000000}) {
        CKnobFixture fixture(-1, false, 0.5f);
        fixture.Knob().GetGraphics()->SetImagesCount(images);
        EXPECT_GE(fixture.Knob().GetGraphics()->GetImagesCount(), 1);
        fixture.Knob().GetGraphics()->FitSizeToImages();
        TestSupport::CRecordingSurface surface;
        fixture.Knob().GetRecursiveGraphics()->Draw(surface, nullptr);
        RunScript(
            *fixture.Knob().GetMouseTarget(), *fixture.Knob().GetKeyboardTarget(),
            {Down(0, 0), Drag(0, -5, NAN), Up(0, -5), Wheel(3, NAN), KeyDown(kUp, NAN), KeyUp(kUp)},
            [&] { return fixture.Position(); }, "images");
    }
    // A range of 0 leaves drags without effect: the expected position stays at 0.5. A range of −60
    // reverses them: 15 pixels up give 0.5 − 15/60 = 0.25.
    for (int range : {0, -60}) {
        CKnobFixture fixture(-1, false, 0.5f);
        fixture.Knob().SetPixelRange(range);
        const float moved = range == 0 ? 0.5f : 0.25f;
        RunScript(
            *fixture.Knob().GetMouseTarget(), *fixture.Knob().GetKeyboardTarget(),
            {Down(0, 0), Drag(0, -15, moved), Up(0, -15), Wheel(1, NAN), KeyDown(kUp, NAN), KeyUp(kUp)},
            [&] { return fixture.Position(); }, "range");
        EXPECT_TRUE(fixture.Param().GesturesPaired());
    }
    // A fine ratio of 0 is stored as 1: Shift then moves at full speed.
    CKnobFixture fixture(-1, false, 0.25f);
    fixture.Knob().GetParamControl().SetFineRatio(0);
    RunScript(
        *fixture.Knob().GetMouseTarget(), *fixture.Knob().GetKeyboardTarget(),
        {Down(0, 100, true), Drag(0, 70, 0.75f, true), Up(0, 70)}, [&] { return fixture.Position(); }, "ratio");
    // Extreme coordinates neither overflow nor leave the range.
    CKnobFixture far(-1, false, 0.5f);
    // A press at the largest int and a drag to the smallest cross the whole int span, and the
    // position clamps to 1.0.
    RunScript(
        *far.Knob().GetMouseTarget(), *far.Knob().GetKeyboardTarget(),
        {Down(0, std::numeric_limits<int>::max()), Drag(0, std::numeric_limits<int>::min(), 1.0f),
         Up(0, std::numeric_limits<int>::min())},
        [&] { return far.Position(); }, "far");
}

// A 20×40 image fits a 20×20 knob. With the mask at grey 52 the centre takes a hit, and at grey 50
// it does not.
TEST(ParamKnob, TheMaskOfTheShownStateDecidesHits)
{
    for (int grey : {50, 52}) {
        CTestImages images;
        CKnobFixture fixture(-1, false, 0.5f);
        CParamKnobGraphics& graphics = *fixture.Knob().GetGraphics();
        graphics.SetImage(PushableWidget::kNormal, images.Make(C2DSize(20, 40), CColor(9, 9, 9)),
                          &images.MakeMask(C2DSize(20, 40), grey));
        graphics.FitSizeToImages();
        EXPECT_EQ(fixture.Knob().GetSize(), C2DSize(20, 20));
        EXPECT_EQ(fixture.Knob().GetRecursiveGraphics()->HitTest(C2DPoint(10, 10)), grey == 52) << grey;
        // The hover slot is empty: a hovered knob shows nothing and takes no click.
        fixture.Knob().GetMouseTarget()->OnMouseEnter(CTestMouseEvent({10, 10}));
        EXPECT_FALSE(fixture.Knob().GetRecursiveGraphics()->HitTest(C2DPoint(10, 10)));
    }
}

// Input through the desktop stand-in's run loop and the toolkit's routing: a drag, a Shift drag and a
// wheel step, each one gesture of the knob's parameter.
TEST(ParamKnob, RoutedInputEditsInGestures)
{
    // Routed version of the scripts: 30 pixels up from 0.25 reach 0.75. The Shift drag adds 30/600
    // = 0.05 for 0.8, and the wheel notch adds 1/60, giving three gestures in all.
    CTestImages images;
    CRecordingParam param(kParamReal, 0.0f, 1.0f, 0.5f, 0.25f);
    auto* knob = new CGUIImageParamKnob(param);
    knob->GetGraphics()->SetImagesCount(1);
    knob->GetParamControl().SetSteps(-1);
    // Every state slot gets an image. An empty slot makes the knob miss hits in that state, and
    // the routed move before the press hovers the knob.
    for (int slot = 0; slot < CParamKnobGraphics::kStateCount; ++slot)
        knob->GetGraphics()->SetImage(slot, images.Make(C2DSize(40, 40), CColor(9, 9, 9)), nullptr);
    knob->GetGraphics()->FitSizeToImages();
    CHostedWidget host(knob);
    Desktop::CDesktop& desk = host.Desk();
    desk.PostMouseMove(host.Window(), {20, 30});
    desk.PostMouseDown(host.Window(), {20, 30});
    desk.PostMouseMove(host.Window(), {20, 0});
    // Pumped before the release is posted, so the mid-gesture state (captured, pushed) can be
    // checked.
    host.Pump();
    EXPECT_NEAR(knob->GetParamControl().GetValue(), 0.75f, 1e-5);
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ(knob->GetPushableState().Get(), PushableWidget::kPushed);
    desk.PostMouseUp(host.Window(), {20, 0});
    // The modifier is posted before the press so the whole second drag runs in fine mode.
    desk.PostModifiers(Desktop::kShiftModifier);
    desk.PostMouseDown(host.Window(), {20, 30});
    desk.PostMouseMove(host.Window(), {20, 0});
    desk.PostMouseUp(host.Window(), {20, 0});
    desk.PostModifiers(0);
    desk.PostWheel(host.Window(), {20, 20}, 1.0);
    host.Pump();
    EXPECT_NEAR(knob->GetParamControl().GetValue(), 0.8f + 1.0f / 60, 1e-5);
    EXPECT_EQ(param.CountOf("begin"), 3);
    EXPECT_TRUE(param.GesturesPaired());
    EXPECT_FALSE(param.IsCaptured());
}

// A picture to look at: a 64-frame knob (a bar growing with the frame) drawn at 0.5.
TEST(ParamKnob, DrawsItsFrameOnCairo)
{
    CTestImages images;
    CKnobFixture fixture(-1, false, 0.5f);
    CParamKnobGraphics& graphics = *fixture.Knob().GetGraphics();
    graphics.SetImagesCount(64);
    // Frame k is coloured (4k, 255 − 4k, 0), so the pixel read back tells which frame was drawn.
    const auto& strip =
        images.MakeStrip(C2DSize(32, 32), 64, true, [](int k) { return CColor(4 * k, 255 - 4 * k, 0); });
    graphics.SetAlphaImage(PushableWidget::kNormal, strip, nullptr, 255);
    graphics.FitSizeToImages();
    graphics.UpdateFrame();
    EXPECT_EQ(fixture.Knob().GetSize(), C2DSize(32, 32));
    Graphics::CDIBBitmap target(C2DSize(32, 32), 32);
    {
        // The inner scope ends the surface before the bitmap is written out and its pixel is read.
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        fixture.Knob().GetRecursiveGraphics()->Draw(*surface, nullptr);
    }
    EXPECT_FALSE(TestSupport::WritePng(target, "knob_frame_32.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(target, 16, 16), 0xFF80'7F00u);  // frame 32: 128, 127, 0
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
