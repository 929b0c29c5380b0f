// Controls of a loaded skin driven through the desktop: every drag, click, wheel step and key press
// on a control is one edit gesture that the window announces once at its start and once at its end;
// the text control's state colours; a skin of buttons and pads drawn in a window.
#include "Desktop/Controls/DesktopMenu.h"
#include "SkinUI/ControlElementsTesting.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/PngOutput.h"
#include "Widgets/Texts/GUIParamTextControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using H = CSkinUIElementsHandler;
using Core::C2DPoint;

// A skin window in the host's window whose capture events are counted.
class ControlScriptTest : public ::testing::Test
{
protected:
    // Each skin below is loaded through the host, so its files are there before the first Load.
    ControlScriptTest() { CopyFixtures(host); }
    ~ControlScriptTest() override
    {
        // The listeners must go before the members do: begins and ends are declared after window,
        // so they are destroyed first, and the window's events would otherwise keep pointers to
        // freed commands.
        Unhook();
        window.Unload();
        // The menu script belongs to the thread, so a queued choice that no menu took would
        // otherwise answer a menu in a later test.
        Desktop::CMenuScript::ForThisThread().Clear();
    }

    // Listeners are hooked only after a successful open, and the flag records it. A failed load
    // leaves nothing for Unhook to remove. One Display draws the skin before any gesture is
    // posted.
    bool Load(const std::string& skin)
    {
        if (!host.Open(window, host.Write("controls.xml", skin)))
            return false;
        window.GetSkinData().GetBeginCaptureEvent().AddListener(&begins);
        window.GetSkinData().GetEndCaptureEvent().AddListener(&ends);
        hooked = true;
        host.desktop->Display();
        return true;
    }
    // Safe to call twice. Tests that reload call it before Unload so that the next Load adds each
    // listener only once; otherwise every capture would be counted twice.
    void Unhook()
    {
        if (!hooked)
            return;
        window.GetSkinData().GetBeginCaptureEvent().RemoveListener(&begins);
        window.GetSkinData().GetEndCaptureEvent().RemoveListener(&ends);
        hooked = false;
    }
    Desktop::CDesktop& Desk() { return *host.desktop; }
    Desktop::CDesktopWindow& Window() { return *host.window; }
    // The events are only posted. They run when the caller pumps the host, which is why every
    // gesture in the tests is followed by host.Pump().
    void Click(C2DPoint at)
    {
        Desk().PostMouseMove(Window(), at);
        Desk().PostMouseDown(Window(), at);
        Desk().PostMouseUp(Window(), at);
    }
    // Press, move and release make one gesture; the tests expect one begin and one end capture for
    // the whole of it, not one per event.
    void Drag(C2DPoint from, C2DPoint to)
    {
        Desk().PostMouseMove(Window(), from);
        Desk().PostMouseDown(Window(), from);
        Desk().PostMouseMove(Window(), to);
        Desk().PostMouseUp(Window(), to);
    }
    // The pointer moves first so the single wheel step of 1.0 goes to the control under it.
    void Wheel(C2DPoint at)
    {
        Desk().PostMouseMove(Window(), at);
        Desk().PostWheel(Window(), at, 1.0);
    }
    // Key events carry no position, so they reach whichever control has keyboard focus; each key
    // gesture in the table follows a pointer gesture on the control it means to drive.
    void Key(Desktop::EKey key)
    {
        Desk().PostKeyDown(key);
        Desk().PostKeyUp(key);
    }

    CSkinHost host;
    CGUISkinWindow window;
    // Run by the window's begin and end capture events; the tests read their counts as differences
    // before and after a gesture.
    CCountingCommand begins;
    CCountingCommand ends;
    bool hooked = false;
};

// Each control 60 x 20 (the scratch pad 60 x 40, the knob 24 x 24, the slider 110 x 21) in one column
// 110 wide from the window's corner, centred.
const char* const kControlsSkin =
    "<SKIN><MODEL><PARAM id='toggle' type='boolean'/><PARAM id='mode' type='integer' min='0' max='2'/>"
    "<PARAM id='amount' min='0' max='10'/><PARAM id='sx' max='1'/><PARAM id='sy' max='1'/><PARAM id='sz' max='1'/>"
    "<PARAM id='gain' max='1'/><PARAM id='pan' max='1'/></MODEL>"
    "<COLUMN spacing='0' h_margin='0' v_margin='0'>"
    "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id='toggle' width='60' height='20'/>"
    "<INVISIBLE_PARAM_MENU_BUTTON param_id='mode' width='60' height='20'/>"
    "<PARAM_TEXT_CONTROL param_id='amount' width='60' height='20'/>"
    "<XYZ_PARAM_SCRATCH_PAD x_param_id='sx' y_param_id='sy' z_param_id='sz' width='60' height='40'/>"
    "<IMAGE_PARAM_KNOB param_id='gain' image='knob_strip.png' images_count='8'/>"
    "<IMAGE_PARAM_SLIDER param_id='pan' image='bar_h.png' thumb_image='thumb_h.png' orientation='horizontal'/>"
    "</COLUMN></SKIN>";

