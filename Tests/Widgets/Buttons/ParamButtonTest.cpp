/*
 * Tests the image parameter button by routing scripted mouse and keyboard input to a hosted button
 * and checking the display position, the parameter's gesture log and whether the button ever
 * showed pushed. The fixture builds a 20 x 20 button whose strip has one colour per frame and one
 * shade per state, hosts it as the root of a tree, and clears the log so each script starts empty.
 * A watch listens to the pushable state's change event, so a push that a release undoes within the
 * same script is still recorded. Further tests check shift stepping, when inside a gesture the
 * value is set, disabling mid-gesture, and drawing.
 */
#include "Widgets/Buttons/GUIImageParamButton.h"

#include "Graphics/Bitmap.h"
#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/InputEvents.h"
#include "support/RecordingParam.h"
#include "support/RoutedScript.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DSize;
using Desktop::EKey;
using Graphics::CColor;
using Objects::kParamBoolean;
using Objects::kParamInteger;
using Objects::kParamReal;
using namespace WidgetsTest;

// Notes whether a pushable state ever showed pushed.
class CPushedWatch : public Core::ICommand
{
public:
    // Registers on the state's change event at construction and removes itself in the destructor,
    // so it must not outlive the state it watches.
    explicit CPushedWatch(CPushableWidgetState& state) : m_State(state)
    {
        m_State.GetValueChangedEvent().AddListener(this);
    }
    ~CPushedWatch() override { m_State.GetValueChangedEvent().RemoveListener(this); }
    // Latches: once a change shows pushed, seen stays true through every later release.
    void Execute() override { seen = seen || m_State.Get() == PushableWidget::kPushed; }
    bool seen = false;

private:
    CPushableWidgetState& m_State;
};

// A 20 x 20 parameter button of frames frames (one colour per frame, per state a shade), hosted as
// the root of a tree.
class CParamButtonFixture
{
public:
    // Members are built in declaration order: m_Param before m_Button, which takes it by
    // reference, and m_Watch last, once m_Button points at a button; m_Watch is also the first
    // destroyed.
    CParamButtonFixture(int type, float min, float max, float def, float value, int frames, bool loop = true)
        : m_Param(type, min, max, def, value), m_Button(new CGUIImageParamButton(m_Param)), m_Host(m_Button),
          m_Watch(m_Button->GetPushableState())
    {
        CParamKnobGraphics& graphics = *m_Button->GetGraphics();
        graphics.SetImagesCount(frames);
        for (int slot = 0; slot < CParamKnobGraphics::kStateCount; ++slot) {
            graphics.SetImage(slot,
                              m_Images.MakeStrip(C2DSize(20, 20), frames, true,
                                                 [slot, frames](int k) {
                                                     // Red 40 x slot + 20 tells the states apart; green
                                                     // runs from 0 at frame 0 to 255 at the last frame,
                                                     // the divisor falling back to 1 for a one-frame
                                                     // strip. For 3 frames, frame 1 gives 255 x 1 / 2 =
                                                     // 127 by integer division.
                                                     return CColor(40 * slot + 20,
                                                                   255 * k / (frames > 1 ? frames - 1 : 1), 60);
                                                 }),
                              nullptr);
        }
        // Sizes the button to its 20 x 20 images, so (10, 10) is its centre and (100, 100) lies
        // outside it.
        graphics.FitSizeToImages();
        m_Button->SetLoop(loop);
        // Drops whatever the setup wrote, so gesture counts and logs cover only the script.
        m_Param.ClearLog();
    }

    CGUIImageParamButton& Button() { return *m_Button; }
    CRecordingParam& Param() { return m_Param; }
    CHostedWidget& Host() { return m_Host; }
    bool EverPushed() const { return m_Watch.seen; }
    void Run(const std::vector<CRouted>& steps) { RunRouted(m_Host, *m_Button, steps); }

private:
    CTestImages m_Images;
    CRecordingParam m_Param;
    CGUIImageParamButton* m_Button;
    CHostedWidget m_Host;
    CPushedWatch m_Watch;
};

struct CParamButtonCase
{
    const char* name;
    int type;
    float min, max, def, value;
    int frames;
    bool loop;
    std::vector<CRouted> steps;
    // Position in [0, 1] over the range: an integer 0..4 at 3 shows 0.75.
    float position;  // the display position at the end
    int gestures;
    bool everPushed;
};

