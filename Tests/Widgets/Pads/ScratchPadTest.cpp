/*
 * Tests for two pads that edit three parameters at once. CParamScratchPad is an area that draws
 * nothing, whose drags move x and y and whose wheel moves z. CGUIImageParamJoystick places a
 * masked handle image from x and y inside margins. CAxes holds the three recording parameters and
 * sums their gestures. Scratch-pad scripts run through RunPadScript, which checks all three
 * positions after each step; other tests cover routed input, key acceptance, pixel ranges
 * including 0 as an axis lock, and joystick placement, redraws, hit tests and drawing.
 */
#include "Widgets/Pads/GUIImageParamJoystick.h"
#include "Widgets/Pads/ParamScratchPad.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/HostedWidget.h"
#include "support/InputScript.h"
#include "support/RecordingParam.h"
#include "support/RedrawRecorder.h"
#include "support/TestImages.h"

#include "Graphics/SharedBitmap.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using DataModel::Objects::kParamReal;
using Graphics::CColor;
using namespace WidgetsTest;

// Three real parameters 0..1 with defaults 0.1, 0.2 and 0.3.
struct CAxes
{
    CRecordingParam x{kParamReal, 0.0f, 1.0f, 0.1f, 0.5f};
    CRecordingParam y{kParamReal, 0.0f, 1.0f, 0.2f, 0.5f};
    CRecordingParam z{kParamReal, 0.0f, 1.0f, 0.3f, 0.5f};

    // A reset of all three parameters counts 3 here; a drag that moves x and y counts 2.
    int Gestures() const { return x.CountOf("begin") + y.CountOf("begin") + z.CountOf("begin"); }
    bool Paired() const { return x.GesturesPaired() && y.GesturesPaired() && z.GesturesPaired(); }
};

// One step of a pad script with the x, y and z positions expected after it.
struct CPadStep
{
    // Expected x, y and z after the step; NaN in x means the step is not checked.
    CStep step;
    float x, y, z;
};

struct CPadScript
{
    const char* name;
    // Step count for the z control, −1 for continuous.
    int zPositions;
    bool zReversed;
    std::vector<CPadStep> steps;
    int gestures;  // over the three axes
};

// RunPadScript tests only x for NaN, so a NaN in x skips all three checks for that step.
constexpr float kSame = NAN;

const CPadScript kPadScripts[] = {
    {"drag 20 right and 10 down",
     -1,
     false,
     {{Down(50, 50), kSame, kSame, kSame}, {Drag(70, 60, NAN), 1.0f, 0.25f, 0.5f}, {Up(70, 60), 1.0f, 0.25f, 0.5f}},
     2},
    {"the same with Shift",
     -1,
     false,
     {{Down(50, 50, true), kSame, kSame, kSame},
      {Drag(70, 60, NAN, true), 0.55f, 0.475f, 0.5f},
      {Up(70, 60), 0.55f, 0.475f, 0.5f}},
     2},
    {"overshoot",
     -1,
     false,
     {{Down(50, 50), kSame, kSame, kSame},
      {Drag(10, 50, NAN), 0.0f, 0.5f, 0.5f},
      {Drag(30, 50, NAN), 0.0f, 0.5f, 0.5f},
      {Drag(90, 50, NAN), 1.0f, 0.5f, 0.5f},
      {Up(90, 50), 1.0f, 0.5f, 0.5f}},
     2},
    {"Shift during the drag",
     -1,
     false,
     {{Down(50, 50), kSame, kSame, kSame},
      {Drag(60, 50, NAN), 0.75f, 0.5f, 0.5f},
      {Drag(60, 50, NAN, true), 0.75f, 0.5f, 0.5f},
      {Drag(80, 50, NAN, true), 0.8f, 0.5f, 0.5f},
      {Up(80, 50), 0.8f, 0.5f, 0.5f}},
     2},
    {"wheel", -1, false, {{Wheel(1, NAN), 0.5f, 0.5f, 0.525f}}, 1},
    {"wheel with Shift", -1, false, {{Wheel(1, NAN, true), 0.5f, 0.5f, 0.5025f}}, 1},
    {"wheel on 5 positions", 5, false, {{Wheel(-1, NAN), 0.5f, 0.5f, 0.25f}}, 1},
    {"right arrow",
     -1,
     false,
     {{KeyDown(GUI::kKeyRight, NAN), 0.525f, 0.5f, 0.5f}, {KeyUp(GUI::kKeyRight), 0.525f, 0.5f, 0.5f}},
     1},
    {"page down",
     -1,
     false,
     {{KeyDown(GUI::kKeyPageDown, NAN), 0.5f, 0.375f, 0.5f}, {KeyUp(GUI::kKeyPageDown), 0.5f, 0.375f, 0.5f}},
     1},
    {"plus on a reversed z",
     -1,
     true,
     {{KeyDown(GUI::kKeyCharacter, NAN, '+'), 0.5f, 0.5f, 0.475f},
      {KeyUp(GUI::kKeyCharacter, '+'), 0.5f, 0.5f, 0.475f}},
     1},
    {"Alt-click resets", -1, false, {{Down(5, 5, false, true), 0.1f, 0.2f, 0.3f}, {Up(5, 5), 0.1f, 0.2f, 0.3f}}, 3},
    {"right button resets",
     -1,
     false,
     {{{EAct::kRightDown, {5, 5}}, 0.1f, 0.2f, 0.3f}, {{EAct::kRightUp, {5, 5}}, 0.1f, 0.2f, 0.3f}},
     3},
    {"d resets without gestures",
     -1,
     false,
     {{KeyDown(GUI::kKeyCharacter, NAN, 'D'), 0.1f, 0.2f, 0.3f}, {KeyUp(GUI::kKeyCharacter, 'D'), 0.1f, 0.2f, 0.3f}},
     0},
};

