// What a window manager learns of each kind of window the desktop shows, read back from the server:
// the program's class, machine and process, the window's type, the window it serves, its size
// hints, the functions its frame offers and its state while it runs modally; and what the manager
// then does (these cases also run under openbox): a fixed window keeps its size when asked to
// maximise and takes the sizes its program gives, a resizable one grows, the frames offer no
// resizing or maximising to windows that keep their size.
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "X11Fixture.h"
#include "XServer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

// The Motif hints' frame functions.
constexpr std::uint32_t kMove = 4, kMinimize = 8, kClose = 32;

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string HostName()
{
    std::array<char, 256> name{};
    gethostname(name.data(), name.size() - 1);
    return name.data();
}

class X11ManagerHintsTest : public X11PresenterTest
{
protected:
    CDesktopWindow* Make(const C2DRectangle& outer, EWindowStyle style, EPopUpKind popUp = EPopUpKind::None)
    {
        CDesktopWindow* window = MakeWindow(outer, style);
        window->SetPopUpKind(popUp);
        return window;
    }

    // The size hints' minimum and maximum ((0, 0) when the hints give none).
    void ReadSizeLimits(xcb_window_t id, C2DSize& minimum, C2DSize& maximum)
    {
        const std::vector<std::uint32_t> hints = m_Client->GetValues(id, "WM_NORMAL_HINTS");
        ASSERT_EQ(hints.size(), 18u);
        minimum = (hints[0] & 16) != 0 ? C2DSize(int(hints[5]), int(hints[6])) : C2DSize();
        maximum = (hints[0] & 32) != 0 ? C2DSize(int(hints[7]), int(hints[8])) : C2DSize();
    }
};