// Worked positions: the column is 110 wide and each control is centred in it, so x = 55 is inside
// every one. The y values are the centres of the stacked heights: toggle 0 to 20 gives 10, menu 20
// to 40 gives 30, text 40 to 60 gives 50, pad 60 to 100 gives 80, knob 100 to 124 gives 112,
// slider 124 to 145 gives 134.
TEST_F(ControlScriptTest, EachGestureOnAControlIsOneCaptureOfTheWindow)
{
    ASSERT_TRUE(Load(kControlsSkin)) << Report(host);
    // The menu opened by the menu click takes choice 2, which the check on "mode" after the loop
    // reads back.
    Desktop::CMenuScript::ForThisThread().QueueChoice(2);
    const struct
    {
        const char* name;
        std::function<void()> gesture;
    } gestures[] = {
        {"toggle click", [&] { Click({55, 10}); }},        {"menu click", [&] { Click({55, 30}); }},
        {"text drag", [&] { Drag({55, 50}, {55, 30}); }},  {"text wheel", [&] { Wheel({55, 50}); }},
        {"text key", [&] { Key(Desktop::EKey::Up); }},     {"pad drag", [&] { Drag({55, 80}, {70, 70}); }},
        {"pad wheel", [&] { Wheel({55, 80}); }},           {"pad key", [&] { Key(Desktop::EKey::Right); }},
        {"knob drag", [&] { Drag({55, 112}, {55, 90}); }}, {"knob wheel", [&] { Wheel({55, 112}); }},
        {"knob key", [&] { Key(Desktop::EKey::Up); }},     {"slider drag", [&] { Drag({5, 134}, {80, 134}); }},
        {"slider wheel", [&] { Wheel({50, 134}); }},       {"slider key", [&] { Key(Desktop::EKey::Right); }},
    };
    // Counts are compared as differences, so earlier gestures don't matter; IsCapturing being
    // false shows each gesture's end closed its capture.
    for (const auto& g : gestures) {
        const int beganBefore = begins.count;
        const int endedBefore = ends.count;
        g.gesture();
        host.Pump();
        EXPECT_EQ(begins.count - beganBefore, 1) << g.name;
        EXPECT_EQ(ends.count - endedBefore, 1) << g.name;
        EXPECT_FALSE(window.GetSkinData().IsCapturing()) << g.name;
    }
    EXPECT_FLOAT_EQ(Published(window, "mode")->Get(), 2.0f);
    for (const char* moved : {"amount", "sx", "sz", "gain", "pan"})
        EXPECT_GT(Published(window, moved)->Get(), 0.0f) << moved;
}

TEST_F(ControlScriptTest, AClickOnAParamButtonAtItsLastPositionWrapsUnlessLoopIsFalse)
{
    // The parameter starts at its last position, 2. The default and loop='FALSE' wrap to 0, so the
    // second click gives 1. Only the exact lowercase loop='false' keeps it at 2 on both clicks.
    const std::pair<const char*, float> cases[] = {{"", 0.0f}, {"loop='false'", 2.0f}, {"loop='FALSE'", 0.0f}};
    for (const auto& [loop, after] : cases) {
        // The skin is reloaded for each case, so listeners come off the old skin before it goes.
        Unhook();
        window.Unload();
        ASSERT_TRUE(Load(std::string("<SKIN><MODEL><PARAM id='mode' type='integer' min='0' max='2' default='2'/>"
                                     "</MODEL><COLUMN spacing='0' h_margin='0' v_margin='0'>"
                                     "<INVISIBLE_PARAM_BUTTON param_id='mode' width='60' height='20' ") +
                         loop + "/></COLUMN></SKIN>"));
        CParameter* mode = Published(window, "mode");
        ASSERT_FLOAT_EQ(mode->Get(), 2.0f);
        Click({55, 10});
        host.Pump();
        EXPECT_FLOAT_EQ(mode->Get(), after) << loop;
        Click({55, 10});
        host.Pump();
        EXPECT_FLOAT_EQ(mode->Get(), after == 0.0f ? 1.0f : 2.0f) << loop;
    }
}

