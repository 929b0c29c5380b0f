/*
 * Tests menus and pop-up menus over the desktop's scripted native menu. The fixture builds a
 * pop-up with a sub-menu, a separator, two actions and two text items. A test queues a path of
 * indexes through the sub-menus, shows the menu, and reads both the value Show returns and the
 * shared log. Actions log their name when run, and CLoggingMenu logs each index it is told of and
 * its own destruction. So one log shows which menu received a choice, which action ran and which
 * menus were deleted.
 */
#include "Platform/Menu.h"
#include "DataModel/Action.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Platform/PopupMenu.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CAction;
using Desktop::CMenuScript;

class CLoggedCommand : public Core::ICommand
{
public:
    // The log is held by reference, so it must outlive the command.
    CLoggedCommand(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    void Execute() override { m_Log.push_back(m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// An action named after what it logs.
class CNamedAction : public CAction
{
public:
    // The action's name and the text its command logs are the same string, so the log reads as the
    // list of actions that ran.
    CNamedAction(const char* name, std::vector<std::string>& log) : CAction(new CLoggedCommand(name, log), true)
    {
        GetActionInfo().SetName(name);
    }
};

// A sub-menu that logs the indexes it is told of and its own deletion.
class CLoggingMenu : public CMenu
{
public:
    CLoggingMenu(const char* title, std::vector<std::string>& log) : CMenu(title), m_Log(log) {}
    // Logs '~' plus the title on destruction, which shows which sub-menus a parent deleted.
    ~CLoggingMenu() override { m_Log.push_back(std::string("~") + GetTitle()); }
    void OnItemSelected(int index) override
    {
        m_Log.push_back(std::string(GetTitle()) + " chose " + std::to_string(index));
        // The base is called after logging, so this entry comes before the action's own entry.
        CMenu::OnItemSelected(index);
    }

private:
    std::vector<std::string>& m_Log;
};

// A pop-up like the window's: a "Factory Presets" sub-menu, a separator, actions, a text item.
class MenuTest : public ::testing::Test
{
protected:
    MenuTest()
    {
        Script().Clear();
        // The sub-menu is added with 1, so the pop-up owns it; the raw pointer is kept only to
        // reach it.
        m_Presets = new CLoggingMenu("Factory Presets", m_Log);
        m_Presets->AddItem(new CNamedAction("Flat", m_Log), 1);
        m_Presets->AddItem(new CNamedAction("Bright", m_Log), 1);
        m_Popup.AddSubMenu(m_Presets, 1);
        m_Popup.AddSeparator();
        m_Popup.AddItem(new CNamedAction("Set Preset Skin...", m_Log), 1);
        m_Popup.AddItem(new CNamedAction("Use Global Skin", m_Log), 1);
        m_Popup.AddTextItem("Plain");
        // A null text item still takes index 5 and shows an empty title.
        m_Popup.AddTextItem(nullptr);
    }
    ~MenuTest() override { Script().Clear(); }
    static CMenuScript& Script() { return CMenuScript::ForThisThread(); }
    const Desktop::CDesktopMenuItem& Item(int index) { return *m_Popup.GetNativeMenu()->GetItem(index); }

    PlatformTest::CPlatformDesktop m_Desktop;
    std::vector<std::string> m_Log;
    CLoggingMenu* m_Presets;
    // Declared after m_Log, so the pop-up and its owned sub-menu, whose destructor writes to the
    // log, are destroyed first.
    CPopupMenu m_Popup;
};

TEST_F(MenuTest, IndexesCountSeparatorsTextItemsAndSubMenus)
{
    // Six native items: sub-menu, separator, two actions and two text items, which puts Use Global
    // Skin at index 3.
    ASSERT_EQ(m_Popup.GetNativeMenu()->GetItemCount(), 6);
    EXPECT_EQ(Item(0).m_Title, "Factory Presets");
    EXPECT_TRUE(Item(0).m_HasSubMenu);
    EXPECT_TRUE(Item(1).m_Separator);
    EXPECT_EQ(Item(2).m_Title, "Set Preset Skin...");
    EXPECT_EQ(Item(4).m_Title, "Plain");
    EXPECT_EQ(Item(5).m_Title, "");
    // Only action items return an action; the sub-menu, separator and text items give null.
    EXPECT_EQ(m_Popup.GetItemAction(0), nullptr);
    EXPECT_EQ(m_Popup.GetItemAction(1), nullptr);
    EXPECT_NE(m_Popup.GetItemAction(2), nullptr);
    EXPECT_EQ(m_Popup.GetItemAction(4), nullptr);
    // The check mark of the fourth item.
    m_Popup.SetItemChecked(3, true);
    EXPECT_TRUE(Item(3).m_Checked);
    EXPECT_FALSE(Item(2).m_Checked);
}

// What the user chose (a path through sub-menus), what Show returns and what ran.
struct CPathCase
{
    const char* name;
    std::vector<int> path;
    int returned;
    std::vector<std::string> log;
};

class MenuPathTest : public MenuTest, public ::testing::WithParamInterface<CPathCase>
{
};

TEST_P(MenuPathTest, TheChoiceReachesTheMenuThatHoldsTheItem)
{
    Script().QueueChoicePath(GetParam().path);
    EXPECT_EQ(m_Popup.Show(nullptr, {50, 60}), GetParam().returned);
    EXPECT_EQ(m_Log, GetParam().log);
}

// For path {0, 1}, the sub-menu is told index 1 and Bright runs, but Show returns -1 because the
// choice lies inside the sub-menu. For path {3}, Show returns 3 and Use Global Skin runs. Any path
// that ends on no item returns -1.
const CPathCase kPaths[] = {
    {"SubMenuItemReportsItsOwnIndexToTheSubMenu", {0, 1}, -1, {"Factory Presets chose 1", "Bright"}},
    {"ActionAfterTheSeparator", {3}, 3, {"Use Global Skin"}},
    {"TextItemRunsNothingButIsReported", {4}, 4, {}},
    {"SubMenuTitleAloneChoosesNothing", {0}, -1, {}},
    {"SeparatorChoosesNothing", {1}, -1, {}},
    {"PathPastAPlainItemChoosesNothing", {2, 0}, -1, {}},
    {"PathOutsideTheSubMenuChoosesNothing", {0, 2}, -1, {}},
    {"Dismissed", {}, -1, {}},
};

INSTANTIATE_TEST_SUITE_P(Paths, MenuPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheJournalShowsTheSubMenuAndTheChosenPath)
{
    m_Presets->SetItemChecked(0, true);
    Script().QueueChoicePath({0, 0});
    m_Popup.Show(nullptr, {0, 0});
    // The journal records the sub-menu's items under its index 0, including the check mark set on
    // Flat.
    const Desktop::CShownMenu& shown = Script().GetShownMenus().back();
    ASSERT_EQ(shown.m_SubMenuItems.size(), 1u);
    EXPECT_EQ(shown.m_SubMenuItems[0].first, 0);
    ASSERT_EQ(shown.m_SubMenuItems[0].second.size(), 2u);
    EXPECT_EQ(shown.m_SubMenuItems[0].second[1].m_Title, "Bright");
    EXPECT_TRUE(shown.m_SubMenuItems[0].second[0].m_Checked);
    EXPECT_EQ(shown.m_ChosenPath, (std::vector<int>{0, 0}));
    // A choice inside a sub-menu leaves the top-level chosen index at -1.
    EXPECT_EQ(shown.m_Chosen, -1);
}

// An owned sub-menu goes with its parent; one not owned survives it and still works.
TEST(MenuOwnership, OwnedSubMenusGoWithTheParentOthersSurvive)
{
    PlatformTest::CPlatformDesktop desktop;
    CMenuScript::ForThisThread().Clear();
    std::vector<std::string> log;
    CLoggingMenu kept("Kept", log);
    kept.AddItem(new CNamedAction("Still here", log), 1);
    {
        CPopupMenu parent;
        // Owned is added with 1 and goes with the parent, and kept is added with 0. The null
        // sub-menu adds no item, so only two items appear.
        parent.AddSubMenu(new CLoggingMenu("Owned", log), 1);
        parent.AddSubMenu(&kept, 0);
        parent.AddSubMenu(nullptr, 1);
        EXPECT_EQ(parent.GetNativeMenu()->GetItemCount(), 2);
        EXPECT_TRUE(log.empty());
    }
    // Leaving the scope deleted only the owned sub-menu.
    EXPECT_EQ(log, std::vector<std::string>{"~Owned"});
    log.clear();
    // kept still works under a new parent after its first parent is gone.
    CPopupMenu again;
    again.AddSubMenu(&kept, 0);
    CMenuScript::ForThisThread().QueueChoicePath({0, 0});
    again.Show(nullptr, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"Kept chose 0", "Still here"}));
    CMenuScript::ForThisThread().Clear();
}

// A sub-menu destroyed before its parent is shown no more and cannot be chosen in.
TEST(MenuOwnership, ASubMenuGoneBeforeItsParentOpensNothing)
{
    PlatformTest::CPlatformDesktop desktop;
    CMenuScript::ForThisThread().Clear();
    std::vector<std::string> log;
    CPopupMenu parent;
    {
        CLoggingMenu gone("Gone", log);
        gone.AddItem(new CNamedAction("Late", log), 1);
        // Not owned, so gone is destroyed at the end of the block, and the parent must drop it.
        parent.AddSubMenu(&gone, 0);
    }
    CMenuScript::ForThisThread().QueueChoicePath({0, 0});
    EXPECT_EQ(parent.Show(nullptr, {0, 0}), -1);
    EXPECT_EQ(log, std::vector<std::string>{"~Gone"});
    // The native item keeps no link to the destroyed sub-menu.
    EXPECT_EQ(parent.GetNativeMenu()->GetSubMenu(0), nullptr);
    CMenuScript::ForThisThread().Clear();
}

// A recursive release lets the sub-menus' items go first; nothing is released twice afterwards.
TEST(MenuOwnership, RecursiveReleaseEmptiesTheSubMenus)
{
    PlatformTest::CPlatformDesktop desktop;
    std::vector<std::string> log;
    CLoggingMenu kept("Kept", log);
    kept.AddItem(new CNamedAction("A", log), 1);
    CMenu parent("Parent");
    parent.AddSubMenu(&kept, 0);
    // true also releases the items of sub-menus, so kept loses its action.
    parent.ReleaseItems(true);
    EXPECT_EQ(kept.GetItemAction(0), nullptr);
    // Selecting in the parent afterwards logs nothing, and kept logs only the index because it has
    // no action left to run.
    parent.OnItemSelected(0);
    kept.OnItemSelected(0);
    EXPECT_EQ(log, std::vector<std::string>{"Kept chose 0"});
}

TEST(PlainMenu, RunsTheChosenItemsAction)
{
    PlatformTest::CPlatformDesktop desktop;
    std::vector<std::string> log;
    CMenu menu("Title");
    EXPECT_STREQ(menu.GetTitle(), "Title");
    menu.AddTextItem("Text");
    menu.AddItem(new CNamedAction("Run", log), 1);
    menu.OnItemSelected(0);
    menu.OnItemSelected(1);
    // Index 7 is out of range and the text item has no action, so only Run is logged.
    menu.OnItemSelected(7);
    EXPECT_EQ(log, std::vector<std::string>{"Run"});
    // A null title reads back as an empty string.
    CMenu untitled(nullptr);
    EXPECT_STREQ(untitled.GetTitle(), "");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
