/*
 * Tests the parameter text control, a control that shows a real parameter's value as text and
 * edits it like a knob. The fixture builds the control over a placeholder parameter. It then
 * connects both the control's parameter control and its text viewer to a recording parameter, so
 * the mouse script's writes and the shown text both go through that one parameter. The tests check
 * several things: the text colour, which stays the system colour until a per-state colour is set
 * and then follows the mouse state; the size shared by the graphics and its text drawer; the pixel
 * range shared by the mouse and keyboard targets; and the background fill of an opaque control.
 */
#include "Widgets/Texts/GUIParamTextControl.h"

#include "Support/RecordingSurface.h"
#include "support/InputScript.h"
#include "support/RecordingParam.h"
#include "support/RedrawRecorder.h"

#include "Core/SingletonInstance.h"
#include "Graphics/SharedFont.h"
#include "Platform/SystemColor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using DataModel::Objects::kParamReal;
using Graphics::CColor;
using namespace WidgetsTest;

// Two distinct colours, so each assertion tells which state's colour is shown.
const CColor kBlue(0, 0, 200), kRed(200, 0, 0);

// The control on a real parameter 0..100000 (default 50, value 1); it holds the font manager, which
// its text drawer measures with, for its whole life.
class CTextControlFixture
{
public:
    // The constructor arguments are type, minimum, maximum, default and value, so the recording
    // parameter runs 0..100000 with default 50 and value 1. The control is made over the
    // placeholder m_Default and only then connected to m_Param. The log is cleared so that writes
    // made while connecting are not counted.
    explicit CTextControlFixture(bool transparent = true)
        : m_Param(kParamReal, 0.0f, 100000.0f, 50.0f, 1.0f), m_Default(kParamReal, 0.0f, 1.0f, 0.0f, 0.0f),
          m_Control(std::make_unique<CGUIParamTextControl>(m_Default, transparent))
    {
        m_Control->GetParamControl().Connect(m_Param);
        m_Control->GetTextViewer().Connect(m_Param);
        m_Param.ClearLog();
    }

    CGUIParamTextControl& Control() { return *m_Control; }
    // The control's graphics, which hold the text drawer the colour and size tests read.
    CTextControlGraphics& Graphics() { return *m_Control->GetGraphics(); }
    CColor TextColour() { return Graphics().GetTextDrawer().GetTextColor(); }
    CRecordingParam& Param() { return m_Param; }

private:
    // Acquiring in a constructor makes the acquisition happen during member initialisation.
    // Because m_Fonts is declared first, fonts are held before m_Control is built and released
    // only after it is destroyed.
    struct CFontsHeld
    {
        CFontsHeld() { fonts.Acquire(); }
        Core::TSingletonInstance<Graphics::CFontManager> fonts;
    };

    CFontsHeld m_Fonts;
    CRecordingParam m_Param;
    CRecordingParam m_Default;
    std::unique_ptr<CGUIParamTextControl> m_Control;
};

// After the first SetTextColor the drawer switches from the system colour to the per-state
// colours. With state 1 set to blue, the colour read is blue.
TEST(ParamTextControl, ShowsTheSystemColourUntilTheStateColoursTakeOver)
{
    CTextControlFixture fixture;
    EXPECT_EQ(fixture.TextColour(), GUI::GetSystemColor(0));
    // A colour for a state that is not shown still switches to the current state's colours.
    fixture.Graphics().SetTextColor(1, kBlue);
    EXPECT_EQ(fixture.TextColour(), kBlue);
    // Counting starts here: re-giving state 1 the same blue and giving state 3 red leave the shown
    // colour blue, so no redraw is asked for.
    CRedrawRecorder redraws(fixture.Graphics());
    fixture.Graphics().SetTextColor(3, kRed);
    fixture.Graphics().SetTextColor(1, kBlue);
    EXPECT_EQ(fixture.TextColour(), kBlue);
    EXPECT_EQ(redraws.GetCount(), 0);
    // Entering the control moves it to state 3, whose colour is red. Pressing moves it to state 4,
    // and releasing returns it to state 3.
    fixture.Control().GetMouseTarget()->OnMouseEnter(CTestMouseEvent({1, 1}));
    EXPECT_EQ(fixture.TextColour(), kRed);
    // Pushed (state 4) was never given a colour: black.
    fixture.Control().GetMouseTarget()->OnLButtonDown(CTestMouseEvent({1, 1}, {}, {GUI::kButtonLeft}));
    EXPECT_EQ(fixture.TextColour(), CColor(0, 0, 0));
    fixture.Control().GetMouseTarget()->OnLButtonUp(CTestMouseEvent({1, 1}));
    EXPECT_EQ(fixture.TextColour(), kRed);
}