// Each step runs as a one-step script so the three controls can be read between steps. The
// constant reader is passed because positions are checked here instead.
template <class W>
void RunPadScript(W& widget, CAxes& axes, const CPadScript& script)
{
    int index = 0;
    for (const CPadStep& padStep : script.steps) {
        RunScript(
            *widget.GetMouseTarget(), *widget.GetKeyboardTarget(), {padStep.step}, [] { return 0.0f; }, "");
        const std::string where = std::string(script.name) + ", step " + std::to_string(index++);
        if (!std::isnan(padStep.x)) {
            EXPECT_NEAR(widget.GetXControl().GetValue(), padStep.x, 1e-5) << where;
            EXPECT_NEAR(widget.GetYControl().GetValue(), padStep.y, 1e-5) << where;
            EXPECT_NEAR(widget.GetZControl().GetValue(), padStep.z, 1e-5) << where;
        }
    }
    EXPECT_EQ(axes.Gestures(), script.gestures) << script.name;
    EXPECT_TRUE(axes.Paired()) << script.name;
    // No script leaves z in fine mode, including the Shift wheel.
    EXPECT_FALSE(widget.GetZControl().IsFineMode()) << script.name;
}

TEST(ParamScratchPad, ScriptsOfDragsWheelAndKeys)
{
    for (const CPadScript& script : kPadScripts) {
        CAxes axes;
        CParamScratchPad pad(axes.x, axes.y, axes.z);
        pad.GetZControl().SetSteps(script.zPositions);
        pad.GetZControl().SetReverse(script.zReversed);
        // The size does not enter the worked numbers; drags scale by the pixel ranges.
        pad.SetSize(C2DSize(100, 100));
        RunPadScript(pad, axes, script);
    }
}

// Input through the desktop stand-in and the toolkit's routing: a drag anywhere on the pad.
TEST(ParamScratchPad, RoutedDragMovesXAndY)
{
    // The first table script, sent through routing: x reaches 1.0 and y 0.25 in two gestures.
    CAxes axes;
    auto* pad = new CParamScratchPad(axes.x, axes.y, axes.z);
    pad->SetSize(C2DSize(100, 100));
    CHostedWidget host(pad);
    host.Desk().PostMouseMove(host.Window(), {50, 50});
    host.Desk().PostMouseDown(host.Window(), {50, 50});
    host.Desk().PostMouseMove(host.Window(), {70, 60});
    host.Desk().PostMouseUp(host.Window(), {70, 60});
    host.Pump();
    EXPECT_NEAR(pad->GetXControl().GetValue(), 1.0f, 1e-5);
    EXPECT_NEAR(pad->GetYControl().GetValue(), 0.25f, 1e-5);
    EXPECT_EQ(axes.Gestures(), 2);
    EXPECT_TRUE(axes.Paired());
}

