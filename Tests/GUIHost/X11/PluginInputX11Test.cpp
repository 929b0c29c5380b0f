// The plug-in's window on a real X display, played through XTest as a user plays it: a table of
// gestures on a knob and a slider (the host's touch and release, the undo steps, the fine ratio, the
// wheel's step), the plug-in menu dismissed by Escape or leading to the "Global Settings..." dialog
// run modally and ended by Escape or the close box, and a curve display fed a live signal whose
// pixels stand still while the dialog runs and are drawn again while the menu tracks.
#include "DSP/DynamicAudioStream.h"
#include "DSP/Filter.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"
#include "DSP/ProcessData.h"
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopList.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Controls/DesktopTabView.h"
#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "Desktop/Controls/OpenDocument.h"
#include "Desktop/Display/X11Presenter.h"
#include "Desktop/Services/ProgramRunner.h"
#include "GUIHost/support/PluginInstance.h"
#include "Plugin/PluginDefinition.h"
#include "SelectionClient.h"
#include "Settings/PluginSettingsDialog.h"
#include "Support/OpenerScript.h"
#include "Support/ScopedVariable.h"
#include "X11Stepper.h"
#include "XServer.h"

#include <cairo.h>
#include <sys/stat.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Desktop::Testing::CXClient;

constexpr int kWaitMs = 10000;
constexpr float kOffsetRange = 80.0f;  // -40 to 40 dB
constexpr float kSliderStep = kOffsetRange / 16;

// The knob (24 x 24) and the horizontal slider (bar 100 x 10, thumb 11 x 21) on Offset, under the
// text control and the switch; their pictures are the skin tests' fixtures. The knob turns its whole
// range over 160 pixels in steps of 0.5 dB (a pixel is one); the slider has 17 positions, so that
// its step is 5 dB. Below them a button opens the plug-in menu.
std::string KnobAndSliderSkin()
{
    return ControlsSkin("#203040",
                        "<IMAGE_PARAM_KNOB param_id='dsp.input9' image='knob_strip.png' images_count='8' "
                        "positions_count='161' pixel_range='160'/>"
                        "<IMAGE_PARAM_SLIDER param_id='dsp.input9' image='bar_h.png' thumb_image='thumb_h.png' "
                        "orientation='horizontal' positions_count='17'/>"
                        "<INVISIBLE_ACTION_BUTTON action='OpenMenu' width='60' height='20'/>",
                        4);
}

std::string PngPath(const char* name)
{
    mkdir(ZEPHAL_PNG_DIR, 0777);
    return std::string(ZEPHAL_PNG_DIR) + "/" + name;
}