// Worked rows: LastOfThreeLoops wraps position 1 to 0, while with loop off it stays 1; 0.3 over 5
// frames (steps of 0.25) steps from the nearest, 0.25, to 0.5; Alt and right click reset to the
// default 1 of 0..4, 0.25, in one gesture without ever showing pushed; a shift click adds 1 / (4 x
// 10), so 0.25 becomes 0.275.
const CParamButtonCase kCases[] = {
    {"TwoPositionsClick", kParamBoolean, 0, 1, 0, 0, 2, true, Click(10, 10), 1.0f, 1, true},
    {"TwoPositionsTwoClicks",
     kParamBoolean,
     0,
     1,
     0,
     0,
     2,
     true,
     {Move(10, 10), Press(10, 10), Release(10, 10), Press(10, 10), Release(10, 10)},
     0.0f,
     2,
     true},
    {"LastOfThreeLoops", kParamInteger, 0, 2, 0, 2, 3, true, Click(10, 10), 0.0f, 1, true},
    {"LastOfThreeStays", kParamInteger, 0, 2, 0, 2, 3, false, Click(10, 10), 1.0f, 1, true},
    {"BetweenPositionsStepsFromTheNearest", kParamReal, 0, 1, 0, 0.3f, 5, true, Click(10, 10), 0.5f, 1, true},
    {"ReleasedOutside",
     kParamInteger,
     0,
     2,
     0,
     0,
     3,
     true,
     {Move(10, 10), Press(10, 10), Move(100, 100), Release(100, 100)},
     0.0f,
     1,
     true},
    {"OutAndBack",
     kParamInteger,
     0,
     2,
     0,
     0,
     3,
     true,
     {Move(10, 10), Press(10, 10), Move(100, 100), Move(10, 10), Release(10, 10)},
     0.5f,
     2,
     true},
    {"DoubleClick", kParamInteger, 0, 4, 0, 0, 5, true, DoubleClick(10, 10), 0.5f, 2, true},
    {"AltClick",
     kParamInteger,
     0,
     4,
     1,
     3,
     5,
     true,
     {Modifiers(Desktop::kAltModifier), Move(10, 10), Press(10, 10), Release(10, 10), Modifiers(0)},
     0.25f,
     1,
     false},
    {"RightClick",
     kParamInteger,
     0,
     4,
     1,
     3,
     5,
     true,
     {Move(10, 10), RightPress(10, 10), RightRelease(10, 10)},
     0.25f,
     1,
     false},
    {"ShiftClickIsFine",
     kParamReal,
     0,
     1,
     0,
     0.25f,
     5,
     true,
     {Modifiers(Desktop::kShiftModifier), Move(10, 10), Press(10, 10), Release(10, 10), Modifiers(0)},
     0.275f,
     1,
     true},
    {"ShiftClickOnABoolean",
     kParamBoolean,
     0,
     1,
     0,
     0,
     2,
     true,
     {Modifiers(Desktop::kShiftModifier), Move(10, 10), Press(10, 10), Release(10, 10), Modifiers(0)},
     1.0f,
     1,
     true},
    {"CapitalDIsNotAccepted",
     kParamInteger,
     0,
     4,
     1,
     3,
     5,
     true,
     {Focus(), KeyPress(EKey::Character, U'D'), KeyRelease(EKey::Character, U'D')},
     0.75f,
     0,
     false},
    {"SmallDResetsWithoutAGesture",
     kParamInteger,
     0,
     4,
     1,
     3,
     5,
     true,
     {Focus(), KeyPress(EKey::Character, U'd'), KeyRelease(EKey::Character, U'd')},
     0.25f,
     0,
     false},
    {"ReturnHeldStepsOnce",
     kParamInteger,
     0,
     4,
     0,
     0,
     5,
     true,
     {Focus(), KeyPress(EKey::Return), KeyPress(EKey::Return), KeyPress(EKey::Return), KeyRelease(EKey::Return)},
     0.25f,
     1,
     true},
    {"ArrowsAndPageKeysStepForward",
     kParamInteger,
     0,
     4,
     0,
     0,
     5,
     true,
     {Focus(), KeyPress(EKey::Down), KeyRelease(EKey::Down), KeyPress(EKey::PageUp), KeyRelease(EKey::PageUp)},
     0.5f,
     2,
     true},
    {"SpaceAndEscapeDoNothing",
     kParamInteger,
     0,
     4,
     0,
     0,
     5,
     true,
     {Focus(), KeyPress(EKey::Space), KeyRelease(EKey::Space), KeyPress(EKey::Escape), KeyRelease(EKey::Escape)},
     0.0f,
     0,
     false},
};

TEST(ParamButton, ScriptsOfRoutedInput)
{
    // A fresh fixture per row keeps logs and the pushed watch from carrying over.
    for (const CParamButtonCase& c : kCases) {
        CParamButtonFixture fixture(c.type, c.min, c.max, c.def, c.value, c.frames, c.loop);
        fixture.Run(c.steps);
        EXPECT_NEAR(fixture.Button().GetParamControl().GetValue(), c.position, 1e-5) << c.name;
        EXPECT_EQ(fixture.Param().CountOf("begin"), c.gestures) << c.name;
        EXPECT_TRUE(fixture.Param().GesturesPaired()) << c.name;
        EXPECT_EQ(fixture.EverPushed(), c.everPushed) << c.name;
        // Every script, even one released outside, must end with the button released.
        EXPECT_FALSE(fixture.Button().GetPushableState().IsPushed()) << c.name;
    }
}

