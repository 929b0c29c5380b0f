#include "Core/MemMessageLog.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Controls/DesktopTooltip.h"
#include "Desktop/Controls/MessageBox.h"
#include "X11Fixture.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

bool IsOverrideRedirect(CXClient& client, xcb_window_t id)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(client.Get(), xcb_get_window_attributes(client.Get(), id), nullptr),
        &std::free);
    return reply != nullptr && reply->override_redirect != 0;
}

class X11PopUpTest : public X11PresenterTest
{
protected:
    // A menu like the plug-in's: two items (the second disabled), a separator and a third item,
    // checked. Rows are 20 pixels high from y = 1, the separator 9.
    void FillMenu(CDesktopMenu& menu)
    {
        menu.AddItem("Copy Settings");
        menu.AddItem("Paste Settings", false);
        menu.AddSeparator();
        menu.AddItem("Global Settings...");
        menu.SetItemChecked(3, true);
    }
    static constexpr int kThirdItemY = 60;
    // Beside the fixture's window, so that it covers none of it.
    static C2DPoint MenuPlace() { return {ScreenX(210), ScreenY(0)}; }

    static void CloseMenu(CDesktopMenu& menu)
    {
        if (menu.GetDisplayWindow() != nullptr)
            menu.GetDisplayWindow()->Close();
    }

    void ClickAt(const C2DPoint& screen)
    {
        m_Client->MovePointer(screen.x, screen.y);
        Click(*m_Client, 1);
        m_Client->Sync();
    }
};

TEST_F(X11PopUpTest, MenuIsAPopUpWhoseClickedItemIsChosenWhileTheWindowKeepsDrawing)
{
    WaitUntilShown(*m_Window);
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    CDesktopMenu menu;
    FillMenu(menu);
    bool overrideRedirect = false;
    bool windowRedrawn = false;
    int stage = 0;
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* shown = menu.GetDisplayWindow();
            if (shown == nullptr || !ShowsItsPixels(*shown))
                return false;
            if (stage == 0) {
                overrideRedirect = IsOverrideRedirect(*m_Client, m_Presenter->GetXWindow(*shown));
                SavePicture(*shown, "x11-menu.png");
                // The window under the menu still draws during its tracking passes.
                Owner("A").m_Color = 0xFF10A040;
                m_Window->GetContentView()->GetSubviews()[0]->SetNeedsDisplay();
                stage = 1;
                return false;
            }
            if (!ShowsItsPixels(*m_Window))
                return false;
            windowRedrawn = PixelAt(m_Window->GetSurface(), 20, 20) == 0xFF10A040u;
            ClickAt(shown->ConvertToScreen({30, kThirdItemY}));
            return true;
        },
        [&] { CloseMenu(menu); });
    const int chosen = menu.Show(MenuPlace(), m_Desktop.get());
    EXPECT_TRUE(stepper.IsDone());
    EXPECT_EQ(chosen, 3);
    EXPECT_TRUE(overrideRedirect);
    EXPECT_TRUE(windowRedrawn);
    EXPECT_EQ(menu.GetDisplayWindow(), nullptr);
    ASSERT_FALSE(CMenuScript::ForThisThread().GetShownMenus().empty());
    EXPECT_EQ(CMenuScript::ForThisThread().GetShownMenus().back().m_Chosen, 3);
    CMenuScript::ForThisThread().Clear();
}

// What a click on the shown menu gives, at a point of the menu (x, y) or, for outside, of the
// fixture's window. A click that chooses nothing on the menu leaves it open (it is then dismissed
// by a click on the screen beside both).
struct CMenuClickCase
{
    const char* name;
    C2DPoint point;
    bool outside;
    int chosen;
    bool staysOpen;
};

class X11MenuClickTest : public X11PopUpTest, public ::testing::WithParamInterface<CMenuClickCase>
{
};

