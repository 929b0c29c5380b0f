// A menu shown on the display owns the keyboard, typed through XTest: the keys move its highlight
// (which the display shows), open its sub-menu beside it and choose, and none reaches the window
// behind it, whose view has the keyboard. At the screen's right edge and bottom the sub-menu opens
// left of its menu and moved up, as the server's places of both show. These cases also run under
// a reparenting window manager.
#include "Desktop/Controls/DesktopMenu.h"
#include "X11Fixture.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

// The highlight's colour on the display.
constexpr std::uint32_t kHighlight = 0x3373D9;
// The menu's item that opens the sub-menu, and the top of its row.
constexpr int kPresetsItem = 4;
constexpr int kPresetsTop = 1 + 3 * 20 + 9;

// The fixture's window holding the display's keyboard, view A its first responder. The menu: "Copy
// Settings", "Paste Settings" (disabled), a separator, "Global Settings..." and "Presets", which
// opens "Quiet" and "Loud". Rows are 20 pixels high from y = 1, the separator 9.
class X11MenuKeysTest : public X11PresenterTest
{
protected:
    void SetUp() override
    {
        X11PresenterTest::SetUp();
        if (HasFatalFailure())
            return;
        CMenuScript::ForThisThread().Clear();
        m_SubMenu.AddItem("Quiet");
        m_SubMenu.AddItem("Loud");
        m_Menu.AddItem("Copy Settings");
        m_Menu.AddItem("Paste Settings", false);
        m_Menu.AddSeparator();
        m_Menu.AddItem("Global Settings...");
        m_Menu.AddSubMenuItem(nullptr, &m_SubMenu);
        ShowWithKeyboard();
        m_Client->MovePointer(ScreenX(20), ScreenY(20));
        m_Client->Sync();
        PumpUntil([&] { return m_Desktop->GetPointerWindow() == m_Window; });
        m_Log.clear();
    }

    void TearDown() override
    {
        CMenuScript::ForThisThread().Clear();
        X11PresenterTest::TearDown();
    }

    // The menus the display shows with their pixels, the sub-menu last.
    std::vector<CDesktopWindow*> ShownMenus()
    {
        std::vector<CDesktopWindow*> menus;
        for (CDesktopWindow* window : m_Desktop->GetWindowsInStackingOrder()) {
            if (window->GetPopUpKind() == EPopUpKind::Menu && !window->IsClosed() && ShowsItsPixels(*window))
                menus.push_back(window);
        }
        return menus;
    }

    // The menu's frame as the server has it.
    C2DRectangle ServerFrame(CDesktopWindow& window)
    {
        int x = -1, y = -1, width = 0, height = 0;
        const xcb_window_t id = m_Presenter->GetXWindow(window);
        EXPECT_TRUE(m_Client->GetScreenPlace(id, x, y));
        int ignoredX = 0, ignoredY = 0;
        EXPECT_TRUE(m_Client->GetGeometry(id, ignoredX, ignoredY, width, height));
        return {x, y, width, height};
    }

    // Whether the display shows the row starting at top highlighted.
    bool ShowsHighlight(CDesktopWindow& menu, int top)
    {
        const C2DRectangle frame = menu.GetFrame();
        const std::vector<std::uint32_t> pixels =
            m_Client->GetImage(m_Presenter->GetXWindow(menu), frame.width, frame.height);
        const std::size_t at = std::size_t(top + 2) * std::size_t(frame.width) + 4;
        return at < pixels.size() && pixels[at] == kHighlight;
    }