// Counts a host parameter's touches (begin capture) or releases (end capture).
class CCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// A timer's command that runs a function.
class CStepperTick : public Core::ICommand
{
public:
    explicit CStepperTick(std::function<void()> body) : m_Body(std::move(body)) {}
    void Execute() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

// A plug-in instance whose host window (300 x 200 at the screen's origin) shows on the shared
// display, with a second client of the display that plays the input.
using Desktop::Testing::CStepper;

class PluginInputX11Test : public ::testing::Test
{
public:
    explicit PluginInputX11Test(const std::string& factoryPresets = "", const std::string& skin = KnobAndSliderSkin(),
                                const DataModel::Objects::IConstProductInfo* product = nullptr)
        : plugin(skin, factoryPresets, {}, nullptr, product)
    {
        const std::filesystem::path skins = std::filesystem::path(plugin.globalSkinFile).parent_path();
        for (const char* name : {"knob_strip.png", "bar_h.png", "bar_h_selected.png", "thumb_h.png"})
            std::filesystem::copy_file(std::filesystem::path(ZEPHAL_SKINUI_FIXTURES) / name, skins / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    void SetUp() override
    {
        std::string error;
        m_Display = Desktop::Testing::SharedDisplay(error);
        ASSERT_FALSE(m_Display.empty()) << error;
        m_Presenter = Desktop::CX11Presenter::Open(*plugin.host.desktop, m_Display, error);
        ASSERT_NE(m_Presenter, nullptr) << error;
        m_Client = std::make_unique<CXClient>(m_Display);
        ASSERT_TRUE(m_Client->IsConnected());
        ASSERT_TRUE(plugin.Open());
        ASSERT_EQ(TakeAlerts(), std::vector<std::string>{});
        ASSERT_TRUE(PumpUntil([&] {
            const std::uint32_t id = m_Presenter->GetXWindow(*plugin.host.window);
            return id != 0 && m_Client->IsViewable(id);
        }));
        // The pointer starts clear of every control.
        MoveTo({280, 180});
        plugin.host.desktop->Display();
        PumpUntil([] { return false; }, 100);
        plugin.Input(kOffsetInput).GetBeginCaptureEvent().AddListener(&touches);
        plugin.Input(kOffsetInput).GetEndCaptureEvent().AddListener(&releases);
    }

    void TearDown() override
    {
        plugin.Input(kOffsetInput).GetBeginCaptureEvent().RemoveListener(&touches);
        plugin.Input(kOffsetInput).GetEndCaptureEvent().RemoveListener(&releases);
        m_Presenter.reset();
        plugin.host.loop->RunUntil([&] { return plugin.host.loop->GetPendingCallCount() == 0; },
                                   Desktop::ERunLoopMode::Default, 1000);
    }

    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs)
    {
        return plugin.host.loop->RunUntil(done, Desktop::ERunLoopMode::Default, timeoutMs);
    }

    // The pointer moves to a point of the host window (at the screen's origin, or where a window
    // manager put it), and the desktop saw it.
    void MoveTo(C2DPoint point)
    {
        int x = 0, y = 0;
        m_Client->GetScreenPlace(m_Presenter->GetXWindow(*plugin.host.window), x, y);
        const C2DPoint screen{point.x + x, point.y + y};
        m_Client->MovePointer(screen.x, screen.y);
        m_Client->Sync();
        EXPECT_TRUE(PumpUntil([&] { return plugin.host.desktop->GetPointerScreenLocation() == screen; }))
            << screen.x << "," << screen.y;
    }
    void Button(int button, bool press)
    {
        const unsigned mask = button == 1 ? 1u : button == 3 ? 2u : 0u;
        const unsigned before = plugin.host.desktop->GetButtons();
        m_Client->Button(button, press);
        m_Client->Sync();
        if (mask != 0)
            EXPECT_TRUE(PumpUntil([&] { return (plugin.host.desktop->GetButtons() & mask) != (before & mask); }));
        else
            PumpUntil([] { return false; }, 50);
    }
    void Key(std::uint32_t keysym, bool press)
    {
        EXPECT_TRUE(m_Client->Key(keysym, press));
        m_Client->Sync();
        PumpUntil([] { return false; }, 50);
    }
    void Drag(C2DPoint from, C2DPoint to)
    {
        MoveTo(from);
        Button(1, true);
        // In steps, as a hand moves.
        for (int i = 1; i <= 4; ++i)
            MoveTo({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        Button(1, false);
    }
    // Time passes (the history's snapshot of a gesture is taken after it) and what it posted runs;
    // the next press is a click of its own, past the display's double-click interval.
    void Settle()
    {
        plugin.host.clock.AdvanceMs(120);
        PumpUntil([] { return false; }, 600);
    }

    // The window as the display shows it, written to a PNG.
    void SavePicture(const char* name)
    {
        const std::vector<std::uint32_t> pixels =
            m_Client->GetImage(m_Presenter->GetXWindow(*plugin.host.window), 300, 200);
        ASSERT_EQ(pixels.size(), 300u * 200u);
        std::vector<std::uint32_t> copy = pixels;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(copy.data()),
                                                                       CAIRO_FORMAT_RGB24, 300, 200, 300 * 4);
        EXPECT_EQ(cairo_surface_write_to_png(surface, PngPath(name).c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }

    CPluginInstance plugin;
    CCounter touches;
    CCounter releases;
    std::string m_Display;
    std::unique_ptr<Desktop::CX11Presenter> m_Presenter;
    std::unique_ptr<CXClient> m_Client;
};

// Where the controls lie (host window coordinates): the knob's centre and the slider's thumb rest.
const C2DPoint kKnob{100, 56};
const C2DPoint kSlider{100, 80};
const C2DPoint kMenuButton{100, 96};
// Left of the menu button, on no control.
const C2DPoint kWindowGround{10, 96};

struct CGestureCase
{
    const char* name;
    std::function<void(PluginInputX11Test&)> play;
    // The host's touches and releases, and the undo steps, the gesture makes.
    int touches;
    int steps;
    // The change of Offset the gesture must make, given the plain knob drag's change.
    std::function<float(float knobDragChange)> change;
};

TEST_F(PluginInputX11Test, GesturesOnTheDisplayChangeTheParameterAsTheUserMeant)
{
    SavePicture("x11-plugin-controls.png");
    float knobDragChange = 0.0f;
    const CGestureCase cases[] = {
        // The wheel goes to the control that has the keyboard: a click on the thumb gives it.
        {"click on the slider's thumb, then the wheel up one notch: one step",
         [](PluginInputX11Test& t) {
             t.Drag(kSlider, kSlider);
             t.Button(4, true);
             t.Button(4, false);
         },
         2, 1, [](float) { return kSliderStep; }},
        {"wheel down two notches on the slider",
         [](PluginInputX11Test& t) {
             t.MoveTo(kSlider);
             for (int i = 0; i < 2; ++i) {
                 t.Button(5, true);
                 t.Button(5, false);
             }
         },
         2, 2, [](float) { return -2 * kSliderStep; }},
        {"knob dragged up 20 pixels",
         [](PluginInputX11Test& t) {
             t.Drag(kKnob, {kKnob.x, kKnob.y - 20});
         },
         1, 1, nullptr},
        {"knob dragged up 20 pixels with Shift held: a tenth of the motion",
         [](PluginInputX11Test& t) {
             t.Key(XKB_KEY_Shift_L, true);
             t.Drag(kKnob, {kKnob.x, kKnob.y - 20});
             t.Key(XKB_KEY_Shift_L, false);
         },
         1, 1, [](float plain) { return plain / 10.0f; }},
        {"knob dragged down the same way back",
         [](PluginInputX11Test& t) {
             t.Drag(kKnob, {kKnob.x, kKnob.y + 20});
         },
         1, 1, [](float plain) { return -plain; }},
        {"click on the knob that does not move", [](PluginInputX11Test& t) { t.Drag(kKnob, kKnob); }, 1, 0,
         [](float) { return 0.0f; }},
    };
    for (const CGestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = plugin.Input(kOffsetInput).Get();
        const int historyBefore = plugin.History().GetCount();
        touches.count = 0;
        releases.count = 0;
        c.play(*this);
        Settle();
        const float change = plugin.Input(kOffsetInput).Get() - before;
        if (c.change == nullptr) {
            // The first knob drag: what the others are measured against.
            knobDragChange = change;
            EXPECT_NEAR(change, 20 * kOffsetRange / 160, 0.1f) << "half a dB a pixel";
        } else {
            EXPECT_NEAR(change, c.change(knobDragChange), 0.02f * std::abs(knobDragChange) + 1e-4f);
        }
        EXPECT_EQ(touches.count, c.touches);
        EXPECT_EQ(releases.count, c.touches);
        EXPECT_EQ(plugin.History().GetCount() - historyBefore, c.steps);
        EXPECT_FALSE(plugin.Input(kOffsetInput).IsCaptured());
    }
    SavePicture("x11-plugin-controls-after-drags.png");
}

// Every file below a folder with its content, as one text.
std::string FolderText(const std::string& folder)
{
    std::string text;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::ifstream file(entry.path());
        std::ostringstream content;
        content << file.rdbuf();
        text += entry.path().string() + "\n" + content.str() + "\n";
    }
    return text;
}

// The menu's rows as the display draws them: items 20 pixels high, separators 9, from y = 1.
int MenuRowCentre(const std::vector<Desktop::CDesktopMenuItem>& items, const std::string& title)
{
    int top = 1;
    for (const Desktop::CDesktopMenuItem& item : items) {
        const int height = item.m_Separator ? 9 : 20;
        if (!item.m_Separator && item.m_Title == title)
            return top + height / 2;
        top += height;
    }
    return -1;
}

// How the user ends the settings dialog without confirming it.
struct CDialogEnding
{
    const char* name;
    std::function<void(class PluginMenuX11Test&, Desktop::CDesktopWindow&)> end;
};

class PluginMenuX11Test : public PluginInputX11Test, public ::testing::WithParamInterface<CDialogEnding>
{
public:
    explicit PluginMenuX11Test(const std::string& factoryPresets = "", const std::string& skin = KnobAndSliderSkin(),
                               const DataModel::Objects::IConstProductInfo* product = nullptr)
        : PluginInputX11Test(factoryPresets, skin, product)
    {
        Desktop::CMenuScript::ForThisThread().Clear();
    }
    ~PluginMenuX11Test() override { Desktop::CMenuScript::ForThisThread().Clear(); }

    // The shown window of the pop-up kind (or, for None, the one that is neither the host's nor a
    // pop-up), once the display shows it; null before.
    Desktop::CDesktopWindow* ShownWindow(Desktop::EPopUpKind kind)
    {
        for (Desktop::CDesktopWindow* window : plugin.host.desktop->GetWindows()) {
            if (window == plugin.host.window || window->IsClosed() || window->GetPopUpKind() != kind)
                continue;
            const std::uint32_t id = m_Presenter->GetXWindow(*window);
            if (id != 0 && m_Client->IsViewable(id))
                return window;
        }
        return nullptr;
    }

    // A click of the button once the desktop saw the pointer at the point; the loop that runs next
    // (a menu's tracking) reads it.
    void ClickWith(int button, C2DPoint point)
    {
        MoveTo(point);
        m_Client->Button(button, true);
        m_Client->Button(button, false);
        m_Client->Sync();
    }
    // The settings dialog once it runs as the desktop's key window and has the display's keyboard;
    // null before.
    Desktop::CDesktopWindow* SettingsDialogWithKeyboard()
    {
        Desktop::CDesktopWindow* dialog = ShownWindow(Desktop::EPopUpKind::None);
        if (dialog == nullptr || !dialog->IsKey() || plugin.gui->GetOpenSettingsDialog() == nullptr ||
            !HasXFocus(*dialog))
            return nullptr;
        return dialog;
    }
    // A stepper's way out when a case fails half way: no menu is left tracking.
    void CloseMenus()
    {
        for (Desktop::CDesktopWindow* window : plugin.host.desktop->GetWindows())
            if (window->GetPopUpKind() == Desktop::EPopUpKind::Menu)
                window->Close();
    }
    // XTest input without running the loop: the loop that runs now (a menu's, a modal one) reads it.
    void ClickAtScreen(C2DPoint point)
    {
        m_Client->MovePointer(point.x, point.y);
        m_Client->Button(1, true);
        m_Client->Button(1, false);
        m_Client->Sync();
    }
    void Press(std::uint32_t keysym)
    {
        m_Client->Key(keysym, true);
        m_Client->Key(keysym, false);
        m_Client->Sync();
    }
    void SendCloseBox(Desktop::CDesktopWindow& window) { m_Client->SendCloseBox(m_Presenter->GetXWindow(window)); }
    // Whether a window of the plug-in beside its own shows a window manager a modal dialog that
    // serves the plug-in window (kept above it, listed with it); the cause when it does not.
    std::string ServesThePluginWindowModally(Desktop::CDesktopWindow& window)
    {
        const std::uint32_t id = m_Presenter->GetXWindow(window);
        const std::uint32_t host = m_Presenter->GetXWindow(*plugin.host.window);
        std::string faults;
        if (m_Client->GetValues(id, "WM_TRANSIENT_FOR") != std::vector<std::uint32_t>{host})
            faults += "it serves no plug-in window; ";
        if (m_Client->GetAtomNames(id, "_NET_WM_WINDOW_TYPE") != std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"})
            faults += "it is no dialog; ";
        const std::vector<std::string> state = m_Client->GetAtomNames(id, "_NET_WM_STATE");
        for (const char* expected : {"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR"})
            if (std::find(state.begin(), state.end(), expected) == state.end())
                faults += std::string("its state lacks ") + expected + "; ";
        return faults;
    }
    // Whether the display gives the window's X window the keyboard (keys typed now reach it).
    bool HasXFocus(Desktop::CDesktopWindow& window)
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(m_Client->Get(), xcb_get_input_focus(m_Client->Get()), nullptr), &std::free);
        return focus != nullptr && focus->focus == m_Presenter->GetXWindow(window);
    }
    void SaveWindow(Desktop::CDesktopWindow& window, const char* name)
    {
        const Core::C2DRectangle frame = window.GetFrame();
        std::vector<std::uint32_t> pixels =
            m_Client->GetImage(m_Presenter->GetXWindow(window), frame.width, frame.height);
        ASSERT_EQ(pixels.size(), std::size_t(frame.width) * std::size_t(frame.height));
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24,
                                                frame.width, frame.height, frame.width * 4);
        EXPECT_EQ(cairo_surface_write_to_png(surface, PngPath(name).c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
};

TEST_P(PluginMenuX11Test, MenuRunsGlobalSettingsModallyUntilTheUserLeavesIt)
{
    const std::string preferences = plugin.Path("Preferences");
    const std::string preferencesBefore = FolderText(preferences);
    // A default-mode timer (as the spectra's) stays silent while the dialog runs.
    int ticks = 0;
    CStepperTick tick([&] { ++ticks; });
    plugin.host.loop->AddTimer(plugin.host.loop->Now() + 50'000'000u, 50'000'000u, &tick);
    int stage = 0;
    int ticksInDialog = -1;
    bool dialogShown = false;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            if (stage == 0) {
                Desktop::CDesktopWindow* menu = ShownWindow(Desktop::EPopUpKind::Menu);
                const auto& shown = Desktop::CMenuScript::ForThisThread().GetShownMenus();
                if (menu == nullptr || shown.empty())
                    return false;
                EXPECT_EQ(plugin.host.loop->GetCurrentMode(), Desktop::ERunLoopMode::Tracking);
                if (std::string(GetParam().name) == "CloseBox")
                    SaveWindow(*menu, "x11-plugin-menu.png");
                const int y = MenuRowCentre(shown.back().m_Items, "Global Settings...");
                EXPECT_GT(y, 0);
                ClickAtScreen(menu->ConvertToScreen({40, y}));
                stage = 1;
                return false;
            }
            // The dialog run modally is the desktop's key window and has the display's keyboard, whatever
            // the closing menu's focus notices said before.
            Desktop::CDesktopWindow* dialog = SettingsDialogWithKeyboard();
            if (dialog == nullptr)
                return false;
            dialogShown = true;
            EXPECT_EQ(plugin.host.loop->GetCurrentMode(), Desktop::ERunLoopMode::Modal);
            plugin.host.clock.AdvanceMs(500);
            plugin.host.loop->RunOnce(Desktop::ERunLoopMode::Modal);
            ticksInDialog = ticks;
            if (std::string(GetParam().name) == "CloseBox")
                SaveWindow(*dialog, "x11-plugin-global-settings.png");
            GetParam().end(*this, *dialog);
            return true;
        },
        [&] {
            if (CPluginSettingsDialog* dialog = plugin.gui->GetOpenSettingsDialog())
                dialog->OnCancel();
        });
    // A right click on the window's ground: the context-menu gesture.
    ClickWith(3, kWindowGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && plugin.gui->GetOpenSettingsDialog() == nullptr; }));
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(ticksInDialog, 0);
    // Ended without confirming: nothing of the global settings was saved.
    EXPECT_EQ(FolderText(preferences), preferencesBefore);
    EXPECT_TRUE(PumpUntil([&] { return ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    // The timers run again.
    plugin.host.clock.AdvanceMs(60);
    plugin.host.loop->RunOnce();
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

const CDialogEnding kDialogEndings[] = {
    {"CloseBox", [](PluginMenuX11Test& t, Desktop::CDesktopWindow& dialog) { t.SendCloseBox(dialog); }},
    {"Escape", [](PluginMenuX11Test& t, Desktop::CDesktopWindow&) { t.Press(XKB_KEY_Escape); }},
};

INSTANTIATE_TEST_SUITE_P(Endings, PluginMenuX11Test, ::testing::ValuesIn(kDialogEndings),
                         [](const auto& info) { return std::string(info.param.name); });

class PluginMenuEscapeX11Test : public PluginMenuX11Test
{
};

// Escape on the plug-in menu shown by a right click dismisses it: nothing chosen, no dialog, no
// change; the window takes a drag on its knob after.
TEST_F(PluginMenuEscapeX11Test, EscapeDismissesTheMenuWithNothingChosen)
{
    const std::string preferences = plugin.Path("Preferences");
    const std::string preferencesBefore = FolderText(preferences);
    const int historyBefore = plugin.History().GetCount();
    const float offsetBefore = plugin.Input(kOffsetInput).Get();
    std::uint32_t menuId = 0;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            Desktop::CDesktopWindow* menu = ShownWindow(Desktop::EPopUpKind::Menu);
            // Done once the menu went after Escape; until then, or the time is up, it tracks.
            if (menuId != 0)
                return menu == nullptr;
            if (menu == nullptr || Desktop::CMenuScript::ForThisThread().GetShownMenus().empty())
                return false;
            menuId = m_Presenter->GetXWindow(*menu);
            Press(XKB_KEY_Escape);
            return false;
        },
        [&] { CloseMenus(); });
    ClickWith(3, kWindowGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::Menu) == nullptr; }));
    ASSERT_NE(menuId, 0u);
    EXPECT_TRUE(PumpUntil([&] { return !m_Client->IsViewable(menuId); }));
    Settle();
    const auto& shown = Desktop::CMenuScript::ForThisThread().GetShownMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().m_Chosen, -1);
    EXPECT_EQ(shown.back().m_ChosenPath, std::vector<int>{});
    EXPECT_EQ(ShownWindow(Desktop::EPopUpKind::None), nullptr);
    EXPECT_EQ(plugin.gui->GetOpenSettingsDialog(), nullptr);
    EXPECT_EQ(FolderText(preferences), preferencesBefore);
    EXPECT_EQ(plugin.History().GetCount(), historyBefore);
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), offsetBefore);
    // The window works after.
    Drag(kKnob, {kKnob.x, kKnob.y - 20});
    Settle();
    EXPECT_NEAR(plugin.Input(kOffsetInput).Get() - offsetBefore, 20 * kOffsetRange / 160, 0.1f);
    EXPECT_EQ(plugin.History().GetCount(), historyBefore + 1);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

