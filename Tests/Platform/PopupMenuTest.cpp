#include "Platform/PopupMenu.h"

#include "DataModel/Action.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Platform/Menu.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CAction;
using Desktop::CMenuScript;
using PlatformTest::CPlatformDesktop;

// A command that appends its name to a log when it runs.
class CLoggedCommand : public Core::ICommand
{
public:
    CLoggedCommand(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    void Execute() override { m_Log.push_back(m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// An action named after its command, which logs; it reports its own deletion.
class CLoggedAction : public CAction
{
public:
    CLoggedAction(const char* name, std::vector<std::string>& log, bool* deleted = nullptr)
        : CAction(new CLoggedCommand(name, log), true), m_Deleted(deleted)
    {
        GetActionInfo().SetName(name);
    }
    ~CLoggedAction() override
    {
        if (m_Deleted != nullptr)
            *m_Deleted = true;
    }

private:
    bool* m_Deleted;
};

class PopupMenuTest : public ::testing::Test
{
protected:
    PopupMenuTest()
    {
        Script().Clear();
        for (const char* name : {"Load", "Save", "Reset", "About"})
            m_Actions.push_back(std::make_unique<CLoggedAction>(name, m_Log));
        for (auto& action : m_Actions)
            m_Menu.AddItem(action.get(), 0);
    }
    ~PopupMenuTest() override { Script().Clear(); }

    static CMenuScript& Script() { return CMenuScript::ForThisThread(); }
    const Desktop::CDesktopMenuItem& Item(int index) { return *m_Menu.GetNativeMenu()->GetItem(index); }

    CPlatformDesktop m_Desktop;
    std::vector<std::string> m_Log;
    std::vector<std::unique_ptr<CLoggedAction>> m_Actions;
    CPopupMenu m_Menu;
};

// What the user answers, what Show returns and which action ran.
struct CChoiceCase
{
    const char* name;
    int answer;
    int returned;
    std::vector<std::string> ran;
};

class PopupMenuChoiceTest : public PopupMenuTest, public ::testing::WithParamInterface<CChoiceCase>
{
};

TEST_P(PopupMenuChoiceTest, ReturnsTheChoiceAfterItsActionRan)
{
    const CChoiceCase& c = GetParam();
    m_Actions[3]->SetEnabled(false);
    Script().QueueChoice(c.answer);
    EXPECT_EQ(m_Menu.Show(nullptr, {640, 300}), c.returned);
    EXPECT_EQ(m_Log, c.ran);
    ASSERT_EQ(Script().GetShownMenus().size(), 1u);
    const Desktop::CShownMenu& shown = Script().GetShownMenus()[0];
    EXPECT_EQ(shown.m_ScreenPoint, Core::C2DPoint(640, 300));
    ASSERT_EQ(shown.m_Items.size(), 4u);
    EXPECT_EQ(shown.m_Items[2].m_Title, "Reset");
    EXPECT_FALSE(shown.m_Items[3].m_Enabled);
}

const CChoiceCase kChoices[] = {
    {"First", 0, 0, {"Load"}},   {"Third", 2, 2, {"Reset"}}, {"Dismissed", -1, -1, {}},
    {"DisabledItem", 3, -1, {}}, {"PastTheEnd", 4, -1, {}},
};

INSTANTIATE_TEST_SUITE_P(Choices, PopupMenuChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// The chosen action has run by the time Show returns: an action may rely on the index not yet.
TEST_F(PopupMenuTest, TheActionRunsBeforeShowReturns)
{
    Script().QueueChoice(2);
    const int chosen = m_Menu.Show(nullptr, {0, 0});
    ASSERT_EQ(chosen, 2);
    EXPECT_EQ(m_Log, std::vector<std::string>{"Reset"});
    EXPECT_EQ(m_Menu.GetItemAction(2), static_cast<Core::ICommand*>(m_Actions[2].get()));
    EXPECT_EQ(m_Menu.GetItemAction(4), nullptr);
    EXPECT_EQ(m_Menu.GetItemAction(-1), nullptr);
}

// Items follow their actions for as long as the menu lives, also while it is shown.
TEST_F(PopupMenuTest, AnActionDisabledWhileTheMenuLivesGreysItsItem)
{
    m_Actions[1]->SetEnabled(false);
    EXPECT_FALSE(Item(1).m_Enabled);
    m_Actions[1]->SetEnabled(true);
    EXPECT_TRUE(Item(1).m_Enabled);

    int passes = 0;
    Script().SetChooser([&](const Desktop::CDesktopMenu& menu) {
        if (++passes == 1) {
            m_Actions[2]->SetEnabled(false);
            return CMenuScript::kNotYet;
        }
        EXPECT_FALSE(menu.GetItem(2)->m_Enabled);
        return 2;
    });
    // Keeps the tracking loop busy for a second pass.
    m_Desktop.loop->PerformCall(new CLoggedCommand("pass", m_Log));
    EXPECT_EQ(m_Menu.Show(nullptr, {10, 10}), -1);
    EXPECT_EQ(m_Log, std::vector<std::string>{"pass"});
}

TEST_F(PopupMenuTest, ChecksAndTitles)
{
    m_Menu.SetItemChecked(1, true);
    m_Menu.SetItemChecked(9, true);
    m_Menu.SetItemChecked(-1, true);
    EXPECT_TRUE(Item(1).m_Checked);
    EXPECT_FALSE(Item(0).m_Checked);
    m_Menu.SetItemChecked(1, false);
    EXPECT_FALSE(Item(1).m_Checked);
    EXPECT_EQ(Item(3).m_Title, "About");
    EXPECT_STREQ(m_Menu.GetTitle(), "");
    m_Menu.AddItem(nullptr, 1);
    EXPECT_EQ(m_Menu.GetNativeMenu()->GetItemCount(), 4);
}

// Owned actions go with the menu, the others stay and no longer reach it.
TEST(PopupMenuOwnership, OwnedActionsAreDeletedWithTheMenu)
{
    CPlatformDesktop desktop;
    std::vector<std::string> log;
    bool ownedDeleted = false, keptDeleted = false;
    auto* owned = new CLoggedAction("Owned", log, &ownedDeleted);
    CLoggedAction kept("Kept", log, &keptDeleted);
    {
        CPopupMenu menu;
        menu.AddItem(owned, 1);
        menu.AddItem(&kept, 0);
        EXPECT_TRUE(dynamic_cast<Core::CEventProvider&>(kept.GetEnableChangedEventProvider()).HasListeners());
    }
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(keptDeleted);
    kept.SetEnabled(false);
    EXPECT_FALSE(dynamic_cast<Core::CEventProvider&>(kept.GetEnableChangedEventProvider()).HasListeners());
}

// Released items run nothing and are not released twice by the destructor.
TEST_F(PopupMenuTest, ReleasedItemsRunNothing)
{
    bool deleted = false;
    m_Menu.AddItem(new CLoggedAction("Owned", m_Log, &deleted), 1);
    m_Menu.ReleaseItems(true);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(m_Menu.GetItemAction(0), nullptr);
    m_Actions[0]->SetEnabled(false);
    EXPECT_TRUE(Item(0).m_Enabled);
    Script().QueueChoice(0);
    EXPECT_EQ(m_Menu.Show(nullptr, {0, 0}), 0);
    EXPECT_TRUE(m_Log.empty());
}

// The menu shows on its widget's desktop, at the screen point given.
TEST_F(PopupMenuTest, ShowsOnTheDesktopOfTheWidgetsWindow)
{
    PlatformTest::CCallLog calls;
    PlatformTest::CLoggingNativeWidget widget(calls);
    ASSERT_TRUE(widget.CreateNativeViewIn(m_Desktop.ContentView()));
    // The tracking passes are those of the window's run loop: the call posted there runs first.
    m_Desktop.loop->PerformCall(new CLoggedCommand("pass", m_Log));
    Script().SetChooser([&](const Desktop::CDesktopMenu&) { return m_Log.empty() ? CMenuScript::kNotYet : 1; });
    EXPECT_EQ(m_Menu.Show(&widget, {120, 40}), 1);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"pass", "Save"}));
    EXPECT_EQ(Script().GetShownMenus().back().m_ScreenPoint, Core::C2DPoint(120, 40));
}

// Answered by the user's keys while a focused widget lies behind it: the widget hears none of them;
// the item chosen runs its action before Show returns its index, and an item of a sub-menu runs the
// sub-menu's own action, by its index there.
TEST_F(PopupMenuTest, KeysChooseAndTheFocusedWidgetHearsNone)
{
    PlatformTest::CCallLog calls;
    PlatformTest::CLoggingNativeWidget widget(calls);
    widget.SetPosition({10, 10});
    widget.SetSize({100, 50});
    widget.targets.logPositions = false;
    ASSERT_TRUE(widget.CreateNativeViewIn(m_Desktop.ContentView()));
    // A click gives the widget the keyboard.
    m_Desktop.desktop->PostMouseDown(*m_Desktop.window, {20, 20});
    m_Desktop.desktop->PostMouseUp(*m_Desktop.window, {20, 20});
    m_Desktop.Pump();
    ASSERT_TRUE(widget.HasFocus());
    // The actions outlive the sub-menu whose items they are.
    CLoggedAction quiet("Quiet", m_Log), loud("Loud", m_Log);
    CMenu presets("Presets");
    presets.AddItem(&quiet, 0);
    presets.AddItem(&loud, 0);
    m_Menu.AddSubMenu(&presets, 0);
    calls.clear();
    const auto type = [&](std::initializer_list<Desktop::EKey> keys) {
        for (const Desktop::EKey key : keys) {
            m_Desktop.desktop->PostKeyDown(key);
            m_Desktop.desktop->PostKeyUp(key);
        }
    };
    type({Desktop::EKey::Down, Desktop::EKey::Down, Desktop::EKey::Return});
    EXPECT_EQ(m_Menu.Show(&widget, {120, 40}), 1);
    EXPECT_EQ(m_Log, std::vector<std::string>{"Save"});
    // Up from no item: the sub-menu's item, the last; Right opens it at its first item.
    type({Desktop::EKey::Up, Desktop::EKey::Right, Desktop::EKey::Down, Desktop::EKey::Return});
    EXPECT_EQ(m_Menu.Show(&widget, {120, 40}), -1);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"Save", "Loud"}));
    EXPECT_EQ(Script().GetShownMenus().back().m_ChosenPath, (std::vector<int>{4, 1}));
    m_Desktop.Pump();
    EXPECT_EQ(calls, PlatformTest::CCallLog{});
    EXPECT_TRUE(widget.HasFocus());
}

// A call run by the menu's tracking may destroy the menu: Show then answers -1.
TEST(PopupMenuLifetime, AMenuDestroyedDuringItsShowReturnsMinusOne)
{
    CPlatformDesktop desktop;
    std::vector<std::string> log;
    CMenuScript::ForThisThread().Clear();
    auto* menu = new CPopupMenu();
    CLoggedAction action("Gone", log);
    menu->AddItem(&action, 0);

    class CDeleteMenu : public Core::ICommand
    {
    public:
        explicit CDeleteMenu(CPopupMenu* menu) : m_Menu(menu) {}
        void Execute() override { delete m_Menu; }

    private:
        CPopupMenu* m_Menu;
    };
    desktop.loop->PerformCall(new CDeleteMenu(menu));
    CMenuScript::ForThisThread().SetChooser([](const Desktop::CDesktopMenu&) { return 0; });
    EXPECT_EQ(menu->Show(nullptr, {0, 0}), -1);
    EXPECT_TRUE(log.empty());
    action.SetEnabled(false);
    CMenuScript::ForThisThread().Clear();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