TEST_F(ControlScriptTest, ATextControlsStateColoursFallBackOnTheStyleHoverAndFocus)
{
    using Graphics::CColor;
    const CColor style(16, 32, 48), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), grey(9, 9, 9);
    // The expected colours show the fallbacks. With only hover set, focus and pushed take the
    // hover red. With only focus set, hover stays on the style colour and pushed takes the focus
    // green. Disabled stays on the style colour unless set.
    const struct
    {
        const char* attributes;
        CColor normal, disabled, hover, focus, pushed;
    } cases[] = {
        {"text_color_hover='#FF0000'", style, style, red, red, red},
        {"text_color_focus='#00FF00'", style, style, style, green, green},
        {"text_color_disabled='#090909' text_color_hover='#FF0000' text_color_focus='#00FF00' "
         "text_color_pushed='#0000FF'",
         style, grey, red, green, blue},
        {"", style, style, style, style, style},
    };
    std::vector<COpened> opened;
    // Registered under a test name, so the test receives the widget that the text control element
    // makes in opened.
    AddRecordedElement(window, "T_PARAM_TEXT_CONTROL", &H::OnParamTextControlElement, &H::OnWidgetElementEnd, opened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        Unhook();
        window.Unload();
        opened.clear();
        ASSERT_TRUE(Load(std::string("<SKIN text_color='#102030'><MODEL><PARAM id='p'/></MODEL>"
                                     "<COLUMN spacing='0' h_margin='0' v_margin='0'>"
                                     "<T_PARAM_TEXT_CONTROL param_id='p' width='60' height='20' ") +
                         c.attributes + "/></COLUMN><PARAM_TEXT param_id='p'/></SKIN>"));
        auto& control = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextControl&>(*opened.at(0).widget.second);
        auto colour = [&] { return control.GetGraphics()->GetTextDrawer().GetTextColor(); };
        EXPECT_EQ(colour(), c.normal) << "normal";
        // (30, 10) lies inside the 60 x 20 control. The move to (210, 150) takes the pointer off
        // it, so hover has ended before the focus checks.
        Desk().PostMouseMove(Window(), {30, 10});
        host.Pump();
        EXPECT_EQ(colour(), c.hover) << "hovered";
        Desk().PostMouseMove(Window(), {210, 150});
        host.Pump();
        // The states are set on the control directly, and the colour is read at once with no pump.
        control.SetFocus(true);
        EXPECT_EQ(colour(), c.focus) << "focused";
        control.GetPushableState().SetPushed(true);
        EXPECT_EQ(colour(), c.pushed) << "pushed";
        control.GetPushableState().SetPushed(false);
        control.SetFocus(false);
        EXPECT_EQ(colour(), c.normal) << "normal again";
        control.SetEnabled(false);
        EXPECT_EQ(colour(), c.disabled) << "disabled";
    }
}

// Image buttons, a switch and a film strip, a joystick with its thumb, a text control and a zoom pad
// with a selection being dragged, drawn in a window.
TEST_F(ControlScriptTest, ASkinOfButtonsAndPadsDraws)
{
    ASSERT_TRUE(
        Load("<SKIN><MODEL><PARAM id='p' type='integer' min='0' max='1'/><PARAM id='x' default='0.5'/><PARAM id='y'/>"
             "<PARAM id='level' min='0' max='10' default='2.5'/><PARAM id='zoom'/></MODEL>"
             "<COLUMN spacing='4' h_margin='4' v_margin='4'>"
             "<ROW spacing='4'><IMAGE_ACTION_BUTTON image='btn.png'/><IMAGE_PARAM_TOGGLE_SWITCH param_id='p' "
             "image='btn_hover.png'/><IMAGE_PARAM_BUTTON param_id='p' image='bg.png' image_orientation='horizontal'/>"
             "</ROW>"
             "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id='x' y_param_id='y' thumb_image='plain.png' width='60' height='40'/>"
             "<PARAM_TEXT_CONTROL param_id='level' width='60' height='20' text_color='#FFFFFF'/>"
             "<XY_ZOOM_SELECT_PAD x_zoom_param_id='zoom' width='60' height='40'/>"
             "</COLUMN></SKIN>"))
        << Report(host);
    // The zoom pad lies below 4 + 40 + 4 + 40 + 4 + 20 + 4 pixels of the column.
    const int padTop = 4 + 40 + 4 + 40 + 4 + 20 + 4;
    // The pad spans y 116 to 156. The press at y 121 and the drag to y 146 make a selection whose
    // left edge runs along x = 10.
    Desk().PostMouseMove(Window(), {10, padTop + 5});
    Desk().PostMouseDown(Window(), {10, padTop + 5});
    Desk().PostMouseMove(Window(), {50, padTop + 30});
    // The pump runs the press and move, but the release is held back so the picture shows a
    // selection still being dragged.
    host.Pump();
    Desk().Display();
    const Core::C2DSize size = window.GetSize();
    Graphics::CDIBBitmap picture(size, 32);
    CopyWindow(Window(), size, picture);
    EXPECT_FALSE(TestSupport::WritePng(picture, "buttons-and-pads.png").empty());
    // The selection's outline is drawn white by default.
    EXPECT_EQ(TestSupport::PixelAt(picture, 10, padTop + 15) & 0x00FFFFFFu, 0x00FFFFFFu);
    // Releasing closes the drag's capture before the fixture tears the window down.
    Desk().PostMouseUp(Window(), {50, padTop + 30});
    host.Pump();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