// Two factory presets: the menu's first item opens them as a sub-menu.
class PluginSubMenuX11Test : public PluginMenuX11Test
{
public:
    PluginSubMenuX11Test()
        : PluginMenuX11Test("<PresetCount>2</PresetCount>"
                            "<Preset0><version>2</version><progName>Quiet</progName><inputParams><paramCount>12"
                            "</paramCount><param8>5</param8></inputParams></Preset0>"
                            "<Preset1><version>2</version><progName>Loud</progName><inputParams><paramCount>12"
                            "</paramCount><param8>-7</param8></inputParams></Preset1>")
    {
    }
};

TEST_F(PluginSubMenuX11Test, SubMenuOpensOnTheDisplayAndItsItemIsChosenByItsOwnIndex)
{
    int stage = 0;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            const auto& shown = Desktop::CMenuScript::ForThisThread().GetShownMenus();
            if (stage == 0) {
                Desktop::CDesktopWindow* menu = ShownWindow(Desktop::EPopUpKind::Menu);
                if (menu == nullptr || shown.empty())
                    return false;
                EXPECT_TRUE(shown.back().m_Items[0].m_HasSubMenu);
                ClickAtScreen(menu->ConvertToScreen({40, MenuRowCentre(shown.back().m_Items, "Factory Presets")}));
                stage = 1;
                return false;
            }
            // The sub-menu: a second menu window, beside the first.
            Desktop::CDesktopWindow* subMenu = nullptr;
            int menus = 0;
            for (Desktop::CDesktopWindow* window : plugin.host.desktop->GetWindows()) {
                if (window->GetPopUpKind() == Desktop::EPopUpKind::Menu && !window->IsClosed() &&
                    m_Presenter->GetXWindow(*window) != 0 && m_Client->IsViewable(m_Presenter->GetXWindow(*window))) {
                    ++menus;
                    subMenu = window;
                }
            }
            if (menus < 2)
                return false;
            SaveWindow(*subMenu, "x11-plugin-sub-menu.png");
            EXPECT_EQ(shown.back().m_SubMenuItems.size(), 1u);
            if (shown.back().m_SubMenuItems.empty())
                return true;
            ClickAtScreen(subMenu->ConvertToScreen({40, MenuRowCentre(shown.back().m_SubMenuItems[0].second, "Loud")}));
            return true;
        },
        [&] { CloseMenus(); });
    ClickWith(1, kMenuButton);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::Menu) == nullptr; }));
    Settle();
    const auto& shown = Desktop::CMenuScript::ForThisThread().GetShownMenus();
    ASSERT_FALSE(shown.empty());
    // Chosen in the sub-menu: its index there, under the item that opened it.
    EXPECT_EQ(shown.back().m_ChosenPath, (std::vector<int>{0, 1}));
    EXPECT_EQ(shown.back().m_Chosen, -1);
    EXPECT_STREQ(plugin.internals->GetProgramName(), "Loud");
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), -7.0f);
    // The display's keyboard goes back to where the pointer is, as the next test expects.
    xcb_set_input_focus(m_Client->Get(), XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    m_Client->Sync();
}

// A double click on the knob opens its fine-edit panel as a window of its own on the display.
class PluginFineEditX11Test : public PluginMenuX11Test
{
public:
    // The panel once the display shows it with the keyboard; null when it did not come.
    Desktop::CDesktopWindow* OpenPanel()
    {
        MoveTo(kKnob);
        for (int i = 0; i < 2; ++i) {
            Button(1, true);
            Button(1, false);
        }
        Desktop::CDesktopWindow* panel = nullptr;
        PumpUntil([&] {
            panel = ShownWindow(Desktop::EPopUpKind::None);
            return panel != nullptr && panel->IsKey();
        });
        return panel != nullptr && panel->IsKey() ? panel : nullptr;
    }
    void TypeKeys(const std::vector<std::uint32_t>& keysyms)
    {
        for (const std::uint32_t keysym : keysyms)
            Press(keysym);
    }
};