TEST_P(X11MenuClickTest, AnswersTheMenu)
{
    WaitUntilShown(*m_Window);
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    m_Loop->RunForMs(0);
    m_Log.clear();
    CDesktopMenu menu;
    FillMenu(menu);
    xcb_window_t menuId = 0;
    bool stayedOpen = false;
    std::chrono::steady_clock::time_point clicked;
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* shown = menu.GetDisplayWindow();
            if (menuId != 0) {
                // After the click: the menu went, or it is still open a while later.
                if (shown == nullptr)
                    return true;
                if (std::chrono::steady_clock::now() - clicked < std::chrono::milliseconds(300))
                    return false;
                stayedOpen = true;
                ClickAt({5, 900});
                return true;
            }
            if (shown == nullptr || !ShowsItsPixels(*shown))
                return false;
            menuId = m_Presenter->GetXWindow(*shown);
            const C2DPoint point = GetParam().outside ? m_Window->ConvertToScreen(GetParam().point)
                                                      : shown->ConvertToScreen(GetParam().point);
            ClickAt(point);
            clicked = std::chrono::steady_clock::now();
            return false;
        },
        [&] { CloseMenu(menu); });
    EXPECT_EQ(menu.Show(MenuPlace(), m_Desktop.get()), GetParam().chosen);
    EXPECT_NE(menuId, 0u);
    EXPECT_EQ(stayedOpen, GetParam().staysOpen);
    EXPECT_TRUE(PumpUntil([&] { return menuId != 0 && !m_Client->IsViewable(menuId); }));
    // The press that dismissed the menu went nowhere else.
    m_Loop->RunForMs(0);
    EXPECT_EQ(std::count_if(m_Log.begin(), m_Log.end(),
                            [](const std::string& line) { return line.find(" down ") != std::string::npos; }),
              0);
    CMenuScript::ForThisThread().Clear();
}

const CMenuClickCase kMenuClickCases[] = {
    {"FirstItem", {30, 10}, false, 0, false},
    {"DisabledItem", {30, 30}, false, -1, true},
    {"Separator", {30, 45}, false, -1, true},
    {"OutsideOnTheWindow", {150, 80}, true, -1, false},
};

INSTANTIATE_TEST_SUITE_P(Clicks, X11MenuClickTest, ::testing::ValuesIn(kMenuClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape on a menu shown on the display dismisses it, choosing nothing; on its sub-menu beside it,
// the first Escape closes the sub-menu only and the second the menu. The keys reach no view, and
// the window takes the keyboard and the pointer after.
struct CMenuEscapeCase
{
    const char* name;
    bool subMenuOpen;
};

class X11MenuEscapeTest : public X11PopUpTest, public ::testing::WithParamInterface<CMenuEscapeCase>
{
};

TEST_P(X11MenuEscapeTest, DismissesTheMenu)
{
    ShowWithKeyboard();
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    m_Loop->RunForMs(0);
    CDesktopMenu subMenu;
    subMenu.AddItem("Quiet");
    CDesktopMenu menu;
    FillMenu(menu);
    menu.AddSubMenuItem("Presets", &subMenu);
    std::vector<xcb_window_t> menuIds;
    bool subMenuAsked = false;
    bool subMenuClosedAlone = false;
    bool escaped = false;
    // The menus the display shows.
    const auto viewableMenus = [&] {
        std::vector<xcb_window_t> ids;
        for (CDesktopWindow* window : m_Desktop->GetWindows()) {
            const xcb_window_t id = m_Presenter->GetXWindow(*window);
            if (window->GetPopUpKind() == EPopUpKind::Menu && !window->IsClosed() && id != 0 &&
                m_Client->IsViewable(id))
                ids.push_back(id);
        }
        return ids;
    };
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* shown = menu.GetDisplayWindow();
            if (escaped)
                return shown == nullptr;
            if (shown == nullptr || (!subMenuAsked && !ShowsItsPixels(*shown)))
                return false;
            if (GetParam().subMenuOpen && !subMenuAsked) {
                // The sub-menu's item: below the third item.
                ClickAt(shown->ConvertToScreen({30, kThirdItemY + 20}));
                subMenuAsked = true;
                return false;
            }
            if (!menuIds.empty()) {
                // After the first Escape on the sub-menu: only the menu shows, and a second Escape
                // dismisses it.
                if (viewableMenus() != std::vector<xcb_window_t>{m_Presenter->GetXWindow(*shown)})
                    return false;
                subMenuClosedAlone = true;
                Type(*m_Client, XKB_KEY_Escape);
                m_Client->Sync();
                escaped = true;
                return false;
            }
            const std::vector<xcb_window_t> ids = viewableMenus();
            if (ids.size() < (GetParam().subMenuOpen ? 2u : 1u))
                return false;
            m_Log.clear();
            Type(*m_Client, XKB_KEY_Escape);
            m_Client->Sync();
            menuIds = ids;
            escaped = !GetParam().subMenuOpen;
            return false;
        },
        [&] { CloseMenu(menu); });
    EXPECT_EQ(menu.Show(MenuPlace(), m_Desktop.get()), -1);
    EXPECT_TRUE(escaped);
    EXPECT_EQ(subMenuClosedAlone, GetParam().subMenuOpen);
    ASSERT_EQ(menuIds.size(), GetParam().subMenuOpen ? 2u : 1u);
    for (const xcb_window_t id : menuIds)
        EXPECT_TRUE(PumpUntil([&] { return !m_Client->IsViewable(id); }));
    ASSERT_FALSE(CMenuScript::ForThisThread().GetShownMenus().empty());
    EXPECT_EQ(CMenuScript::ForThisThread().GetShownMenus().back().m_ChosenPath, std::vector<int>{});
    m_Loop->RunForMs(0);
    EXPECT_EQ(std::count_if(m_Log.begin(), m_Log.end(),
                            [](const std::string& line) { return line.find(" key") != std::string::npos; }),
              0)
        << "an Escape went to a view";
    // The window works after: its view hears the next Escape, and a click.
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    Type(*m_Client, XKB_KEY_Escape);
    Click(*m_Client, 1);
    m_Client->Sync();
    const auto heard = [&](const char* what) {
        return std::any_of(m_Log.begin(), m_Log.end(),
                           [&](const std::string& line) { return line.rfind(std::string("A ") + what, 0) == 0; });
    };
    EXPECT_TRUE(PumpUntil([&] { return heard("keydown") && heard("keyup") && heard("down") && heard("up"); }));
    CMenuScript::ForThisThread().Clear();
}

