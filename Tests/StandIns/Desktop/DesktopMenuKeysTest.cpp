// A menu shown on a headless desktop owns the keyboard while it shows: the scripted keys move its
// highlight, open and close its sub-menu and choose, and none reaches the window behind it, whose
// view has the keyboard. A sub-menu opens beside its menu, wherever the menu stands on the screen.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Views/DesktopGeometry.h"
#include "support/ViewRecorder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

class CChoiceLog : public IMenuTarget
{
public:
    void OnMenuItemChosen(CDesktopMenu& menu, int index) override { m_Chosen.push_back(menu.GetItem(index)->m_Title); }
    std::vector<std::string> m_Chosen;
};

// A key as the scripted user presses it: its key and the character it types.
struct CKeyPress
{
    EKey key;
    char32_t character = 0;
};

const CKeyPress kUp{EKey::Up};
const CKeyPress kDown{EKey::Down};
const CKeyPress kLeft{EKey::Left};
const CKeyPress kRight{EKey::Right};
const CKeyPress kReturn{EKey::Return, U'\r'};
const CKeyPress kSpace{EKey::Space, U' '};
const CKeyPress kEscape{EKey::Escape, 0x1B};

CKeyPress Letter(char32_t character)
{
    return {EKey::Character, character};
}

constexpr int kPresetsItem = 4;

// The window's view A has the keyboard. The menu: "Stereo", a separator, "Mono", "Mid-Side"
// (disabled), "Factory Presets" (a sub-menu of "Quiet", "Loud" and "Locked", disabled), "Side".
class DesktopMenuKeysTest : public ::testing::Test, public CDesktopFixture
{
protected:
    DesktopMenuKeysTest()
    {
        CMenuScript::ForThisThread().Clear();
        AddView("A", {10, 10, 50, 50});
        Owner("A").m_LogsDraws = false;
        Owner("A").m_AcceptsFirstResponder = true;
        m_Window->MakeKey();
        m_Window->MakeFirstResponder(m_Window->GetContentView()->GetSubviews()[0]);
        for (const char* title : {"Quiet", "Loud", "Locked"})
            m_Presets.AddItem(title);
        m_Presets.SetItemEnabled(2, false);
        m_Menu.AddItem("Stereo");
        m_Menu.AddSeparator();
        m_Menu.AddItem("Mono");
        m_Menu.AddItem("Mid-Side", false);
        m_Menu.AddSubMenuItem(nullptr, &m_Presets);
        m_Menu.AddItem("Side");
        m_Menu.SetTarget(&m_Choices);
        m_Presets.SetTarget(&m_Choices);
        Pump();
        m_Log.clear();
    }
    ~DesktopMenuKeysTest() override { CMenuScript::ForThisThread().Clear(); }

    void Press(const CKeyPress& press)
    {
        m_Desktop->PostKeyDown(press.key, press.character);
        m_Desktop->PostKeyUp(press.key, press.character);
    }
    void PressAll(const std::vector<CKeyPress>& presses)
    {
        for (const CKeyPress& press : presses)
            Press(press);
    }

    // What the window's view heard of the keyboard.
    std::vector<std::string> KeysHeardByA() const
    {
        std::vector<std::string> heard;
        for (const std::string& line : m_Log) {
            if (line.rfind("A key", 0) == 0 || line.rfind("A modifiers", 0) == 0)
                heard.push_back(line);
        }
        return heard;
    }

    const CShownMenu& LastShown() const { return CMenuScript::ForThisThread().GetShownMenus().back(); }

    // The menus shown now, the sub-menu last.
    std::vector<CDesktopWindow*> MenuWindows() const
    {
        std::vector<CDesktopWindow*> menus;
        for (CDesktopWindow* window : m_Desktop->GetWindowsInStackingOrder()) {
            if (window->GetPopUpKind() == EPopUpKind::Menu && !window->IsClosed())
                menus.push_back(window);
        }
        return menus;
    }

    CChoiceLog m_Choices;
    CDesktopMenu m_Presets{"Factory Presets"};
    CDesktopMenu m_Menu{"Plug-in"};
};

struct CKeysCase
{
    const char* name;
    std::vector<CKeyPress> keys;
    // The path to the item chosen (empty: none).
    std::vector<int> chosen;
};

class DesktopMenuKeysCaseTest : public DesktopMenuKeysTest, public ::testing::WithParamInterface<CKeysCase>
{
};