TEST_F(PluginFineEditX11Test, TypedValueWithReturnSetsTheParameterAndClosesThePanel)
{
    Desktop::CDesktopWindow* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    SaveWindow(*panel, "x11-plugin-fine-edit.png");
    TypeKeys({XKB_KEY_minus, XKB_KEY_3, XKB_KEY_period, XKB_KEY_5});
    PumpUntil([] { return false; }, 100);
    SaveWindow(*panel, "x11-plugin-fine-edit-typed.png");
    Press(XKB_KEY_Return);
    EXPECT_TRUE(PumpUntil([&] { return ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    Settle();
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), -3.5f);
    EXPECT_FALSE(plugin.Input(kOffsetInput).IsCaptured());
}

TEST_F(PluginFineEditX11Test, ClickOutsideThePanelClosesItAfterTheClickIsHandled)
{
    Desktop::CDesktopWindow* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    Settle();
    // A click on the Reset Peak switch in the plug-in window, clear of the panel.
    const Core::C2DRectangle frame = panel->GetFrame();
    const C2DPoint target{100, 30};
    ASSERT_FALSE(target.x >= frame.x && target.x < frame.x + frame.width && target.y >= frame.y &&
                 target.y < frame.y + frame.height);
    CCounter resets;
    plugin.Input(kResetPeakInput).GetValueChangedEvent().AddListener(&resets);
    MoveTo(target);
    Button(1, true);
    Button(1, false);
    EXPECT_TRUE(PumpUntil([&] { return ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    Settle();
    plugin.Input(kResetPeakInput).GetValueChangedEvent().RemoveListener(&resets);
    EXPECT_GT(resets.count, 0) << "the click reached the switch";
    // The panel's gesture ended with it: every touch released, Offset as it was.
    EXPECT_GT(touches.count, 0);
    EXPECT_EQ(releases.count, touches.count);
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), 0.0f);
    EXPECT_FALSE(plugin.Input(kOffsetInput).IsCaptured());
}

// A skin of one curve display, 200 x 100 at the window's origin, of the first curve over a dark
// ground; below it 40 pixels of the skin's ground, where a right click opens the plug-in menu.
std::string CurveSkin()
{
    return "<SKIN width='200' height='140' background_color='#101820'>"
           "<COLUMN spacing='0' h_margin='0' v_margin='0'>"
           "<CURVE_GRAPH curve_id='dsp.output_curve0' x_scale='log' width='200' height='100' color='#40E0FF'/>"
           "</COLUMN></SKIN>";
}
constexpr int kCurveWidth = 200;
constexpr int kCurveHeight = 100;
const C2DPoint kCurveGround{100, 125};
// The display's refresh: one publication of the analyser and one timer tick of the window.
constexpr int kTickMs = 50;

// Feeds the instance's analyser as the host's render callback does, on the test's thread: a tone
// whose pitch steps up with every publication (and starts again low), so that each publication
// differs from the one before.
class CSignalFeeder
{
public:
    explicit CSignalFeeder(CPluginInstance& plugin) : m_Plugin(plugin), m_Variations(1, Filter::kParamCount)
    {
        const float values[Filter::kParamCount] = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < Filter::kParamCount; ++i)
            m_Variations.GetAt(0).SetAt(i, values[i]);
        for (int c = 0; c < 2; ++c)
            m_Inputs.GetVector()[c].SetSize(kBlock);
    }

    // Blocks until the internals say a publication is due, and the publication.
    void PublishOnce()
    {
        DSP::IFilter* filter = m_Plugin.internals->GetFilter();
        const DSP::CProcessData data{&m_Inputs, &m_Outputs, kBlock, &m_Variations, nullptr};
        for (int block = 0; block < 1000; ++block) {
            FillBlock();
            filter->Process(data);
            m_Plugin.internals->CountProcessedSamples(kBlock);
            DSP::IOutputDataSync* sync = m_Plugin.internals->GetOutputDataSync();
            if (sync->IsDataDue()) {
                sync->Reset();
                filter->UpdateOutputs();
                m_Plugin.internals->PublishDSPOutputs();
                break;
            }
        }
        m_Frequency = m_Frequency > 8000.0 ? 150.0 : m_Frequency * 1.6;
    }

private:
    using Filter = ::PluginsFilters::COrvaneMulti;
    using CStreams = CoreUtilities::TDynamicCollection<DSP::CDynamicAudioStream, DSP::IAudioStream>;
    static constexpr int kBlock = 441;  // 10 ms at the instance's 44.1 kHz

    void FillBlock()
    {
        for (int c = 0; c < 2; ++c) {
            float* samples = m_Inputs.GetVector()[c].GetData();
            for (int k = 0; k < kBlock; ++k) {
                m_Phase += 2.0 * M_PI * m_Frequency / 44100.0;
                samples[k] = 0.5f * float(std::sin(m_Phase));
            }
        }
    }

    CPluginInstance& m_Plugin;
    CStreams m_Inputs{2};
    CStreams m_Outputs{0};
    DSP::CDynamicParamsVariations m_Variations;
    double m_Frequency = 150.0;
    double m_Phase = 0.0;
};

// The window's curve display fed a live signal, its pixels read back from the server.
class PluginCurveX11Test : public PluginMenuX11Test
{
public:
    PluginCurveX11Test() : PluginMenuX11Test("", CurveSkin()) {}

    std::vector<std::uint32_t> CurvePixels()
    {
        return m_Client->GetImage(m_Presenter->GetXWindow(*plugin.host.window), kCurveWidth, kCurveHeight);
    }
    // One refresh in the mode given: a new publication, the clock a tick on, a pass.
    void Tick(Desktop::ERunLoopMode mode)
    {
        feeder.PublishOnce();
        plugin.host.clock.AdvanceMs(kTickMs);
        plugin.host.loop->RunOnce(mode);
    }
    // Passes of the mode for a while of real time: what they drew reaches the server.
    void Settle(Desktop::ERunLoopMode mode)
    {
        plugin.host.loop->RunUntil([] { return false; }, mode, 200);
    }
    // The curve drawn on the display (with signal, and still): its pixels.
    std::vector<std::uint32_t> DrawCurve()
    {
        for (int i = 0; i < 10; ++i)
            Tick(Desktop::ERunLoopMode::Default);
        Settle(Desktop::ERunLoopMode::Default);
        const std::vector<std::uint32_t> pixels = CurvePixels();
        EXPECT_TRUE(HasCurveColour(pixels)) << "no curve drawn";
        return pixels;
    }
    // Whether the curve's cyan shows among the pixels.
    static bool HasCurveColour(const std::vector<std::uint32_t>& pixels)
    {
        return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) {
            const std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            return blue > 0x80 && green > 0x80 && red < 0x80;
        });
    }

    CSignalFeeder feeder{plugin};
};

// The spectra stop while the settings dialog runs modally, though the signal changes and the clock
// runs (the window's timers are of the default mode only), and move again once it closed.
TEST_F(PluginCurveX11Test, CurveStandsStillWhileTheSettingsDialogRunsAndMovesAfter)
{
    DrawCurve();
    SavePicture("x11-plugin-curve-before.png");
    std::vector<std::uint32_t> duringFirst;
    std::vector<std::uint32_t> duringLast;
    int stage = 0;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            if (stage == 0) {
                Desktop::CDesktopWindow* menu = ShownWindow(Desktop::EPopUpKind::Menu);
                const auto& shown = Desktop::CMenuScript::ForThisThread().GetShownMenus();
                if (menu == nullptr || shown.empty())
                    return false;
                ClickAtScreen(menu->ConvertToScreen({40, MenuRowCentre(shown.back().m_Items, "Global Settings...")}));
                stage = 1;
                return false;
            }
            Desktop::CDesktopWindow* dialog = SettingsDialogWithKeyboard();
            if (dialog == nullptr)
                return false;
            // The dialog covers none of the curve (the host window is at the screen's origin).
            const Core::C2DRectangle frame = dialog->GetFrame();
            EXPECT_TRUE(frame.x >= kCurveWidth || frame.y >= kCurveHeight);
            EXPECT_EQ(ServesThePluginWindowModally(*dialog), "");
            Settle(Desktop::ERunLoopMode::Modal);
            duringFirst = CurvePixels();
            for (int i = 0; i < 10; ++i)
                Tick(Desktop::ERunLoopMode::Modal);
            Settle(Desktop::ERunLoopMode::Modal);
            duringLast = CurvePixels();
            SavePicture("x11-plugin-curve-during-dialog.png");
            Press(XKB_KEY_Escape);
            return true;
        },
        [&] {
            if (CPluginSettingsDialog* dialog = plugin.gui->GetOpenSettingsDialog())
                dialog->OnCancel();
        });
    ClickWith(3, kCurveGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && plugin.gui->GetOpenSettingsDialog() == nullptr; }));
    ASSERT_FALSE(duringFirst.empty());
    EXPECT_TRUE(HasCurveColour(duringFirst));
    EXPECT_TRUE(duringLast == duringFirst) << "the curve moved while the dialog ran";

    // Closed: the next ticks draw the curve anew.
    bool moved = false;
    for (int i = 0; i < 20 && !moved; ++i) {
        Tick(Desktop::ERunLoopMode::Default);
        Settle(Desktop::ERunLoopMode::Default);
        moved = CurvePixels() != duringLast;
    }
    EXPECT_TRUE(moved) << "the curve stood still after the dialog";
    EXPECT_TRUE(HasCurveColour(CurvePixels()));
    SavePicture("x11-plugin-curve-after-dialog.png");
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

// While the plug-in menu tracks, a part of the window the display lost (cleared and exposed) is
// drawn again: the curve shows there as before.
TEST_F(PluginCurveX11Test, MenuTrackingRedrawsTheExposedCurve)
{
    const std::vector<std::uint32_t> before = DrawCurve();
    const std::uint32_t hostId = m_Presenter->GetXWindow(*plugin.host.window);
    bool cleared = false;
    bool redrawn = false;
    int stage = 0;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            Desktop::CDesktopWindow* menu = ShownWindow(Desktop::EPopUpKind::Menu);
            if (stage == 0) {
                if (menu == nullptr)
                    return false;
                EXPECT_EQ(plugin.host.loop->GetCurrentMode(), Desktop::ERunLoopMode::Tracking);
                // The display loses the curve's pixels (to the window's white ground) and asks for them.
                xcb_clear_area(m_Client->Get(), 1, hostId, 0, 0, kCurveWidth, kCurveHeight);
                m_Client->Sync();
                const std::vector<std::uint32_t> lost = CurvePixels();
                cleared = std::all_of(lost.begin(), lost.end(), [](std::uint32_t pixel) { return pixel == 0xFFFFFF; });
                stage = 1;
                return false;
            }
            if (menu == nullptr)
                return true;
            if (stage == 1 && CurvePixels() == before) {
                redrawn = true;
                SavePicture("x11-plugin-curve-menu-exposed.png");
                Press(XKB_KEY_Escape);
                stage = 2;
            }
            return false;
        },
        [&] { CloseMenus(); });
    ClickWith(3, kCurveGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::Menu) == nullptr; }));
    EXPECT_TRUE(cleared) << "the display did not lose the pixels";
    EXPECT_TRUE(redrawn) << "the exposed curve was not drawn during the menu's tracking";
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

// A skin of the Precision value above the plot: the value's text control (60 x 20, centred) and
// below it a curve display of the whole width, where a right click opens the plug-in menu.
std::string PrecisionAndPlotSkin()
{
    return "<SKIN width='200' height='120' background_color='#101820'>"
           "<COLUMN spacing='0' h_margin='0' v_margin='0'>"
           "<PARAM_TEXT_CONTROL param_id='dsp.input1' width='60' height='20'/>"
           "<CURVE_GRAPH curve_id='dsp.output_curve0' x_scale='log' width='200' height='100' color='#40E0FF'/>"
           "</COLUMN></SKIN>";
}
constexpr int kPrecisionInput = 1;
const C2DPoint kPrecisionValue{100, 10};
const C2DPoint kPlot{100, 70};