// Every kind of top-level window the product shows, as its code makes them: the plug-in's window
// (the fixture's), a settings dialog (a child of it), an alert serving it, a fine-edit panel serving
// it without being its child, a menu and a tooltip.
TEST_F(X11ManagerHintsTest, EachKindOfWindowTellsTheManagerWhatItIs)
{
    CDesktopWindow* dialog = Make({300, 100, 240, 122}, EWindowStyle::Titled);
    ASSERT_TRUE(dialog->SetParentWindow(m_Window));
    CDesktopWindow* alert = Make({300, 300, 240, 122}, EWindowStyle::Titled);
    ASSERT_TRUE(alert->SetTransientFor(m_Window));
    CDesktopWindow* panel = Make({300, 500, 120, kTitleBarHeight + 23}, EWindowStyle::Panel);
    ASSERT_TRUE(panel->SetTransientFor(m_Window));
    CDesktopWindow* menu = Make({700, 100, 80, 40}, EWindowStyle::Plain, EPopUpKind::Menu);
    CDesktopWindow* tooltip = Make({700, 200, 60, 20}, EWindowStyle::Plain, EPopUpKind::Tooltip);
    const bool managed = m_Client->HasWindowManager();

    struct CCase
    {
        const char* name;
        CDesktopWindow* window;
        const char* type;
        bool serves;
        bool popUp;
        std::uint32_t functions;
    };
    const CCase cases[] = {
        {"plug-in window", m_Window, "_NET_WM_WINDOW_TYPE_NORMAL", false, false, kMove | kMinimize | kClose},
        {"settings dialog", dialog, "_NET_WM_WINDOW_TYPE_DIALOG", true, false, kMove | kClose},
        {"alert", alert, "_NET_WM_WINDOW_TYPE_DIALOG", true, false, kMove | kClose},
        {"fine-edit panel", panel, "_NET_WM_WINDOW_TYPE_UTILITY", true, false, kMove},
        {"menu", menu, "_NET_WM_WINDOW_TYPE_POPUP_MENU", false, true, 0},
        {"tooltip", tooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP", false, true, 0},
    };
    for (const CCase& test : cases)
        test.window->Show(true);
    const xcb_window_t main = WaitUntilShown(*m_Window);
    ASSERT_NE(main, 0u);
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        const xcb_window_t id = WaitUntilShown(*test.window);
        ASSERT_NE(id, 0u);
        // Who made it.
        EXPECT_EQ(m_Client->GetProperty(id, "WM_CLASS"), std::string("desktop_x11_tests\0Desktop_x11_tests\0", 36));
        EXPECT_EQ(m_Client->GetValues(id, "_NET_WM_PID"), std::vector<std::uint32_t>{std::uint32_t(getpid())});
        EXPECT_EQ(m_Client->GetProperty(id, "WM_CLIENT_MACHINE"), HostName());
        EXPECT_EQ(m_Client->GetAtomNames(id, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{test.type});
        if (test.popUp)
            continue;

        // The window it serves, and no entry of its own among the running windows.
        const std::vector<std::uint32_t> served = m_Client->GetValues(id, "WM_TRANSIENT_FOR");
        EXPECT_EQ(served, test.serves ? std::vector<std::uint32_t>{main} : std::vector<std::uint32_t>{});
        const std::vector<std::string> state = m_Client->GetAtomNames(id, "_NET_WM_STATE");
        EXPECT_EQ(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"), test.serves);
        EXPECT_EQ(Has(state, "_NET_WM_STATE_SKIP_PAGER"), test.serves);

        // It keeps its size: the hints' minimum and maximum are the size.
        C2DSize minimum, maximum;
        ReadSizeLimits(id, minimum, maximum);
        const C2DRectangle frame = test.window->GetFrame();
        EXPECT_EQ(minimum, C2DSize(frame.width, frame.height));
        EXPECT_EQ(maximum, C2DSize(frame.width, frame.height));

        // The frame's functions: nothing resizes or maximises; dialogs and panels do not minimise,
        // and a panel does not even close from its frame.
        const std::vector<std::uint32_t> motif = m_Client->GetValues(id, "_MOTIF_WM_HINTS");
        ASSERT_EQ(motif.size(), 5u);
        EXPECT_EQ(motif[0] & 1, 1u) << "the functions count";
        EXPECT_EQ(motif[1], test.functions);

        // What the manager makes of it: a frame whose title bar is no higher than the desktop's, and
        // no resizing, maximising or (for the panel) full screen among the actions it offers.
        const std::vector<std::string> actions = m_Client->GetAtomNames(id, "_NET_WM_ALLOWED_ACTIONS");
        int left = 0, right = 0, top = 0, bottom = 0;
        if (managed) {
            ASSERT_TRUE(PumpUntil([&] { return m_Client->GetFrameExtents(id, left, right, top, bottom); }));
            EXPECT_GT(top, 0);
            EXPECT_LE(top, kTitleBarHeight);
            EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MOVE"));
            EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_RESIZE"));
            EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
            EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
            EXPECT_EQ(Has(actions, "_NET_WM_ACTION_FULLSCREEN"),
                      test.type != std::string("_NET_WM_WINDOW_TYPE_UTILITY"));
        } else {
            EXPECT_FALSE(m_Client->GetFrameExtents(id, left, right, top, bottom));
            EXPECT_TRUE(actions.empty());
        }
    }
}

// A dialog shown first and run modally afterwards (as the settings dialog is): its state says so
// while the run lasts, under a manager (asked through the root) and without one.
TEST_F(X11ManagerHintsTest, TheStateSaysModalWhileTheRunLasts)
{
    CDesktopWindow* dialog = Make({300, 100, 240, 122}, EWindowStyle::Titled);
    ASSERT_TRUE(dialog->SetParentWindow(m_Window));
    dialog->Show(true);
    const xcb_window_t id = WaitUntilShown(*dialog);
    ASSERT_NE(id, 0u);
    const auto modal = [&] { return Has(m_Client->GetAtomNames(id, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"); };
    EXPECT_FALSE(modal());
    {
        const CModalSession session(*dialog);
        EXPECT_TRUE(PumpUntil(modal));
        EXPECT_TRUE(Has(m_Client->GetAtomNames(id, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
    }
    EXPECT_TRUE(PumpUntil([&] { return !modal(); }));
    // An alert is made and run modally in one go: the state is there before the window is mapped.
    CDesktopWindow* alert = Make({300, 300, 240, 122}, EWindowStyle::Titled);
    alert->Show(true);
    const CModalSession session(*alert);
    const xcb_window_t alertId = WaitUntilShown(*alert);
    ASSERT_NE(alertId, 0u);
    EXPECT_TRUE(
        PumpUntil([&] { return Has(m_Client->GetAtomNames(alertId, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"); }));
    EXPECT_EQ(m_Client->GetAtomNames(alertId, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
}

// Both windows are asked to maximise, the fixed one first: once the manager has made the resizable
// one larger it has handled the fixed one's request too, which left it at its size. The program's
// own sizes reach the fixed window, its hints first.
TEST_F(X11ManagerHintsTest, AFixedWindowKeepsItsSizeWhenAskedToMaximiseButTakesItsProgramsSizes)
{
    CDesktopWindow* resizable = Make({400, 400, 200, 100}, EWindowStyle::Plain);
    resizable->SetResizable(true);
    resizable->Show(true);
    const xcb_window_t fixed = WaitUntilShown(*m_Window);
    const xcb_window_t grows = WaitUntilShown(*resizable);
    ASSERT_NE(fixed, 0u);
    ASSERT_NE(grows, 0u);
    C2DSize minimum, maximum;
    ReadSizeLimits(grows, minimum, maximum);
    EXPECT_EQ(minimum, C2DSize());
    EXPECT_EQ(maximum, C2DSize());
    const bool managed = m_Client->HasWindowManager();
    if (managed) {
        EXPECT_TRUE(PumpUntil([&] {
            return Has(m_Client->GetAtomNames(grows, "_NET_WM_ALLOWED_ACTIONS"), "_NET_WM_ACTION_MAXIMIZE_HORZ");
        }));
        EXPECT_TRUE(Has(m_Client->GetAtomNames(grows, "_NET_WM_ALLOWED_ACTIONS"), "_NET_WM_ACTION_RESIZE"));
    }

    m_Client->AskState(fixed, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    m_Client->AskState(grows, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (managed) {
        EXPECT_TRUE(PumpUntil([&] { return resizable->GetSize().width > 600; }))
            << resizable->GetSize().width << " x " << resizable->GetSize().height;
    } else {
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(resizable->GetSize(), C2DSize(200, 100)) << "without a manager nobody maximises";
    }
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_Client->GetGeometry(fixed, x, y, width, height));
    EXPECT_EQ(C2DSize(width, height), C2DSize(200, 100));
    EXPECT_EQ(m_Window->GetSize(), C2DSize(200, 100));
    EXPECT_FALSE(Has(m_Client->GetAtomNames(fixed, "_NET_WM_STATE"), "_NET_WM_STATE_MAXIMIZED_HORZ"));

    // The skin makes the window larger: the hints follow and the manager grants it.
    m_Window->SetSize({260, 140});
    EXPECT_TRUE(PumpUntil([&] {
        return m_Client->GetGeometry(fixed, x, y, width, height) && C2DSize(width, height) == C2DSize(260, 140);
    })) << width
        << " x " << height;
    ReadSizeLimits(fixed, minimum, maximum);
    EXPECT_EQ(minimum, C2DSize(260, 140));
    EXPECT_EQ(maximum, C2DSize(260, 140));
    EXPECT_EQ(m_Window->GetSize(), C2DSize(260, 140));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