    // The screen's pixels that both rectangles cover, as a PNG.
    void SaveScreenPart(const C2DRectangle& a, const C2DRectangle& b, const char* name)
    {
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
        const int screenWidth = m_Presenter->GetScreenWidth();
        const std::vector<std::uint32_t> screen =
            m_Client->GetImage(m_Client->Root(), screenWidth, m_Presenter->GetScreenHeight());
        std::vector<std::uint32_t> part;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                part.push_back(screen.at(std::size_t(y) * std::size_t(screenWidth) + std::size_t(x)));
        }
        WritePixels(part, right - left, bottom - top, name);
    }

    int KeysHeardByA() const
    {
        return static_cast<int>(std::count_if(m_Log.begin(), m_Log.end(),
                                              [](const std::string& line) { return line.rfind("A key", 0) == 0; }));
    }

    void CloseMenus()
    {
        for (CDesktopWindow* window : m_Desktop->GetWindows()) {
            if (window->GetPopUpKind() == EPopUpKind::Menu)
                window->Close();
        }
    }

    CDesktopMenu m_SubMenu{"Presets"};
    CDesktopMenu m_Menu;
};

struct CTypedCase
{
    const char* name;
    std::vector<std::uint32_t> keysyms;
    std::vector<int> chosen;  // the path to the item chosen, empty for none
};

class X11MenuTypedTest : public X11MenuKeysTest, public ::testing::WithParamInterface<CTypedCase>
{
};

TEST_P(X11MenuTypedTest, KeysAnswerTheMenuAndReachNothingBehindIt)
{
    // Once typed, the menu is given the time to go (then closed, when the keys left it open).
    bool typed = false;
    CStepper stepper(
        *m_Loop,
        [&] {
            if (typed)
                return m_Menu.GetDisplayWindow() == nullptr;
            if (ShownMenus().empty())
                return false;
            for (const std::uint32_t keysym : GetParam().keysyms)
                Type(*m_Client, keysym);
            m_Client->Sync();
            typed = true;
            return false;
        },
        [&] { CloseMenus(); });
    const int returned = m_Menu.Show({ScreenX(210), ScreenY(0)}, m_Desktop.get());
    EXPECT_TRUE(typed);
    const std::vector<int>& chosen = GetParam().chosen;
    EXPECT_EQ(CMenuScript::ForThisThread().GetShownMenus().back().m_ChosenPath, chosen);
    EXPECT_EQ(returned, chosen.size() == 1 ? chosen[0] : -1);
    EXPECT_TRUE(PumpUntil([&] { return ShownMenus().empty(); }));
    m_Loop->RunForMs(50);
    EXPECT_EQ(KeysHeardByA(), 0);
    // The window has the keys again.
    Type(*m_Client, XKB_KEY_a);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return KeysHeardByA() == 2; })) << KeysHeardByA();
}