// The Precision value has the keyboard (a click gave it) while the plug-in menu, opened over the
// plot, takes the keys typed on the display.
class PluginMenuKeysX11Test : public PluginMenuX11Test
{
public:
    PluginMenuKeysX11Test() : PluginMenuX11Test("", PrecisionAndPlotSkin()) {}

    void SetUp() override
    {
        PluginMenuX11Test::SetUp();
        if (HasFatalFailure())
            return;
        Desktop::SetProgramRunnerForThisThread(&m_Runner);
        Drag(kPrecisionValue, kPrecisionValue);
        Settle();
    }
    void TearDown() override
    {
        Desktop::SetProgramRunnerForThisThread(nullptr);
        PluginMenuX11Test::TearDown();
    }

    float Precision() { return plugin.Input(kPrecisionInput).Get(); }

    // A right click on the plot opens the plug-in menu; once the display shows it, the keys are
    // typed, and the menu is given the time to go (then closed, when the keys left it open). The
    // menu as the journal has it.
    Desktop::CShownMenu TypeIntoTheMenu(const std::vector<std::uint32_t>& keysyms)
    {
        const auto& journal = Desktop::CMenuScript::ForThisThread().GetShownMenus();
        const std::size_t shownBefore = journal.size();
        bool typed = false;
        CStepper stepper(
            *plugin.host.loop,
            [&] {
                Desktop::CDesktopWindow* menu = ShownWindow(Desktop::EPopUpKind::Menu);
                if (typed)
                    return menu == nullptr;
                if (menu == nullptr || journal.size() == shownBefore)
                    return false;
                for (const std::uint32_t keysym : keysyms)
                    Press(keysym);
                typed = true;
                return false;
            },
            [&] { CloseMenus(); });
        ClickWith(3, kPlot);
        EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::Menu) == nullptr; }));
        EXPECT_TRUE(typed) << "no menu showed";
        Settle();
        return journal.size() > shownBefore ? journal.back() : Desktop::CShownMenu{};
    }

    Desktop::CRecordingProgramRunner m_Runner;
};

// The user's own report: Up, Up, Escape, Escape on the menu leave the focused value as it was (the
// first Escape dismisses the menu, the second reaches the window); Up, Up, Return choose the item
// the highlight stands on, the second last that can be chosen.
TEST_F(PluginMenuKeysX11Test, TheMenuTakesTheKeysTheFocusedValueHearsNone)
{
    // The value has the keyboard: Up and Down step it.
    Press(XKB_KEY_Up);
    Settle();
    EXPECT_FLOAT_EQ(Precision(), 6.0f);
    Press(XKB_KEY_Down);
    Settle();
    ASSERT_FLOAT_EQ(Precision(), 5.0f) << "the value does not take the keys";
    const int historyBefore = plugin.History().GetCount();

    const Desktop::CShownMenu dismissed = TypeIntoTheMenu({XKB_KEY_Up, XKB_KEY_Up, XKB_KEY_Escape, XKB_KEY_Escape});
    EXPECT_EQ(dismissed.m_ChosenPath, std::vector<int>{});
    EXPECT_FLOAT_EQ(Precision(), 5.0f);
    EXPECT_EQ(plugin.History().GetCount(), historyBefore);
    EXPECT_FALSE(plugin.Input(kPrecisionInput).IsCaptured());
    EXPECT_EQ(plugin.gui->GetOpenSettingsDialog(), nullptr);

    const Desktop::CShownMenu answered = TypeIntoTheMenu({XKB_KEY_Up, XKB_KEY_Up, XKB_KEY_Return});
    std::vector<int> choosable;
    for (std::size_t i = 0; i < answered.m_Items.size(); ++i) {
        const Desktop::CDesktopMenuItem& item = answered.m_Items[i];
        if (item.m_Enabled && !item.m_Separator)
            choosable.push_back(static_cast<int>(i));
    }
    ASSERT_GE(choosable.size(), 2u);
    const int highlighted = choosable[choosable.size() - 2];
    EXPECT_EQ(answered.m_ChosenPath, std::vector<int>{highlighted})
        << "expected " << answered.m_Items[static_cast<std::size_t>(highlighted)].m_Title;
    EXPECT_FLOAT_EQ(Precision(), 5.0f);
    EXPECT_EQ(plugin.History().GetCount(), historyBefore);

    // The value still has the keyboard after the menus.
    Press(XKB_KEY_Up);
    Settle();
    EXPECT_FLOAT_EQ(Precision(), 6.0f);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

// The plug-in's message boxes and modal panels on the display: About shows its title and text until
// its button is clicked, a broken preset shows its error box, and while "Load Preset..." runs its
// file panel the plug-in window takes no input (a right click there opens no second menu).
class PluginModalX11Test : public PluginMenuX11Test
{
public:
    using PluginMenuX11Test::PluginMenuX11Test;
    ~PluginModalX11Test() override { Desktop::CFilePanelScript::ForThisThread().Clear(); }

    // The window that is neither the host's nor a pop-up, once it is key with the display's keyboard.
    Desktop::CDesktopWindow* ModalWithKeyboard()
    {
        Desktop::CDesktopWindow* window = ShownWindow(Desktop::EPopUpKind::None);
        return window != nullptr && window->IsKey() && HasXFocus(*window) ? window : nullptr;
    }
    // Clicks the menu's item of the title once the menu shows; false before.
    bool ChooseInMenu(const std::string& title)
    {
        Desktop::CDesktopWindow* menu = ShownWindow(Desktop::EPopUpKind::Menu);
        const auto& shown = Desktop::CMenuScript::ForThisThread().GetShownMenus();
        if (menu == nullptr || shown.empty())
            return false;
        const int y = MenuRowCentre(shown.back().m_Items, title);
        EXPECT_GT(y, 0) << title;
        ClickAtScreen(menu->ConvertToScreen({40, y}));
        return true;
    }
    // The alert's OK button: its bottom right corner.
    void ClickOk(Desktop::CDesktopWindow& alert)
    {
        const Core::C2DRectangle frame = alert.GetFrame();
        ClickAtScreen(alert.ConvertToScreen({frame.width - Desktop::kPanelPadding - Desktop::kPanelButtonWidth / 2,
                                             frame.height - Desktop::kPanelPadding - Desktop::kPanelButtonHeight / 2}));
    }
    // Dark pixels (text) on the alert as the display shows it.
    int DarkPixels(Desktop::CDesktopWindow& window)
    {
        const Core::C2DRectangle frame = window.GetFrame();
        const std::vector<std::uint32_t> pixels =
            m_Client->GetImage(m_Presenter->GetXWindow(window), frame.width, frame.height);
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t pixel) {
            return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
        }));
    }
    void GiveUp()
    {
        CloseMenus();
        if (Desktop::CDesktopWindow* window = ShownWindow(Desktop::EPopUpKind::None))
            window->Close();
    }
    std::string Title(Desktop::CDesktopWindow& window)
    {
        return m_Client->GetProperty(m_Presenter->GetXWindow(window), "_NET_WM_NAME");
    }
};

TEST_F(PluginModalX11Test, AboutShowsItsTitleAndTextUntilItsButtonIsClicked)
{
    int stage = 0;
    std::string title;
    std::string managerFaults = "never looked";
    int darkPixels = 0;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            if (stage == 0) {
                stage = ChooseInMenu("About") ? 1 : 0;
                return false;
            }
            Desktop::CDesktopWindow* alert = ModalWithKeyboard();
            if (alert == nullptr)
                return false;
            title = Title(*alert);
            managerFaults = ServesThePluginWindowModally(*alert);
            darkPixels = DarkPixels(*alert);
            SaveWindow(*alert, "x11-plugin-about.png");
            ClickOk(*alert);
            return true;
        },
        [&] { GiveUp(); });
    ClickWith(3, kWindowGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    EXPECT_EQ(title.rfind("About ", 0), 0u) << title;
    EXPECT_EQ(managerFaults, "");
    // The headline and the lines of text: far more dark pixels than a button's title alone.
    EXPECT_GT(darkPixels, 400);
    const std::vector<std::string> alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Skinning engine version"), std::string::npos) << alerts[0];
    // The window works after.
    const float offsetBefore = plugin.Input(kOffsetInput).Get();
    Drag(kKnob, {kKnob.x, kKnob.y - 20});
    Settle();
    EXPECT_NE(plugin.Input(kOffsetInput).Get(), offsetBefore);
}

TEST_F(PluginModalX11Test, ABrokenPresetShowsItsErrorBox)
{
    const std::string broken = plugin.Path("broken.preset");
    std::ofstream(broken) << "<Preset><inputParams><paramCount>12</paramC";
    Desktop::CFilePanelScript::ForThisThread().QueueChoice(broken);
    std::string title;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            if (title.empty() && ChooseInMenu("Load Preset..."))
                title = "?";
            Desktop::CDesktopWindow* alert = title.empty() ? nullptr : ModalWithKeyboard();
            if (alert == nullptr)
                return false;
            title = Title(*alert);
            SaveWindow(*alert, "x11-plugin-preset-error.png");
            ClickOk(*alert);
            return true;
        },
        [&] { GiveUp(); });
    ClickWith(3, kWindowGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    EXPECT_EQ(title, "Load Preset Error");
    EXPECT_EQ(TakeAlerts(),
              std::vector<std::string>{"Load Preset Error|Could not load preset file. Invalid preset file.|2"});
}