// Shift steps one tenth of a position of an n-frame strip: 1 / ((n - 1) x 10).
TEST(ParamButton, ShiftClicksStepATenthOfAFrame)
{
    // Two shift clicks give 2 / ((n - 1) x 10): 0.2 for 2 frames, 0.05 for 5, 0.02 for 11 and 2 /
    // 630 for 64.
    for (int frames : {2, 5, 11, 64}) {
        CParamButtonFixture fixture(kParamReal, 0, 1, 0, 0, frames);
        fixture.Run({Modifiers(Desktop::kShiftModifier), Move(10, 10), Press(10, 10), Release(10, 10), Press(10, 10),
                     Release(10, 10), Modifiers(0)});
        EXPECT_NEAR(fixture.Button().GetParamControl().GetValue(), 2.0f / float((frames - 1) * 10), 1e-5) << frames;
    }
}

// The value changes once per click, at the release, inside the gesture the press opened.
TEST(ParamButton, StepsAtTheReleaseInsideOneGesture)
{
    CParamButtonFixture fixture(kParamInteger, 0, 2, 0, 0, 3);
    // The press only opens the gesture and pushes the button; nothing is set yet.
    fixture.Run({Move(10, 10), Press(10, 10)});
    EXPECT_EQ(fixture.Param().GetLog(), (std::vector<std::string>{"begin"}));
    EXPECT_EQ(fixture.Button().GetPushableState().Get(), PushableWidget::kPushed);
    fixture.Run({Release(10, 10)});
    // The release writes the next position, 1 of 0..2, and closes the gesture it opened.
    EXPECT_EQ(fixture.Param().GetLog(), (std::vector<std::string>{"begin", "set 1", "end"}));
}

// Disabling the widget while it holds a gesture closes it; a disabled button takes no input.
TEST(ParamButton, DisablingClosesTheGestureAndIgnoresInput)
{
    // The default 1 differs from the value 0, so a reset by the later right click would show as
    // 0.5 instead of the expected 0.
    CParamButtonFixture fixture(kParamInteger, 0, 2, 1, 0, 3);
    CGUIImageParamButton& button = fixture.Button();
    fixture.Run({Move(10, 10), Press(10, 10)});
    // Disabled while the press holds a gesture: the gesture must close and the button stop showing
    // pushed.
    button.SetEnabled(false);
    EXPECT_FALSE(fixture.Param().IsCaptured());
    EXPECT_FALSE(button.GetPushableState().IsPushed());
    fixture.Run({Release(10, 10)});
    fixture.Run(Click(10, 10));
    fixture.Run({RightPress(10, 10), RightRelease(10, 10)});
    // Even a focused keyboard path refuses Return while disabled.
    EXPECT_FALSE(button.GetKeyboardTarget()->AcceptsKey(CTestKeyEvent(GUI::kKeyReturn)));
    EXPECT_NEAR(button.GetParamControl().GetValue(), 0.0f, 1e-6);
    button.SetEnabled(true);
    // Enabling again restores no pushed look from the abandoned press.
    EXPECT_FALSE(button.GetPushableState().IsPushed());

    // A right press alone opens a gesture, the second counted; disabling must close it before the
    // release arrives.
    fixture.Run({RightPress(10, 10)});
    EXPECT_TRUE(fixture.Param().IsCaptured());
    button.SetEnabled(false);
    EXPECT_FALSE(fixture.Param().IsCaptured());
    fixture.Run({RightRelease(10, 10)});
    EXPECT_TRUE(fixture.Param().GesturesPaired());
    EXPECT_EQ(fixture.Param().CountOf("begin"), 2);
}

// A picture to look at: the strip's frame of the position, in the shade of the state.
TEST(ParamButton, DrawsTheFrameOfItsPosition)
{
    // Value 1 of 0..2 selects frame 1; the press makes the pushed shade the one drawn.
    CParamButtonFixture fixture(kParamInteger, 0, 2, 0, 1, 3);
    fixture.Run({Move(10, 10), Press(10, 10)});
    Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
    {
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        // The surface is released at the end of this block, before the bitmap is read and written
        // out.
        fixture.Button().GetRecursiveGraphics()->Draw(*surface, nullptr);
    }
    EXPECT_FALSE(TestSupport::WritePng(target, "param_button_pushed_frame1.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(target, 10, 10), 0xFFB47F3Cu);  // pushed shade 180, frame 1: 127
    TestSupport::CRecordingSurface recording;
    fixture.Button().GetGraphics()->Draw(recording, nullptr);
    ASSERT_EQ(recording.GetCalls().size(), 1u);
    // The single draw takes the strip from (0, 20), one 20-pixel frame in, which is frame 1.
    EXPECT_EQ(recording.GetCalls()[0].from, Core::C2DPoint(0, 20)) << recording.Describe();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