const CMenuEscapeCase kMenuEscapeCases[] = {
    {"Menu", false},
    {"SubMenuBesideIt", true},
};

INSTANTIATE_TEST_SUITE_P(Shows, X11MenuEscapeTest, ::testing::ValuesIn(kMenuEscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pointer resting on a menu's item opens its sub-menu on the display (by the loop's manual
// clock); with the sub-menu shown, the menu's own items stay in reach: a click on one chooses it,
// and resting on one closes the sub-menu.
struct CSubMenuReachCase
{
    const char* name;
    bool restFirst;  // rest on the first item (closing the sub-menu) before the click
};

class X11SubMenuReachTest : public X11PopUpTest, public ::testing::WithParamInterface<CSubMenuReachCase>
{
public:
    // The menus the display shows.
    int ShownMenus()
    {
        int count = 0;
        for (CDesktopWindow* window : m_Desktop->GetWindows()) {
            const xcb_window_t id = m_Presenter->GetXWindow(*window);
            if (window->GetPopUpKind() == EPopUpKind::Menu && !window->IsClosed() && id != 0 &&
                m_Client->IsViewable(id))
                ++count;
        }
        return count;
    }
    // The pointer is over the menu's point as the desktop sees it.
    bool PointerAt(CDesktopWindow& menu, const C2DPoint& point)
    {
        return m_Desktop->GetPointerWindow() == &menu &&
               m_Desktop->GetPointerScreenLocation() == menu.ConvertToScreen(point);
    }
};

TEST_P(X11SubMenuReachTest, MenuItemsStayInReachWhileTheSubMenuShows)
{
    WaitUntilShown(*m_Window);
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    m_Loop->RunForMs(0);
    CDesktopMenu subMenu;
    subMenu.AddItem("Quiet");
    CDesktopMenu menu;
    FillMenu(menu);
    menu.AddSubMenuItem("Presets", &subMenu);
    const C2DPoint presets{30, kThirdItemY + 20};
    const C2DPoint first{30, 10};
    int stage = 0;
    bool subMenuOpened = false;
    bool subMenuClosedByRest = false;
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* shown = menu.GetDisplayWindow();
            if (shown == nullptr || (stage == 0 && !ShowsItsPixels(*shown)))
                return false;
            switch (stage) {
            case 0:
                m_Client->MovePointer(shown->ConvertToScreen(presets).x, shown->ConvertToScreen(presets).y);
                m_Client->Sync();
                stage = 1;
                return false;
            case 1:
                if (!PointerAt(*shown, presets))
                    return false;
                m_Clock.AdvanceMs(kSubMenuHoverDelayMs);
                stage = 2;
                return false;
            case 2:
                if (ShownMenus() < 2)
                    return false;
                subMenuOpened = true;
                if (!GetParam().restFirst) {
                    ClickAt(shown->ConvertToScreen({30, kThirdItemY}));
                    return true;
                }
                // Over the menu while the sub-menu holds the pointer.
                m_Client->MovePointer(shown->ConvertToScreen(first).x, shown->ConvertToScreen(first).y);
                m_Client->Sync();
                stage = 3;
                return false;
            case 3:
                if (!PointerAt(*shown, first))
                    return false;
                m_Clock.AdvanceMs(kSubMenuHoverDelayMs);
                stage = 4;
                return false;
            default:
                if (ShownMenus() != 1)
                    return false;
                subMenuClosedByRest = true;
                ClickAt(shown->ConvertToScreen({30, kThirdItemY}));
                return true;
            }
        },
        [&] { CloseMenu(menu); });
    EXPECT_EQ(menu.Show(MenuPlace(), m_Desktop.get()), 3);
    EXPECT_TRUE(subMenuOpened);
    EXPECT_EQ(subMenuClosedByRest, GetParam().restFirst);
    EXPECT_TRUE(PumpUntil([&] { return ShownMenus() == 0; }));
    CMenuScript::ForThisThread().Clear();
}