TEST_F(PluginModalX11Test, WhileTheFilePanelRunsThePluginWindowTakesNoInput)
{
    int stage = 0;
    int passesAfterRightClick = 0;
    std::size_t menusShown = 0;
    bool panelKeptTheKeyboard = false;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            if (stage == 0) {
                stage = ChooseInMenu("Load Preset...") ? 1 : 0;
                return false;
            }
            Desktop::CDesktopWindow* panel = ModalWithKeyboard();
            if (stage == 1) {
                if (panel == nullptr)
                    return false;
                EXPECT_EQ(Title(*panel), "Load Preset");
                EXPECT_EQ(ServesThePluginWindowModally(*panel), "");
                menusShown = Desktop::CMenuScript::ForThisThread().GetShownMenus().size();
                // The context-menu gesture on the plug-in window, and a key for it.
                m_Client->MovePointer(kWindowGround.x, kWindowGround.y);
                m_Client->Button(3, true);
                m_Client->Button(3, false);
                m_Client->Sync();
                stage = 2;
                return false;
            }
            // A second menu (the fault) is recorded by the menu script; it is closed so the case ends.
            if (ShownWindow(Desktop::EPopUpKind::Menu) != nullptr)
                CloseMenus();
            if (++passesAfterRightClick < 20)
                return false;
            panelKeptTheKeyboard = panel != nullptr;
            Press(XKB_KEY_Escape);
            return true;
        },
        [&] { GiveUp(); });
    ClickWith(3, kWindowGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(Desktop::CMenuScript::ForThisThread().GetShownMenus().size(), menusShown);
    EXPECT_TRUE(panelKeptTheKeyboard);
    // Cancelled: nothing loaded, nothing said.
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    EXPECT_EQ(Desktop::CFilePanelScript::ForThisThread().GetShownPanels().size(), 1u);
}

// The product's own web address, and a skin with a button bound to "OpenWebsite" (60 x 20, centred
// at (100, 50)) below the text control and the switch; the skin's ground left of them takes the
// context-menu gesture.
const C2DPoint kWebsiteButton{100, 50};
const C2DPoint kSkinGround{10, 50};

class PluginLinksX11Test : public PluginModalX11Test
{
public:
    PluginLinksX11Test()
        : PluginModalX11Test("",
                             ControlsSkin("#203040",
                                          "<INVISIBLE_ACTION_BUTTON action='OpenWebsite' "
                                          "width='60' height='20'/>",
                                          1),
                             GetPluginProductInfo())
    {
    }
    // The address "Check for Updates" and the skin's button open.
    static std::string Address() { return std::string(GetPluginProductInfo()->GetDescription()) + "/?plugin"; }