TEST(ParamScratchPad, ShiftAloneIsNotAcceptedAndRangesRound)
{
    CAxes axes;
    CParamScratchPad pad(axes.x, axes.y, axes.z);
    // Shift alone is refused, and of the two letters only 'e' is accepted.
    EXPECT_FALSE(pad.GetKeyboardTarget()->AcceptsKey(CTestKeyEvent(GUI::kKeyShift, -1, true)));
    EXPECT_TRUE(pad.GetKeyboardTarget()->AcceptsKey(CTestKeyEvent::Character('e')));
    EXPECT_FALSE(pad.GetKeyboardTarget()->AcceptsKey(CTestKeyEvent::Character('x')));
    // X starts at 40 pixels; a Y range set on the pad also reaches the keyboard target as a float.
    EXPECT_EQ(pad.GetXPixelRange(), 40);
    pad.SetYPixelRange(75);
    EXPECT_EQ(pad.GetYPixelRange(), 75);
    EXPECT_EQ(pad.GetUserKeyboardTarget()->GetYPixelRange(), 75.0f);
    // The pad takes clicks anywhere inside it and draws nothing.
    pad.SetSize(C2DSize(30, 30));
    EXPECT_TRUE(pad.GetRecursiveGraphics()->HitTest(C2DPoint(29, 0)));
    EXPECT_TRUE(pad.IsTransparent());
}

TEST(ParamScratchPad, HostileRanges)
{
    // Ranges of 0, negative and the int limits, with a fine ratio of 0 and coordinates at the int
    // limits. Every position must stay within 0..1 and every gesture be closed.
    for (int range : {0, -40, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        CAxes axes;
        CParamScratchPad pad(axes.x, axes.y, axes.z);
        pad.SetXPixelRange(range);
        pad.SetYPixelRange(range);
        pad.SetZPixelRange(range);
        pad.GetXControl().SetFineRatio(0);
        RunScript(
            *pad.GetMouseTarget(), *pad.GetKeyboardTarget(),
            {Down(0, 0, true), Drag(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), NAN, true),
             Up(0, 0), Wheel(1000, NAN), KeyDown(GUI::kKeyPageUp, NAN), KeyUp(GUI::kKeyPageUp)},
            [] { return 0.0f; }, "hostile");
        for (const auto* control : {&pad.GetXControl(), &pad.GetYControl(), &pad.GetZControl()}) {
            const float position = control->GetValue();
            EXPECT_TRUE(position >= 0.0f && position <= 1.0f) << range;
        }
        EXPECT_TRUE(axes.Paired());
        // The range is kept as given (0 stays the locked axis, never a divisor).
        EXPECT_EQ(pad.GetXPixelRange() == 0, range == 0) << range;
        EXPECT_EQ(pad.GetUserMouseTarget()->GetZPixelRange(), float(range));
    }
}

// A range of 0 locks its axis: drags, arrows, page keys, "+" and the wheel leave it where it is,
// while the other axes move as usual.
TEST(ParamScratchPad, ARangeOfZeroLocksThatAxis)
{
    // Each row locks one axis with a range of 0. With x locked the drag still gives y 0.5 − 10/40
    // = 0.25, and the up arrow gives y 0.525.
    const struct
    {
        const char* name;
        int xRange, yRange, zRange;
        std::vector<CStep> steps;
        float x, y, z;
    } cases[] = {
        {"drag with x locked", 0, 40, 40, {Down(50, 50), Drag(70, 60, NAN), Up(70, 60)}, 0.5f, 0.25f, 0.5f},
        {"drag with y locked", 40, 0, 40, {Down(50, 50), Drag(70, 60, NAN), Up(70, 60)}, 1.0f, 0.5f, 0.5f},
        {"arrows with x locked",
         0,
         40,
         40,
         {KeyDown(GUI::kKeyRight, NAN), KeyUp(GUI::kKeyRight), KeyDown(GUI::kKeyUp, NAN), KeyUp(GUI::kKeyUp)},
         0.5f,
         0.525f,
         0.5f},
        {"page key with y locked",
         40,
         0,
         40,
         {KeyDown(GUI::kKeyPageDown, NAN), KeyUp(GUI::kKeyPageDown)},
         0.5f,
         0.5f,
         0.5f},
        {"wheel and plus with z locked",
         40,
         40,
         0,
         {Wheel(3, NAN), KeyDown(GUI::kKeyCharacter, NAN, '+'), KeyUp(GUI::kKeyCharacter, '+')},
         0.5f,
         0.5f,
         0.5f},
    };
    for (const auto& c : cases) {
        CAxes axes;
        CParamScratchPad pad(axes.x, axes.y, axes.z);
        pad.SetSize(C2DSize(100, 100));
        pad.SetXPixelRange(c.xRange);
        pad.SetYPixelRange(c.yRange);
        pad.SetZPixelRange(c.zRange);
        EXPECT_EQ(pad.GetXPixelRange(), c.xRange) << c.name;
        EXPECT_EQ(pad.GetUserKeyboardTarget()->GetYPixelRange(), float(c.yRange)) << c.name;
        RunScript(
            *pad.GetMouseTarget(), *pad.GetKeyboardTarget(), c.steps, [] { return 0.0f; }, c.name);
        EXPECT_FLOAT_EQ(pad.GetXControl().GetValue(), c.x) << c.name;
        EXPECT_FLOAT_EQ(pad.GetYControl().GetValue(), c.y) << c.name;
        EXPECT_FLOAT_EQ(pad.GetZControl().GetValue(), c.z) << c.name;
        EXPECT_TRUE(axes.Paired()) << c.name;
    }
}