const CTypedCase kTypedCases[] = {
    {"DownDownReturn", {XKB_KEY_Down, XKB_KEY_Down, XKB_KEY_Return}, {3}},
    {"UpUpSpace", {XKB_KEY_Up, XKB_KEY_Up, XKB_KEY_space}, {3}},
    {"LetterReturn", {XKB_KEY_c, XKB_KEY_Return}, {0}},
    {"RightDownReturnInTheSubMenu", {XKB_KEY_Up, XKB_KEY_Right, XKB_KEY_Down, XKB_KEY_Return}, {kPresetsItem, 1}},
    {"EscapeInTheSubMenuThenReturn", {XKB_KEY_Up, XKB_KEY_Right, XKB_KEY_Escape, XKB_KEY_Up, XKB_KEY_Return}, {3}},
    {"UpUpEscape", {XKB_KEY_Up, XKB_KEY_Up, XKB_KEY_Escape}, {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, X11MenuTypedTest, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The item the keys highlight shows so on the display, and moves with them.
TEST_F(X11MenuKeysTest, TheDisplayShowsTheHighlightedItem)
{
    int stage = 0;
    bool first = false, moved = false;
    CStepper stepper(
        *m_Loop,
        [&] {
            const std::vector<CDesktopWindow*> menus = ShownMenus();
            if (menus.empty())
                return false;
            CDesktopWindow& menu = *menus.front();
            if (stage == 0) {
                Type(*m_Client, XKB_KEY_Down);
                m_Client->Sync();
                stage = 1;
            } else if (stage == 1 && ShowsHighlight(menu, 1)) {
                first = true;
                Type(*m_Client, XKB_KEY_Down);
                m_Client->Sync();
                stage = 2;
            } else if (stage == 2 && ShowsHighlight(menu, 1 + 2 * 20 + 9) && !ShowsHighlight(menu, 1)) {
                moved = true;
                SavePicture(menu, "x11-menu-highlighted.png");
                CloseMenus();
                return true;
            }
            return false;
        },
        [&] { CloseMenus(); });
    EXPECT_EQ(m_Menu.Show({ScreenX(210), ScreenY(0)}, m_Desktop.get()), -1);
    EXPECT_TRUE(first) << "Down highlighted nothing on the display";
    EXPECT_TRUE(moved) << "the second Down did not move the highlight past the disabled item";
}

// Where the sub-menu opens when its menu stands at the right edge (and at the bottom).
struct CEdgeCase
{
    const char* name;
    int fromRight;   // the point asked for, this far left of the screen's right edge
    int fromBottom;  // and this far above its bottom (0: at y = 200)
};

class X11SubMenuEdgeTest : public X11MenuKeysTest, public ::testing::WithParamInterface<CEdgeCase>
{
};

TEST_P(X11SubMenuEdgeTest, OpensLeftOfItsMenuWholeOnTheScreen)
{
    const int screenWidth = m_Presenter->GetScreenWidth();
    const int screenHeight = m_Presenter->GetScreenHeight();
    const C2DPoint point{screenWidth - GetParam().fromRight,
                         GetParam().fromBottom == 0 ? 200 : screenHeight - GetParam().fromBottom};
    C2DRectangle menu, subMenu;
    int stage = 0;
    CStepper stepper(
        *m_Loop,
        [&] {
            const std::vector<CDesktopWindow*> menus = ShownMenus();
            if (stage == 0 && menus.size() == 1) {
                Type(*m_Client, XKB_KEY_Up);
                Type(*m_Client, XKB_KEY_Right);
                m_Client->Sync();
                stage = 1;
            } else if (stage == 1 && menus.size() == 2 && ShowsHighlight(*menus[1], 1)) {
                menu = ServerFrame(*menus[0]);
                subMenu = ServerFrame(*menus[1]);
                SaveScreenPart(menu, subMenu, (std::string("x11-sub-menu-") + GetParam().name + ".png").c_str());
                // Left closes it; Right opens it again, and Return chooses its first item.
                Type(*m_Client, XKB_KEY_Left);
                m_Client->Sync();
                stage = 2;
            } else if (stage == 2 && menus.size() == 1) {
                Type(*m_Client, XKB_KEY_Right);
                Type(*m_Client, XKB_KEY_Return);
                m_Client->Sync();
                stage = 3;
            } else if (stage == 3) {
                return m_Menu.GetDisplayWindow() == nullptr;
            }
            return false;
        },
        [&] { CloseMenus(); });
    EXPECT_EQ(m_Menu.Show(point, m_Desktop.get()), -1);
    EXPECT_EQ(CMenuScript::ForThisThread().GetShownMenus().back().m_ChosenPath, (std::vector<int>{kPresetsItem, 0}));
    ASSERT_GT(subMenu.width, 0) << "no sub-menu showed";
    // The menu keeps to the screen; its sub-menu lies left of it, level with its item or moved up
    // just enough, whole on the screen.
    EXPECT_EQ(menu.x + menu.width, screenWidth);
    EXPECT_EQ(subMenu.x + subMenu.width, menu.x);
    EXPECT_GE(subMenu.x, 0);
    EXPECT_LE(subMenu.y + subMenu.height, screenHeight);
    if (GetParam().fromBottom == 0)
        EXPECT_EQ(subMenu.y, menu.y + kPresetsTop - 1);
    else
        EXPECT_EQ(subMenu.y, screenHeight - subMenu.height);
    EXPECT_TRUE(PumpUntil([&] { return ShownMenus().empty(); }));
    EXPECT_EQ(KeysHeardByA(), 0);
}

const CEdgeCase kEdgeCases[] = {
    {"RightEdge", 5, 0},
    {"BottomRightCorner", 5, 5},
};

INSTANTIATE_TEST_SUITE_P(Edges, X11SubMenuEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