TEST(ParamTextControl, StateIndexesOutsideTheFiveAreIgnored)
{
    CTextControlFixture fixture;
    // Both ends of int and the values just outside 0..4 are tried. None of them even switches the
    // drawer off the system colour.
    for (int state : {-1, 5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        fixture.Graphics().SetTextColor(state, kRed);
    EXPECT_EQ(fixture.TextColour(), GUI::GetSystemColor(0));
}

TEST(ParamTextControl, BothDrawersKeepOneSizeAndAWiderTextGrowsTheWidget)
{
    CTextControlFixture fixture;
    // A negative width is clamped to 0, and the text drawer is given the same size as the
    // graphics.
    fixture.Graphics().SetSize(C2DSize(-5, 10));
    EXPECT_EQ(fixture.Graphics().GetSize(), C2DSize(0, 10));
    EXPECT_EQ(fixture.Graphics().GetTextDrawer().GetSize(), C2DSize(0, 10));
    fixture.Graphics().GetTextDrawer().UpdateAutoSize();
    const int narrow = fixture.Control().GetSize().width;
    EXPECT_GT(narrow, 0);
    // 12345 formats to more characters than the value 1, so auto-sizing widens the control, and
    // the control's size stays equal to its text drawer's.
    fixture.Param().Set(12345.0f);
    EXPECT_GT(fixture.Control().GetSize().width, narrow);
    EXPECT_EQ(fixture.Control().GetSize(), fixture.Graphics().GetTextDrawer().GetSize());
}

TEST(ParamTextControl, EditsLikeAKnobWithClicksAnywhereInside)
{
    CTextControlFixture fixture;
    CGUIParamTextControl& control = fixture.Control();
    // Mouse and keyboard targets start with the same pixel range of 60, and SetPixelRange changes
    // both.
    EXPECT_EQ(control.GetUserMouseTarget()->GetPixelRange(), 60.0f);
    EXPECT_EQ(control.GetUserKeyboardTarget()->GetPixelRange(), 60.0f);
    control.SetPixelRange(200);
    EXPECT_EQ(control.GetUserMouseTarget()->GetPixelRange(), 200.0f);
    EXPECT_EQ(control.GetUserKeyboardTarget()->GetPixelRange(), 200.0f);
    const C2DSize size = control.GetSize();
    // The bottom-right pixel hits, so presses anywhere inside the control's size reach its
    // targets.
    EXPECT_TRUE(control.GetRecursiveGraphics()->HitTest(C2DPoint(size.width - 1, size.height - 1)));
    control.GetParamControl().SetSteps(-1);
    // A drag gesture, then a right press and release: the log must hold two begins, each paired
    // with an end. The parameter ends at 50, the default given in the fixture.
    RunScript(
        *control.GetMouseTarget(), *control.GetKeyboardTarget(),
        {Down(0, 100), Drag(0, 50, NAN), Up(0, 50), {EAct::kRightDown, {0, 0}}, {EAct::kRightUp, {0, 0}}},
        [] { return 0.0f; }, "text control");
    EXPECT_EQ(fixture.Param().CountOf("begin"), 2);
    EXPECT_TRUE(fixture.Param().GesturesPaired());
    EXPECT_FLOAT_EQ(fixture.Param().Get(), 50.0f);
}

TEST(ParamTextControl, AnOpaqueControlPaintsTheTextBackground)
{
    // A transparent control draws no rectangle fill. An opaque one fills first with system colour
    // 2 before drawing its text.
    for (bool transparent : {true, false}) {
        CTextControlFixture fixture(transparent);
        TestSupport::CRecordingSurface surface;
        fixture.Graphics().Draw(surface, nullptr);
        const auto fills = surface.GetCallsNamed("FillRectangle");
        EXPECT_EQ(fills.empty(), transparent);
        if (!transparent) {
            ASSERT_FALSE(fills.empty());
            EXPECT_EQ(fills[0].colour, GUI::GetSystemColor(2));
        }
        EXPECT_EQ(fixture.Graphics().IsTransparent(), transparent);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