// ---- joystick ----

class CJoystickFixture
{
public:
    // x and y are set before the joystick is built on them. Every state slot gets a 21×21 image
    // with a grey-52 mask. With 10-pixel margins on a 100×100 area, each axis moves over 100 − 20
    // = 80 pixels.
    explicit CJoystickFixture(float x = 0.5f, float y = 0.5f)
    {
        m_Axes.x.Set(x);
        m_Axes.y.Set(y);
        m_Joystick = std::make_unique<CGUIImageParamJoystick>(m_Axes.x, m_Axes.y, m_Axes.z);
        CImageJoystickGraphics& graphics = *m_Joystick->GetGraphics();
        for (int slot = 0; slot < CImageJoystickGraphics::kStateCount; ++slot)
            graphics.SetImage(slot, m_Images.Make(C2DSize(21, 21), CColor(50 * slot, 0, 0)),
                              &m_Images.MakeMask(C2DSize(21, 21), 52));
        graphics.SetHMargin(10);
        graphics.SetVMargin(10);
        graphics.SetSize(C2DSize(100, 100));
        m_Axes.x.ClearLog();
    }

    CGUIImageParamJoystick& Joystick() { return *m_Joystick; }
    CImageJoystickGraphics& Graphics() { return *m_Joystick->GetGraphics(); }
    CAxes& Axes() { return m_Axes; }

private:
    CTestImages m_Images;
    CAxes m_Axes;
    std::unique_ptr<CGUIImageParamJoystick> m_Joystick;
};

// The handle's corner is margin + x × 80 − hot spot 10 across, and margin + (1 − y) × 80 − 10
// down. So (0, 0) gives (0, 80), (1, 1) gives (80, 0), and 0.5 gives 40 both ways.
TEST(ImageParamJoystick, PlacesTheHandleInsideTheMargins)
{
    struct
    {
        float x, y;
        C2DPoint handle;
    } const cases[] = {{0.0f, 0.0f, {0, 80}}, {1.0f, 1.0f, {80, 0}}, {0.5f, 0.5f, {40, 40}}};
    for (const auto& c : cases) {
        CJoystickFixture fixture(c.x, c.y);
        EXPECT_EQ(fixture.Graphics().GetHotSpot(), C2DPoint(10, 10));
        EXPECT_EQ(fixture.Graphics().GetHandlePosition(), c.handle) << c.x << ", " << c.y;
        EXPECT_EQ(fixture.Joystick().GetUserMouseTarget()->GetXPixelRange(), 80.0f);
        EXPECT_EQ(fixture.Joystick().GetUserKeyboardTarget()->GetYPixelRange(), 80.0f);
    }
}

// Moving x from 0 to 0.5 invalidates the old handle at (0, 80) and then the new one at (40, 80). A
// margin change instead repaints the whole area and shrinks the range to 100 − 40 = 60.
TEST(ImageParamJoystick, AMoveRedrawsTheOldAndTheNewHandle)
{
    CJoystickFixture fixture(0.0f, 0.0f);
    CRedrawRecorder redraws(fixture.Graphics());
    fixture.Joystick().GetXControl().SetPosition(0.5f);
    ASSERT_EQ(redraws.GetCount(), 2);
    EXPECT_EQ(redraws.GetRects()[0], C2DRectangle(0, 80, 21, 21));
    EXPECT_EQ(redraws.GetRects()[1], C2DRectangle(40, 80, 21, 21));
    redraws.Clear();
    fixture.Graphics().SetHMargin(20);
    EXPECT_EQ(fixture.Joystick().GetUserMouseTarget()->GetXPixelRange(), 60.0f);
    ASSERT_EQ(redraws.GetCount(), 1);
    EXPECT_EQ(redraws.GetRects()[0], C2DRectangle(0, 0, 100, 100));
}