const CSubMenuReachCase kSubMenuReachCases[] = {
    {"ClickWhileTheSubMenuShows", false},
    {"RestOnAnotherItemThenClick", true},
};

INSTANTIATE_TEST_SUITE_P(Gestures, X11SubMenuReachTest, ::testing::ValuesIn(kSubMenuReachCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A menu answered by the script stays scripted on a real display too.
TEST_F(X11PopUpTest, ScriptedMenuShowsNoWindow)
{
    WaitUntilShown(*m_Window);
    CDesktopMenu menu;
    FillMenu(menu);
    CMenuScript::ForThisThread().QueueChoice(0);
    EXPECT_EQ(menu.Show(MenuPlace(), m_Desktop.get()), 0);
    EXPECT_EQ(m_Desktop->GetWindows().size(), 1u);
    CMenuScript::ForThisThread().Clear();
}

class CTextTooltip : public ITooltipOwner
{
public:
    bool GetTooltipText(CDesktopView&, int, const C2DPoint&, void*, std::string& text) override
    {
        ++m_Asked;
        text = "Gain: -3.5 dB";
        return true;
    }
    int m_Asked = 0;
};

TEST_F(X11PopUpTest, TooltipShowsAfterItsDelayAndGoesWhenThePointerLeaves)
{
    WaitUntilShown(*m_Window);
    CTextTooltip owner;
    CDesktopView* a = m_Window->GetContentView()->GetSubviews()[0];
    m_Desktop->AddTooltipRect(*a, a->GetBounds(), owner);
    m_Client->MovePointer(ScreenX(30), ScreenY(30));
    m_Client->Sync();
    ASSERT_TRUE(PumpUntil([&] { return m_Desktop->GetHoveredView() == a; }));
    m_Loop->RunForMs(0);

    // Not before its delay.
    m_Clock.AdvanceMs(kTooltipDelayMs - 1);
    m_Loop->RunForMs(0);
    EXPECT_EQ(m_Presenter->GetTooltipWindow(), nullptr);
    m_Clock.AdvanceMs(1);
    ASSERT_TRUE(PumpUntil([&] {
        CDesktopWindow* tip = m_Presenter->GetTooltipWindow();
        return tip != nullptr && ShowsItsPixels(*tip);
    }));
    CDesktopWindow& tip = *m_Presenter->GetTooltipWindow();
    EXPECT_EQ(owner.m_Asked, 1);
    EXPECT_TRUE(IsOverrideRedirect(*m_Client, m_Presenter->GetXWindow(tip)));
    // Below the pointer, on the screen.
    EXPECT_GT(tip.GetFrame().y, ScreenY(30));
    EXPECT_GT(tip.GetFrame().width, 40);
    SavePicture(tip, "x11-tooltip.png");
    const xcb_window_t tipId = m_Presenter->GetXWindow(tip);

    // The pointer leaves the window: the tooltip goes.
    m_Client->MovePointer(ScreenX(-30), ScreenY(-30));
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return m_Presenter->GetTooltipWindow() == nullptr && !m_Client->IsViewable(tipId); }));
    // And comes back over a view without one: none shows.
    m_Client->MovePointer(ScreenX(120), ScreenY(30));
    m_Client->Sync();
    PumpUntil([&] { return m_Desktop->GetHoveredView() == m_Window->GetContentView()->GetSubviews()[1]; });
    m_Clock.AdvanceMs(kTooltipDelayMs);
    m_Loop->RunForMs(0);
    EXPECT_EQ(m_Presenter->GetTooltipWindow(), nullptr);
    m_Desktop->RemoveAllTooltips(*a);
}