    // The plug-in window moved by its program to a place of the screen; where the server has it.
    C2DPoint MoveWindowTo(const C2DPoint& place)
    {
        plugin.host.window->SetPosition(place);
        C2DPoint shown{-1, -1};
        PumpUntil([&] {
            m_Client->GetScreenPlace(m_Presenter->GetXWindow(*plugin.host.window), shown.x, shown.y);
            return shown == place;
        });
        return shown;
    }
    // The screen where the window and the plug-in window stand, as a picture.
    void SaveOverWindow(Desktop::CDesktopWindow& window, const char* name)
    {
        int x = 0, y = 0, hostX = 0, hostY = 0;
        m_Client->GetScreenPlace(m_Presenter->GetXWindow(window), x, y);
        m_Client->GetScreenPlace(m_Presenter->GetXWindow(*plugin.host.window), hostX, hostY);
        const Core::C2DSize size = window.GetSize(), hostSize = plugin.host.window->GetSize();
        const int left = std::max(0, std::min(x, hostX) - 30), top = std::max(0, std::min(y, hostY) - 40);
        const int width = std::max(x + size.width, hostX + hostSize.width) + 30 - left;
        const int height = std::max(y + size.height, hostY + hostSize.height) + 30 - top;
        std::vector<std::uint32_t> pixels = m_Client->GetImage(m_Client->Root(), width, height, left, top);
        ASSERT_EQ(pixels.size(), std::size_t(width) * std::size_t(height));
        cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                       CAIRO_FORMAT_RGB24, width, height, width * 4);
        EXPECT_EQ(cairo_surface_write_to_png(surface, PngPath(name).c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
    // The alert's message, the field it shows it in.
    static const Desktop::CDesktopTextField* MessageField(Desktop::CDesktopWindow& alert)
    {
        const std::vector<Desktop::CDesktopView*>& views = alert.GetContentView()->GetSubviews();
        return views.empty() ? nullptr : dynamic_cast<const Desktop::CDesktopTextField*>(views[0]->GetOwner());
    }
    bool OursOnTheDisplay(Desktop::Testing::CSelectionClient& other, const char* selection)
    {
        return other.OwnerOf(selection) == m_Presenter->GetSelectionWindow();
    }
    void PressWithControl(std::uint32_t keysym)
    {
        m_Client->Key(XKB_KEY_Control_L, true);
        Press(keysym);
        m_Client->Key(XKB_KEY_Control_L, false);
        m_Client->Sync();
    }
};

// With an opener that keeps running (xdg-open with a browser in the foreground), "Check for Updates"
// closes the menu and leaves the window turning: its timers fire, posted calls run, a click on the
// skin's "OpenWebsite" button starts another opener, a right click opens the menu again; once the
// openers end, the window's loop collects them.
TEST_F(PluginLinksX11Test, ASlowOpenerLeavesTheWindowTurning)
{
    TestSupport::COpenerScript opener(TestSupport::EOpenerKind::Slow);
    int ticks = 0;
    CStepperTick counting([&] { ++ticks; });
    plugin.host.loop->AddTimer(plugin.host.loop->Now() + 20'000'000u, 20'000'000u, &counting);
    CStepper choose(
        *plugin.host.loop, [&] { return ChooseInMenu("Check for Updates"); }, [&] { GiveUp(); });
    ClickWith(3, kSkinGround);
    ASSERT_TRUE(PumpUntil([&] { return choose.IsDone() && opener.GetRuns().size() == 1; }));
    EXPECT_TRUE(PumpUntil([&] { return ShownWindow(Desktop::EPopUpKind::Menu) == nullptr; }));

    // The opener runs on; the window goes on.
    const int ticksBefore = ticks;
    bool posted = false;
    plugin.host.loop->PerformCall(new CStepperTick([&] { posted = true; }));
    Settle();
    EXPECT_TRUE(posted);
    EXPECT_GT(ticks, ticksBefore);
    // The menu gone from the display, the window drawn whole.
    SavePicture("x11-plugin-slow-opener.png");
    ClickWith(1, kWebsiteButton);
    EXPECT_TRUE(PumpUntil([&] { return opener.GetRuns().size() == 2; }));
    bool menuAgain = false;
    CStepper escape(
        *plugin.host.loop,
        [&] {
            if (ShownWindow(Desktop::EPopUpKind::Menu) == nullptr)
                return false;
            menuAgain = true;
            Press(XKB_KEY_Escape);
            return true;
        },
        [&] { CloseMenus(); });
    ClickWith(3, kSkinGround);
    EXPECT_TRUE(PumpUntil([&] { return escape.IsDone() && ShownWindow(Desktop::EPopUpKind::Menu) == nullptr; }));
    EXPECT_TRUE(menuAgain);
    const std::vector<TestSupport::COpenerScript::CRun> runs = opener.GetRuns();
    ASSERT_EQ(runs.size(), 2u);
    for (const TestSupport::COpenerScript::CRun& run : runs) {
        EXPECT_EQ(run.target, Address());
        EXPECT_NE(TestSupport::ProcessState(run.pid), 0);
        EXPECT_NE(TestSupport::ProcessState(run.pid), 'Z');
    }

    opener.Release();
    EXPECT_TRUE(PumpUntil([&] { return plugin.host.loop->GetChildCount() == 0; }));
    for (const TestSupport::COpenerScript::CRun& run : runs)
        EXPECT_EQ(TestSupport::ProcessState(run.pid), 0);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

// On a machine without the opener, "Check for Updates" and the skin's button each show one warning
// on the display that names the address, so that the user can open it themselves.
TEST_F(PluginLinksX11Test, WithoutTheOpenerEachLinkShowsTheAddressToOpen)
{
    TestSupport::COpenerScript opener(TestSupport::EOpenerKind::Missing);
    std::vector<std::string> titles;
    const auto answerAlert = [&](const char* picture) {
        Desktop::CDesktopWindow* alert = ModalWithKeyboard();
        if (alert == nullptr)
            return false;
        titles.push_back(Title(*alert));
        if (picture != nullptr)
            SaveWindow(*alert, picture);
        ClickOk(*alert);
        return true;
    };
    bool chosen = false;
    CStepper fromMenu(
        *plugin.host.loop,
        [&] {
            if (!chosen) {
                chosen = ChooseInMenu("Check for Updates");
                return false;
            }
            return answerAlert("x11-plugin-opener-failed.png");
        },
        [&] { GiveUp(); });
    ClickWith(3, kSkinGround);
    EXPECT_TRUE(PumpUntil([&] { return fromMenu.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    CStepper fromSkin(
        *plugin.host.loop, [&] { return answerAlert(nullptr); }, [&] { GiveUp(); });
    ClickWith(1, kWebsiteButton);
    EXPECT_TRUE(PumpUntil([&] { return fromSkin.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));

    EXPECT_EQ(titles, (std::vector<std::string>{Desktop::kOpenerFailedTitle, Desktop::kOpenerFailedTitle}));
    const std::vector<std::string> alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    for (const std::string& alert : alerts)
        EXPECT_NE(alert.find("\n" + Address() + "|"), std::string::npos) << alert;
}

// The warning of an opener that cannot start, from "Check for Updates": it serves the plug-in window
// (a modal dialog of it, kept above it) and stands over it, centred across it, wherever the window
// is; a drag over its address line puts the address on PRIMARY, and Ctrl+A, Ctrl+C the whole text on
// CLIPBOARD, which another program of the display reads while the warning still shows. The picture
// shows the warning over the plug-in window.
TEST_F(PluginLinksX11Test, TheOpenersWarningStandsOverItsWindowAndItsTextIsCopied)
{
    TestSupport::COpenerScript opener(TestSupport::EOpenerKind::Missing);
    Desktop::Testing::CSelectionClient other(m_Display);
    ASSERT_TRUE(other.IsConnected());
    const C2DPoint place = MoveWindowTo({520, 380});
    ASSERT_EQ(place, C2DPoint(520, 380));
    const std::uint32_t host = m_Presenter->GetXWindow(*plugin.host.window);
    std::string managerFaults = "never looked";
    Core::C2DRectangle shownAt;
    std::string primary, clipboard;
    int stage = 0;
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            other.Serve();
            if (stage == 0) {
                stage = ChooseInMenu("Check for Updates") ? 1 : 0;
                return false;
            }
            Desktop::CDesktopWindow* alert = ModalWithKeyboard();
            if (alert == nullptr)
                return false;
            const std::uint32_t id = m_Presenter->GetXWindow(*alert);
            switch (stage) {
            case 1: {
                managerFaults = ServesThePluginWindowModally(*alert);
                int x = 0, y = 0;
                m_Client->GetScreenPlace(id, x, y);
                shownAt = {x, y, alert->GetFrame().width, alert->GetFrame().height};
                // A drag along the last line (the address), from left of its start past its end.
                const auto* field = MessageField(*alert);
                EXPECT_NE(field, nullptr);
                if (field == nullptr)
                    return true;
                const Core::C2DRectangle text = field->GetView().GetFrame();
                const int lineY = text.y + text.height - 8;
                m_Client->MovePointer(x + text.x + 1, y + lineY);
                m_Client->Button(1, true);
                m_Client->MovePointer(x + text.x + text.width / 2, y + lineY);
                m_Client->MovePointer(x + text.x + text.width - 1, y + lineY);
                m_Client->Button(1, false);
                m_Client->Sync();
                stage = 2;
                return false;
            }
            case 2:
                if (!OursOnTheDisplay(other, "PRIMARY"))
                    return false;
                other.AskConversion("PRIMARY", "UTF8_STRING");
                stage = 3;
                return false;
            case 3:
                if (!other.GetConversion())
                    return false;
                primary = other.GetConversion()->data;
                // The address selected, as the display shows it.
                SaveOverWindow(*alert, "x11-plugin-opener-warning-over-window.png");
                PressWithControl(XKB_KEY_a);
                PressWithControl(XKB_KEY_c);
                stage = 4;
                return false;
            case 4:
                if (!OursOnTheDisplay(other, "CLIPBOARD"))
                    return false;
                other.AskConversion("CLIPBOARD", "UTF8_STRING");
                stage = 5;
                return false;
            default:
                if (!other.GetConversion() || other.GetConversion()->data == primary)
                    return false;
                clipboard = other.GetConversion()->data;
                Press(XKB_KEY_Return);
                return true;
            }
        },
        [&] { GiveUp(); });
    ClickWith(3, kSkinGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
    EXPECT_EQ(managerFaults, "");
    // Centred across the plug-in window, and over it.
    const Core::C2DSize hostSize = plugin.host.window->GetSize();
    EXPECT_EQ(shownAt.x + shownAt.width / 2, place.x + hostSize.width / 2) << shownAt.x;
    EXPECT_GT(shownAt.y + shownAt.height, place.y);
    EXPECT_LT(shownAt.y, place.y + hostSize.height);
    EXPECT_EQ(primary, Address());
    const std::vector<std::string> alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], std::string(Desktop::kOpenerFailedTitle) + "|" + clipboard + "|0");
    EXPECT_NE(clipboard.find("\n" + Address()), std::string::npos) << clipboard;
    // The keys are back on the plug-in window.
    EXPECT_TRUE(PumpUntil([&] { return HasXFocus(*plugin.host.window); }));
    EXPECT_EQ(m_Presenter->GetXWindow(*plugin.host.window), host);
}

// The keys come back to the plug-in window when a dialog it opened closes, with a window manager or
// without: a click gives the knob the keyboard; the dialog opens with the display's keyboard and is
// closed from the keyboard; the server gives the plug-in window the keyboard again, and Up turns the
// knob one step. The dialogs one after the other in one window, each meeting what the last left.
class PluginKeysBackX11Test : public PluginModalX11Test
{
public:
    // Chooses the menu's entry, then presses the key in the dialog it opens.
    bool CloseFromMenu(const std::string& entry, std::uint32_t key)
    {
        bool chosen = false, hadKeyboard = false;
        CStepper stepper(
            *plugin.host.loop,
            [&] {
                if (!chosen) {
                    chosen = ChooseInMenu(entry);
                    return false;
                }
                if (ModalWithKeyboard() == nullptr)
                    return false;
                hadKeyboard = true;
                Press(key);
                return true;
            },
            [&] { GiveUp(); });
        ClickWith(3, kWindowGround);
        EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
        return hadKeyboard;
    }
    // A double click on the knob opens its fine-edit panel; a value typed and Return close it.
    bool CloseFineEdit()
    {
        MoveTo(kKnob);
        for (int i = 0; i < 2; ++i) {
            Button(1, true);
            Button(1, false);
        }
        if (!PumpUntil([&] { return ModalWithKeyboard() != nullptr; }))
            return false;
        for (const std::uint32_t key : {XKB_KEY_5, XKB_KEY_Return})
            Press(key);
        EXPECT_TRUE(PumpUntil([&] { return ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
        return true;
    }
};

TEST_F(PluginKeysBackX11Test, ThePluginWindowHasTheKeysAgainAfterEachDialogCloses)
{
    struct CCase
    {
        const char* name;
        // Opens the dialog, and closes it once it has the display's keyboard (true when it had).
        std::function<bool(PluginKeysBackX11Test&)> openAndClose;
    };
    const CCase cases[] = {
        {"Return on About", [](PluginKeysBackX11Test& t) { return t.CloseFromMenu("About", XKB_KEY_Return); }},
        {"Escape on Global Settings",
         [](PluginKeysBackX11Test& t) { return t.CloseFromMenu("Global Settings...", XKB_KEY_Escape); }},
        {"Return in the fine-edit panel", [](PluginKeysBackX11Test& t) { return t.CloseFineEdit(); }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(kKnob, kKnob);
        Settle();
        ASSERT_TRUE(PumpUntil([&] { return plugin.host.window->IsKey() && HasXFocus(*plugin.host.window); }));
        EXPECT_TRUE(c.openAndClose(*this)) << "the dialog had the display's keyboard";
        EXPECT_TRUE(PumpUntil([&] { return HasXFocus(*plugin.host.window); })) << "the server's focus is elsewhere";
        // The server answers before the window has read its FocusIn: wait for that too.
        EXPECT_TRUE(PumpUntil([&] { return plugin.host.window->IsKey(); })) << "the window never heard of the keys";
        Settle();
        const float before = plugin.Input(kOffsetInput).Get();
        Key(XKB_KEY_Up, true);
        Key(XKB_KEY_Up, false);
        Settle();
        EXPECT_NEAR(plugin.Input(kOffsetInput).Get() - before, kOffsetRange / 160, 1e-4f);
    }
    TakeAlerts();
}

// "Save Preset..." and "Load Preset..." from the menu name no folder: the panel opens at the user's
// home, and after a preset was saved in a folder there, the next panel opens in that folder.
TEST_F(PluginModalX11Test, ThePresetPanelsOpenAtHomeThenWhereThePresetWasSaved)
{
    TestSupport::CScratchFolder home;
    home.Write("presets/old.preset", "<Preset/>");
    const TestSupport::CScopedVariable homeVariable("HOME", home.GetPath().c_str());
    Desktop::ForgetLastPanelFolder();
    // Chooses the entry, then plays on its panel once it shows; the text its path field showed.
    const auto runPanel = [&](const char* entry, const char* picture,
                              const std::function<void(Desktop::CDesktopWindow&)>& play) {
        std::string field;
        bool chosen = false;
        CStepper stepper(
            *plugin.host.loop,
            [&] {
                if (!chosen) {
                    chosen = ChooseInMenu(entry);
                    return false;
                }
                Desktop::CDesktopWindow* panel = ModalWithKeyboard();
                if (panel == nullptr)
                    return false;
                const auto* text =
                    dynamic_cast<Desktop::CDesktopTextField*>(panel->GetContentView()->GetSubviews().at(0)->GetOwner());
                field = text != nullptr ? text->GetText() : "(no field)";
                SaveWindow(*panel, picture);
                play(*panel);
                return true;
            },
            [&] { GiveUp(); });
        ClickWith(3, kWindowGround);
        EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && ShownWindow(Desktop::EPopUpKind::None) == nullptr; }));
        return field;
    };
    // The name typed after the folder the path field shows, then Return.
    EXPECT_EQ(runPanel("Save Preset...", "x11-plugin-save-preset-panel.png",
                       [&](Desktop::CDesktopWindow&) {
                           for (std::uint32_t key :
                                {XKB_KEY_p, XKB_KEY_r, XKB_KEY_e, XKB_KEY_s, XKB_KEY_e, XKB_KEY_t, XKB_KEY_s,
                                 XKB_KEY_slash, XKB_KEY_m, XKB_KEY_i, XKB_KEY_n, XKB_KEY_e, XKB_KEY_Return})
                               Press(key);
                       }),
              home.GetPath() + "/");
    EXPECT_FALSE(TestSupport::ReadTestFile(home.Path("presets/mine.preset")).empty());
    EXPECT_EQ(runPanel("Load Preset...", "x11-plugin-load-preset-panel.png",
                       [&](Desktop::CDesktopWindow&) { Press(XKB_KEY_Escape); }),
              home.GetPath() + "/presets/");
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    Desktop::ForgetLastPanelFolder();
}

// The preset panels on the display, in a home whose name holds a dot with a folder
// "my.presets": "Save Preset..." with "my.presets/mine" typed after the folder shown and Return
// writes my.presets/mine.preset; Return on the save panel as it opens writes nothing and leaves it
// open; "Load Preset..." opens with its list holding the keys, lists the preset, and a double click
// on it loads it. The second save of "mine" asks before replacing, and Return (Cancel) keeps the
// file.
TEST_F(PluginModalX11Test, PresetsTypedIntoThePanelsAreSavedWithTheirExtensionAndListed)
{
    TestSupport::CScratchFolder scratch;
    scratch.Write("j.smith/my.presets/keep", "x");
    const std::string homeFolder = scratch.Path("j.smith");
    const TestSupport::CScopedVariable homeVariable("HOME", homeFolder.c_str());
    Desktop::ForgetLastPanelFolder();
    // Chooses the entry, then plays each stage on its panel (or on the question over it) once it has
    // the keyboard.
    const auto run = [&](const char* entry, std::vector<std::function<void(Desktop::CDesktopWindow&)>> stages) {
        bool chosen = false;
        std::size_t next = 0;
        auto last = std::chrono::steady_clock::now();
        CStepper stepper(
            *plugin.host.loop,
            [&] {
                if (!chosen) {
                    chosen = ChooseInMenu(entry);
                    return false;
                }
                if (next == stages.size())
                    return ShownWindow(Desktop::EPopUpKind::None) == nullptr;
                // What the stage before typed has been handled (and a click after it is one of its own).
                if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(700))
                    return false;
                Desktop::CDesktopWindow* front = nullptr;
                for (Desktop::CDesktopWindow* window : plugin.host.desktop->GetWindows())
                    if (window != plugin.host.window && !window->IsClosed() && window->IsKey() && HasXFocus(*window))
                        front = window;
                if (front == nullptr)
                    return false;
                stages[next++](*front);
                last = std::chrono::steady_clock::now();
                return false;
            },
            [&] { GiveUp(); });
        ClickWith(3, kWindowGround);
        EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone(); }));
        EXPECT_EQ(next, stages.size()) << entry;
    };
    const auto type = [&](const std::string& text) {
        for (const char c : text)
            Press(c == '/' ? XKB_KEY_slash : c == '.' ? XKB_KEY_period : static_cast<std::uint32_t>(c));
    };
    plugin.Input(kOffsetInput).Set(12.0f);
    run("Save Preset...", {[&](Desktop::CDesktopWindow&) { Press(XKB_KEY_Return); },
                           [&](Desktop::CDesktopWindow&) {
                               type("my.presets/mine");
                               Press(XKB_KEY_Return);
                           }});
    const std::string preset = homeFolder + "/my.presets/mine.preset";
    EXPECT_FALSE(TestSupport::ReadTestFile(preset).empty());
    EXPECT_FALSE(std::filesystem::exists(homeFolder + "/my.presets/mine"));
    EXPECT_FALSE(std::filesystem::exists(homeFolder + "/.preset"));

    plugin.Input(kOffsetInput).Set(-7.0f);
    run("Save Preset...", {[&](Desktop::CDesktopWindow&) {
                               type("mine");
                               Press(XKB_KEY_Return);
                           },
                           [&](Desktop::CDesktopWindow& question) {
                               SaveWindow(question, "x11-plugin-replace-preset.png");
                               Press(XKB_KEY_Return);
                           },
                           [&](Desktop::CDesktopWindow&) { Press(XKB_KEY_Escape); }});

    std::vector<std::string> listed;
    bool listHadTheKeys = false;
    run("Load Preset...", {[&](Desktop::CDesktopWindow& panel) {
            for (Desktop::CDesktopView* view : panel.GetContentView()->GetSubviews()) {
                auto* list = dynamic_cast<Desktop::CDesktopList*>(view->GetOwner());
                if (list == nullptr)
                    continue;
                listHadTheKeys = panel.GetFirstResponder() == view;
                for (int row = 0; row < list->GetRowCount(); ++row)
                    listed.push_back(list->GetRow(row));
                const Core::C2DRectangle box = list->GetRowRect(1);
                const C2DPoint at = panel.ConvertToScreen(view->ConvertToWindow({box.x + 20, box.y + 9}));
                m_Client->MovePointer(at.x, at.y);
                for (int click = 0; click < 2; ++click) {
                    m_Client->Button(1, true);
                    m_Client->Button(1, false);
                }
                m_Client->Sync();
            }
        }});
    EXPECT_TRUE(listHadTheKeys);
    EXPECT_EQ(listed, (std::vector<std::string>{"../", "mine.preset"}));
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), 12.0f);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"\u201Cmine.preset\u201D already exists.|A file of that name "
                                                     "already exists in \u201Cmy.presets\u201D. Replacing it "
                                                     "overwrites what it holds. Do you want to replace it?|0"});
    Desktop::ForgetLastPanelFolder();
}