TEST_P(DesktopMenuKeysCaseTest, KeysAnswerTheMenuAndReachNothingBehindIt)
{
    PressAll(GetParam().keys);
    const int returned = m_Menu.Show({300, 200}, m_Desktop.get());
    const std::vector<int>& chosen = GetParam().chosen;
    EXPECT_EQ(LastShown().m_ChosenPath, chosen);
    EXPECT_EQ(returned, chosen.size() == 1 ? chosen[0] : -1);
    EXPECT_EQ(m_Choices.m_Chosen.size(), chosen.empty() ? 0u : 1u);
    EXPECT_EQ(KeysHeardByA(), std::vector<std::string>{});
    EXPECT_EQ(MenuWindows(), std::vector<CDesktopWindow*>{});
    EXPECT_EQ(m_Menu.GetDisplayWindow(), nullptr);
}

const CKeysCase kKeysCases[] = {
    {"DownHighlightsTheFirstItem", {kDown, kReturn}, {0}},
    {"DownSkipsSeparatorsAndDisabledItems", {kDown, kDown, kReturn}, {2}},
    {"DownStopsOnAnItemWithASubMenuToo", {kDown, kDown, kDown, kDown, kReturn}, {5}},
    {"UpFromNothingHighlightsTheLastItem", {kUp, kReturn}, {5}},
    {"UpGoesRoundPastTheTop", {kDown, kUp, kReturn}, {5}},
    {"DownGoesRoundPastTheBottom", {kUp, kDown, kReturn}, {0}},
    {"SpaceChooses", {kDown, kSpace}, {0}},
    {"RightOpensTheSubMenuAtItsFirstItem", {kUp, kUp, kRight, kReturn}, {kPresetsItem, 0}},
    {"ReturnOnTheItemOpensItsSubMenu", {kUp, kUp, kReturn, kDown, kReturn}, {kPresetsItem, 1}},
    {"TheSubMenuSkipsItsDisabledItems", {kUp, kUp, kRight, kUp, kReturn}, {kPresetsItem, 1}},
    {"LeftClosesTheSubMenuAndTheMenuGoesOn", {kUp, kUp, kRight, kDown, kLeft, kUp, kReturn}, {2}},
    {"EscapeClosesOnlyTheSubMenu", {kUp, kUp, kRight, kEscape, kDown, kReturn}, {5}},
    {"EscapeDismisses", {kDown, kEscape}, {}},
    {"EscapeTwiceDismissesFromTheSubMenu", {kUp, kUp, kRight, kEscape, kEscape}, {}},
    {"ALetterJumpsToItsItem", {Letter(U'm'), kReturn}, {2}},
    {"TheLetterAgainGoesOnInEitherCase", {Letter(U's'), Letter(U'S'), kReturn}, {5}},
    {"ALetterSkipsDisabledItems", {Letter(U'm'), Letter(U'm'), kReturn}, {2}},
    {"ALetterNoItemStartsWithChangesNothing", {kDown, Letter(U'x'), kReturn}, {0}},
    {"LeftAndRightOnAPlainItemDoNothing", {kDown, kLeft, kRight, kReturn}, {0}},
    {"OtherKeysAreTakenAndDoNothing", {kDown, {EKey::Tab, U'\t'}, {EKey::Home}, {EKey::F1}, kReturn}, {0}},
    {"ReturnWithNothingHighlightedChoosesNothing", {kReturn}, {}},
    {"NoKeysDismiss", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, DesktopMenuKeysCaseTest, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The issue's own gesture: Up, Up, Escape, Escape. The first Escape dismisses the menu at once, so
// the second, typed in the same pass, is the window's again; the Ups never reach it.
TEST_F(DesktopMenuKeysTest, KeysAfterTheMenuWentReachTheWindowAgain)
{
    PressAll({kUp, kUp, kEscape, kEscape});
    EXPECT_EQ(m_Menu.Show({300, 200}, m_Desktop.get()), -1);
    Pump();
    const std::vector<std::string> heard = KeysHeardByA();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].rfind("A keydown k5 ", 0), 0u) << heard[0];
    EXPECT_EQ(heard[1].rfind("A keyup k5 ", 0), 0u) << heard[1];

    m_Log.clear();
    PressAll({kDown, kReturn, Letter(U'a')});
    EXPECT_EQ(m_Menu.Show({300, 200}, m_Desktop.get()), 0);
    Pump();
    EXPECT_EQ(KeysHeardByA().size(), 2u) << "only the typed letter, after the choice";
}

// A key held as the menu opens is let go in the window that took its press; a key pressed for the
// menu is let go there, also when the menu went meanwhile; modifier changes go to the menu.
TEST_F(DesktopMenuKeysTest, AKeyIsReleasedWhereItWasPressed)
{
    m_Desktop->PostKeyDown(EKey::Up);
    Pump();
    ASSERT_EQ(KeysHeardByA().size(), 1u);
    m_Log.clear();
    m_Desktop->PostKeyUp(EKey::Up);
    m_Desktop->PostModifiers(kShiftModifier);
    m_Desktop->PostKeyDown(EKey::Escape, 0x1B);
    EXPECT_EQ(m_Menu.Show({300, 200}, m_Desktop.get()), -1);
    // The release of the Escape that dismissed the menu goes nowhere.
    m_Desktop->PostKeyUp(EKey::Escape, 0x1B);
    Pump();
    const std::vector<std::string> heard = KeysHeardByA();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rfind("A keyup k13 ", 0), 0u) << heard[0];
}