// At 200×60 the ranges become 200 − 20 and 60 − 20. The handle moves from x 80 to 10 + 180 − 10 =
// 180, staying at y 0 since y is 1. At least two redraws are required, the first two in that
// order.
TEST(ImageParamJoystick, ResizingRecomputesTheRangesAndRedrawsBothHandles)
{
    CJoystickFixture fixture(1.0f, 1.0f);
    CRedrawRecorder redraws(fixture.Graphics());
    fixture.Graphics().SetSize(C2DSize(200, 60));
    EXPECT_EQ(fixture.Joystick().GetUserMouseTarget()->GetXPixelRange(), 180.0f);
    EXPECT_EQ(fixture.Joystick().GetUserKeyboardTarget()->GetYPixelRange(), 40.0f);
    ASSERT_GE(redraws.GetCount(), 2);
    EXPECT_EQ(redraws.GetRects()[0], C2DRectangle(80, 0, 21, 21));
    EXPECT_EQ(redraws.GetRects()[1], C2DRectangle(180, 0, 21, 21));
}

TEST(ImageParamJoystick, HostileSizesAndMargins)
{
    const int values[] = {-50, 0, 60, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Margins and sizes at zero, negative or at the int limits, combined with a drag to the
    // largest int. Drawing, hit testing and input must run through with every gesture closed.
    for (int margin : values)
        for (int size : {0, 100, std::numeric_limits<int>::max()}) {
            CJoystickFixture fixture(1.0f, 0.0f);
            fixture.Graphics().SetHMargin(margin);
            fixture.Graphics().SetVMargin(margin);
            fixture.Graphics().SetSize(C2DSize(size, size));
            TestSupport::CRecordingSurface surface;
            fixture.Joystick().GetRecursiveGraphics()->Draw(surface, nullptr);
            fixture.Joystick().GetRecursiveGraphics()->HitTest(C2DPoint(5, 5));
            RunScript(
                *fixture.Joystick().GetMouseTarget(), *fixture.Joystick().GetKeyboardTarget(),
                {Down(0, 0), Drag(std::numeric_limits<int>::max(), 7, NAN), Up(0, 0), KeyDown(GUI::kKeyLeft, NAN),
                 KeyUp(GUI::kKeyLeft)},
                [] { return 0.0f; }, "joystick");
            EXPECT_TRUE(fixture.Axes().Paired());
        }
}

// The handle at 0.5 covers 40..60, so (50, 50) hits and (20, 20) falls through. Dragging 20 right
// and 20 up adds 20/80 to each axis, giving 0.75 and 0.75 and a handle at (60, 20).
TEST(ImageParamJoystick, TheHandleFollowsTheMouseAndClicksBesideItFallThrough)
{
    CJoystickFixture fixture;
    CGUIImageParamJoystick& joystick = fixture.Joystick();
    EXPECT_TRUE(joystick.GetRecursiveGraphics()->HitTest(C2DPoint(50, 50)));
    EXPECT_FALSE(joystick.GetRecursiveGraphics()->HitTest(C2DPoint(20, 20)));
    RunScript(
        *joystick.GetMouseTarget(), *joystick.GetKeyboardTarget(), {Down(50, 50), Drag(70, 30, NAN), Up(70, 30)},
        [] { return 0.0f; }, "follow");
    EXPECT_EQ(fixture.Graphics().GetHandlePosition(), C2DPoint(60, 20));
    EXPECT_EQ(fixture.Axes().Gestures(), 2);
    EXPECT_TRUE(fixture.Axes().Paired());
}

// A picture to look at: the handle at x 0.75, y 0.25 over a white area.
TEST(ImageParamJoystick, DrawsOnCairo)
{
    CJoystickFixture fixture(0.75f, 0.25f);
    Graphics::CDIBBitmap target(C2DSize(100, 100), 32);
    {
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        surface->SetFillColor(CColor(255, 255, 255));
        surface->FillRectangle(C2DRectangle(0, 0, 100, 100));
        fixture.Joystick().GetRecursiveGraphics()->Draw(*surface, nullptr);
    }
    EXPECT_FALSE(TestSupport::WritePng(target, "joystick.png").empty());
    // Hot spot at (10 + 60, 10 + 60): the handle covers 60..80 both ways, drawn from slot 1.
    EXPECT_EQ(TestSupport::PixelAt(target, 70, 70), 0xFF32'0000u);
    EXPECT_EQ(TestSupport::PixelAt(target, 50, 50), 0xFFFF'FFFFu);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