// The keystrokes in "Global Settings": the MIDI Input tab, a click in Precision's Channel
// (after its "0"), "5", Tab, "6". Tab commits the Channel and gives the keys to the CC field with its
// text selected, so "6" replaces its text; Ok (whose press takes the keys from the field, ending its
// edit) keeps both in the global mapping. The picture shows the CC field's focus ring.
TEST_F(PluginModalX11Test, TabInTheGlobalMIDITableTakesTheTypingToTheNextField)
{
    int stage = 0;
    CPluginSettingsDialog* dialog = nullptr;
    const CMIDICCSettingsPane::CRow* row = nullptr;
    std::string channelShown, ccShown;
    bool ccHasTheKeys = false;
    const auto screenPointOf = [&](GUI::IWidget& widget, int fromRight) {
        Desktop::CDesktopView& view = *Desktop::AsDesktopView(widget.GetNativeHandle());
        const C2DPoint corner = view.GetOriginInWindow();
        return view.GetWindow()->ConvertToScreen(
            {corner.x + view.GetSize().width - fromRight, corner.y + view.GetSize().height / 2});
    };
    CStepper stepper(
        *plugin.host.loop,
        [&] {
            if (stage == 0) {
                stage = ChooseInMenu("Global Settings...") ? 1 : 0;
                return false;
            }
            Desktop::CDesktopWindow* window = SettingsDialogWithKeyboard();
            if (window == nullptr)
                return false;
            dialog = plugin.gui->GetOpenSettingsDialog();
            Desktop::CDesktopTabView& tabs = *dialog->GetTabWidget().GetTabView();
            if (stage == 1) {
                const Core::C2DRectangle tab = tabs.GetTabRect(1);
                ClickAtScreen(window->ConvertToScreen(tabs.GetView().ConvertToWindow({tab.x + 20, tab.y + 10})));
                stage = 2;
                return false;
            }
            if (stage == 2) {
                if (tabs.GetSelectedIndex() != 1)
                    return false;
                CMIDICCSettingsPane& pane = dialog->GetMIDIInputPane();
                const std::vector<const char*> labels = pane.GetLabelTexts();
                const auto all = std::find_if(labels.begin(), labels.end(),
                                              [](const char* text) { return std::string(text) == "All Parameters "; });
                const auto precision =
                    std::find_if(all, labels.end(), [](const char* text) { return std::string(text) == "Precision"; });
                if (precision == labels.end())
                    return ADD_FAILURE() << "no Precision row", true;
                row = &pane.GetRows().at(static_cast<std::size_t>(precision - all - 1));
                ClickAtScreen(screenPointOf(*row->channel, 3));
                stage = 3;
                return false;
            }
            if (stage == 3) {
                if (window->GetFirstResponder() != Desktop::AsDesktopView(row->channel->GetNativeHandle()))
                    return false;
                for (std::uint32_t key : {XKB_KEY_5, XKB_KEY_Tab, XKB_KEY_6})
                    Press(key);
                stage = 4;
                return false;
            }
            if (row->number->GetShownText() != "6")
                return false;
            channelShown = row->channel->GetShownText();
            ccShown = row->number->GetShownText();
            ccHasTheKeys = window->GetFirstResponder() == Desktop::AsDesktopView(row->number->GetNativeHandle());
            SaveWindow(*window, "x11-plugin-global-settings-tab.png");
            ClickAtScreen(screenPointOf(dialog->GetOkButton(), 40));
            return true;
        },
        [&] {
            CloseMenus();
            if (CPluginSettingsDialog* open = plugin.gui->GetOpenSettingsDialog())
                open->OnCancel();
        });
    ClickWith(3, kWindowGround);
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && plugin.gui->GetOpenSettingsDialog() == nullptr; }));
    EXPECT_EQ(channelShown, "5");
    EXPECT_EQ(ccShown, "6");
    EXPECT_TRUE(ccHasTheKeys);
    CMIDICCSettings global(plugin.internals->GetInputParamInfos().GetCount());
    plugin.internals->GetDefaultSettings().GetInputCCSettings(global);
    bool found = false;
    for (int i = 0; i < global.GetCount(); ++i) {
        if (std::string(plugin.internals->GetInputParamInfos().GetAt(i).GetName()) != "Precision")
            continue;
        found = true;
        EXPECT_EQ(global.GetAt(i).GetChannel(), 5);
        EXPECT_EQ(global.GetAt(i).GetNumber(), 6);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