// A pop-up list's menu is a menu too: it opens with the selected item highlighted, and the keys
// move on from there.
TEST_F(DesktopMenuKeysTest, APopUpListsMenuTakesTheKeysFromItsSelectedItem)
{
    CDesktopPopUpList list({100, 20, 80, 25});
    m_Window->GetContentView()->AddSubview(&list.GetView());
    for (const char* item : {"Stereo", "Mono", "Mid-Side"})
        list.AddItem(item);
    list.SelectItem(1);
    m_Desktop->PostClick(list);
    PressAll({kDown, kReturn});
    Pump();
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_EQ(KeysHeardByA(), std::vector<std::string>{});
    list.GetView().RemoveFromSuperview();
}

// Where the sub-menu opens, on a screen of 1000 by 700 (or one too narrow for both menus side by
// side), with the menu shown at a point.
struct CSubMenuPlaceCase
{
    const char* name;
    C2DSize screen;
    C2DPoint point;
    enum ESide
    {
        Right,
        Left,
        Neither,
    } side;
    bool movedUp;
};

class DesktopSubMenuPlaceTest : public DesktopMenuKeysTest, public ::testing::WithParamInterface<CSubMenuPlaceCase>
{
};

TEST_P(DesktopSubMenuPlaceTest, OpensBesideItsMenuWholeOnTheScreen)
{
    const CSubMenuPlaceCase& c = GetParam();
    m_Desktop->SetScreenSize(c.screen);
    C2DRectangle menu, subMenu;
    PressAll({kUp, kUp, kRight});
    m_Loop->PerformCall(new CDelegateCommandForTest([&] {
        const std::vector<CDesktopWindow*> menus = MenuWindows();
        if (menus.size() == 2) {
            menu = menus[0]->GetFrame();
            subMenu = menus[1]->GetFrame();
        }
    }));
    PressAll({kEscape, kEscape});
    EXPECT_EQ(m_Menu.Show(c.point, m_Desktop.get()), -1);
    ASSERT_GT(subMenu.width, 0) << "no sub-menu showed";
    // The item that opens it: the fifth row, below three items and a separator.
    const C2DRectangle row{menu.x, menu.y + 1 + 3 * 20 + 9, menu.width, 20};
    EXPECT_GE(subMenu.x, 0);
    EXPECT_GE(subMenu.y, 0);
    EXPECT_LE(subMenu.x + subMenu.width, c.screen.width);
    EXPECT_LE(subMenu.y + subMenu.height, c.screen.height);
    EXPECT_TRUE(IsEmpty(subMenu.Intersection(row))) << "covers the item that opened it";
    switch (c.side) {
    case CSubMenuPlaceCase::Right:
        EXPECT_EQ(subMenu.x, menu.x + menu.width);
        break;
    case CSubMenuPlaceCase::Left:
        EXPECT_EQ(subMenu.x + subMenu.width, menu.x);
        break;
    case CSubMenuPlaceCase::Neither:
        break;
    }
    if (c.side != CSubMenuPlaceCase::Neither) {
        EXPECT_TRUE(IsEmpty(subMenu.Intersection(menu))) << "covers its menu";
        // Its first item level with the item, or moved up just enough to fit.
        EXPECT_EQ(subMenu.y, c.movedUp ? c.screen.height - subMenu.height : row.y - 1);
    }
}

const CSubMenuPlaceCase kSubMenuPlaces[] = {
    {"Roomy", {1000, 700}, {300, 200}, CSubMenuPlaceCase::Right, false},
    {"NearTheRightEdge", {1000, 700}, {790, 200}, CSubMenuPlaceCase::Left, false},
    {"AtTheRightEdge", {1000, 700}, {990, 200}, CSubMenuPlaceCase::Left, false},
    {"AtTheBottom", {1000, 700}, {300, 690}, CSubMenuPlaceCase::Right, true},
    {"AtTheBottomRightCorner", {1000, 700}, {995, 695}, CSubMenuPlaceCase::Left, true},
    {"TooNarrowForBoth", {200, 700}, {0, 200}, CSubMenuPlaceCase::Neither, false},
    {"TooNarrowForBothAtTheBottom", {200, 400}, {0, 390}, CSubMenuPlaceCase::Neither, false},
};

INSTANTIATE_TEST_SUITE_P(Places, DesktopSubMenuPlaceTest, ::testing::ValuesIn(kSubMenuPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