TEST_F(X11PopUpTest, PressHidesTheTooltip)
{
    WaitUntilShown(*m_Window);
    CTextTooltip owner;
    CDesktopView* a = m_Window->GetContentView()->GetSubviews()[0];
    m_Desktop->AddTooltipRect(*a, a->GetBounds(), owner);
    m_Client->MovePointer(ScreenX(30), ScreenY(30));
    m_Client->Sync();
    ASSERT_TRUE(PumpUntil([&] { return m_Desktop->GetHoveredView() == a; }));
    m_Loop->RunForMs(0);
    m_Clock.AdvanceMs(kTooltipDelayMs);
    ASSERT_TRUE(PumpUntil([&] { return m_Presenter->GetTooltipWindow() != nullptr; }));
    Click(*m_Client, 1);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return m_Presenter->GetTooltipWindow() == nullptr; }));
    m_Desktop->RemoveAllTooltips(*a);
}

// A display that goes away while a menu tracks or an alert runs: the show ends as dismissed, once,
// and the desktop goes on headless.
struct CLostDisplayCase
{
    const char* name;
    std::function<void(CDesktop&)> show;  // returns once the show ended
};

class X11LostDisplayDuringShowTest : public ::testing::TestWithParam<CLostDisplayCase>
{
};

TEST_P(X11LostDisplayDuringShowTest, EndsTheShow)
{
    CXvfbProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    CDesktopFixture fixture;
    Zephal::CoreUtilities::CMemMessageLog log;
    std::unique_ptr<CX11Presenter> presenter =
        CX11Presenter::Open(*fixture.m_Desktop, server.GetDisplay(), error, &log);
    ASSERT_NE(presenter, nullptr) << error;
    CXClient client(server.GetDisplay());
    // Once the show put a second window on the display, the server goes.
    CStepper stepper(
        *fixture.m_Loop,
        [&] {
            for (CDesktopWindow* window : fixture.m_Desktop->GetWindows()) {
                const std::uint32_t id = window != fixture.m_Window ? presenter->GetXWindow(*window) : 0;
                if (id != 0 && client.IsViewable(id)) {
                    server.Kill();
                    return true;
                }
            }
            return false;
        },
        [&] {
            for (CDesktopWindow* window : fixture.m_Desktop->GetWindows()) {
                if (window != fixture.m_Window)
                    window->Close();
            }
        });
    GetParam().show(*fixture.m_Desktop);
    EXPECT_TRUE(stepper.IsDone());
    EXPECT_FALSE(presenter->IsAttached());
    EXPECT_EQ(log.GetAllMessagesCount(), 1);
    EXPECT_EQ(fixture.m_Desktop->GetPresenter(), nullptr);
    fixture.m_Loop->RunUntil([&] { return fixture.m_Loop->GetPendingCallCount() == 0; }, ERunLoopMode::Default, 1000);
    CMenuScript::ForThisThread().Clear();
    CAlertJournal::ForThisThread().Clear();
}

const CLostDisplayCase kLostDisplayCases[] = {
    {"Menu",
     [](CDesktop& desktop) {
         CDesktopMenu menu;
         menu.AddItem("Global Settings...");
         EXPECT_EQ(menu.Show({400, 300}, &desktop), -1);
     }},
    {"Alert", [](CDesktop&) { ShowErrorMessageBox(nullptr, "text", "title"); }},
};

INSTANTIATE_TEST_SUITE_P(Shows, X11LostDisplayDuringShowTest, ::testing::ValuesIn(kLostDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
