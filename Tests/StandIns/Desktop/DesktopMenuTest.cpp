/*
 * Tests a menu shown through the thread's menu script on a headless desktop. Show returns the
 * chosen index. It returns -1 when the answer is a separator, a disabled item, out of range or
 * absent. It tells the menu's target of a real choice before returning. The script records each
 * menu shown, with its items as they stood at that moment. Answers are queued, or come from a
 * chooser that can say kNotYet to keep the show going. The fixture clears the script before and
 * after each test, so queued answers and records never carry over.
 */
#include "Desktop/Controls/DesktopMenu.h"
#include "support/ViewRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;

// Keeps the title of each chosen item, in the order the menu told them.
class CMenuLog : public IMenuTarget
{
public:
    void OnMenuItemChosen(CDesktopMenu& menu, int index) override { m_Chosen.push_back(menu.GetItem(index)->m_Title); }
    std::vector<std::string> m_Chosen;
};

// A menu "Stereo", separator, "Mono" (checked), "Mid-Side" (disabled), "Side".
class DesktopMenuTest : public ::testing::Test, public CDesktopFixture
{
protected:
    // Indexes count the separator, so index 2 below is "Mono" and index 3 is "Mid-Side".
    DesktopMenuTest()
    {
        CMenuScript::ForThisThread().Clear();
        m_Menu->AddItem("Stereo");
        m_Menu->AddSeparator();
        m_Menu->AddItem("Mono");
        m_Menu->AddItem("Mid-Side", false);
        m_Menu->AddItem("Side");
        m_Menu->SetItemChecked(2, true);
        m_Menu->SetTarget(&m_Target);
    }
    ~DesktopMenuTest() override { CMenuScript::ForThisThread().Clear(); }

    CMenuScript& Script() { return CMenuScript::ForThisThread(); }

    CMenuLog m_Target;
    // Owned through a pointer so that a test can destroy the menu while it is shown.
    std::unique_ptr<CDesktopMenu> m_Menu = std::make_unique<CDesktopMenu>("Channels");
};

// answer is the index queued for the script; returned is what Show must give back for it.
struct CAnswerCase
{
    const char* name;
    int answer;
    int returned;
};

class DesktopMenuAnswerTest : public DesktopMenuTest, public ::testing::WithParamInterface<CAnswerCase>
{
};

TEST_P(DesktopMenuAnswerTest, ReturnsWhatCanBeChosen)
{
    Script().QueueChoice(GetParam().answer);
    EXPECT_EQ(m_Menu->Show({300, 200}, m_Desktop.get()), GetParam().returned);
    const auto& shown = Script().GetShownMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].m_Chosen, GetParam().returned);
    // The target hears of a choice only when Show returns a real index.
    EXPECT_EQ(m_Target.m_Chosen.size(), GetParam().returned >= 0 ? 1u : 0u);
}

// "Separator" queues 1, the separator, and "Past" queues 5, one past the five items; both give -1.
const CAnswerCase kAnswers[] = {
    {"First", 0, 0},     {"AfterTheSeparator", 2, 2}, {"Last", 4, 4},  {"Separator", 1, -1},
    {"Disabled", 3, -1}, {"Dismissed", -1, -1},       {"Past", 5, -1}, {"Negative", -7, -1},
};

INSTANTIATE_TEST_SUITE_P(Answers, DesktopMenuAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopMenuTest, RecordsWhatWasShownAndTellsTheTargetFirst)
{
    Script().QueueChoice(4);
    class CReturnCheck : public IMenuTarget
    {
    public:
        void OnMenuItemChosen(CDesktopMenu& menu, int index) override
        {
            m_Index = index;
            m_WhileShown = menu.IsShown();
        }
        int m_Index = -1;
        // Starts true, so the check below also fails if the target is told while the menu still
        // shows.
        bool m_WhileShown = true;
    } check;
    m_Menu->SetTarget(&check);
    // A negative x is passed and must be recorded unchanged in the journal.
    EXPECT_EQ(m_Menu->Show({-5, 1079}, m_Desktop.get()), 4);
    EXPECT_EQ(check.m_Index, 4);
    EXPECT_FALSE(check.m_WhileShown);
    EXPECT_FALSE(m_Menu->IsShown());

    const CShownMenu& shown = Script().GetShownMenus().at(0);
    EXPECT_EQ(shown.m_Title, "Channels");
    EXPECT_EQ(shown.m_ScreenPoint, C2DPoint(-5, 1079));
    ASSERT_EQ(shown.m_Items.size(), 5u);
    const char* titles[] = {"Stereo", "", "Mono", "Mid-Side", "Side"};
    const bool enabled[] = {true, false, true, false, true};
    const bool checked[] = {false, false, true, false, false};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown.m_Items[i].m_Title, titles[i]) << i;
        EXPECT_EQ(shown.m_Items[i].m_Enabled, enabled[i]) << i;
        EXPECT_EQ(shown.m_Items[i].m_Checked, checked[i]) << i;
    }
    EXPECT_TRUE(shown.m_Items[1].m_Separator);
}

TEST_F(DesktopMenuTest, ItemsAndTheirStates)
{
    EXPECT_EQ(m_Menu->GetItemCount(), 5);
    // AddItem returns the new item's index; a null title leaves an empty one.
    EXPECT_EQ(m_Menu->AddItem(nullptr), 5);
    EXPECT_EQ(m_Menu->GetItem(5)->m_Title, "");
    EXPECT_EQ(m_Menu->GetItem(6), nullptr);
    EXPECT_EQ(m_Menu->GetItem(-1), nullptr);
    // Out of range and separators change nothing.
    m_Menu->SetItemChecked(9, true);
    m_Menu->SetItemEnabled(-1, false);
    m_Menu->SetItemChecked(1, true);
    m_Menu->SetItemEnabled(1, true);
    EXPECT_FALSE(m_Menu->GetItem(1)->m_Checked);
    EXPECT_FALSE(m_Menu->GetItem(1)->m_Enabled);
    m_Menu->SetItemEnabled(3, true);
    m_Menu->SetItemChecked(2, false);
    EXPECT_TRUE(m_Menu->GetItem(3)->m_Enabled);
    EXPECT_FALSE(m_Menu->GetItem(2)->m_Checked);
}

TEST_F(DesktopMenuTest, WithoutAnAnswerTheMenuIsDismissed)
{
    EXPECT_EQ(m_Menu->Show({0, 0}, m_Desktop.get()), -1);
    EXPECT_TRUE(m_Target.m_Chosen.empty());
    // A chooser that never answers does not hang either.
    Script().SetChooser([](const CDesktopMenu&) { return CMenuScript::kNotYet; });
    EXPECT_EQ(m_Menu->Show({0, 0}, m_Desktop.get()), -1);
    EXPECT_EQ(Script().GetShownMenus().size(), 2u);
}

TEST_F(DesktopMenuTest, TracksInTheTrackingModeUntilTheChooserAnswers)
{
    int defaultTicks = 0;
    int trackingTicks = 0;
    // The loop does not own timer commands.
    CDelegateCommandForTest defaultTick([&] { ++defaultTicks; });
    CDelegateCommandForTest trackingTick([&] { ++trackingTicks; });
    // One timer fires only in the default mode, the other in all modes, so their counts tell in
    // which mode the show's loop ran.
    const auto defaultTimer = m_Loop->AddTimer(m_Loop->Now(), 1000000, &defaultTick);
    const auto trackingTimer = m_Loop->AddTimer(m_Loop->Now(), 1000000, &trackingTick, kAllModesMask);
    // The chooser waits for three passes, each a millisecond apart, then picks "Side" by its title.
    int passes = 0;
    Script().SetChooser([&](const CDesktopMenu& menu) {
        if (++passes < 3) {
            // Each waiting pass posts a call that advances the clock by a millisecond before the
            // chooser is asked again.
            m_Loop->PerformCall(new CDelegateCommandForTest([this] { m_Clock.AdvanceMs(1); }));
            return CMenuScript::kNotYet;
        }
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            if (menu.GetItem(i)->m_Title == "Side")
                return i;
        }
        return -1;
    });
    EXPECT_EQ(m_Menu->Show({0, 0}, m_Desktop.get()), 4);
    EXPECT_EQ(defaultTicks, 0);
    EXPECT_GE(trackingTicks, 2);
    EXPECT_EQ(m_Target.m_Chosen, (std::vector<std::string>{"Side"}));
    // Once the show is over, one run of the loop in the default mode lets the default timer fire.
    m_Loop->RunOnce();
    EXPECT_EQ(defaultTicks, 1);
    m_Loop->RemoveTimer(defaultTimer);
    m_Loop->RemoveTimer(trackingTimer);
}

TEST_F(DesktopMenuTest, CallsPostedDuringTheShowRunAndMayChangeTheItems)
{
    // Posted before the show: disables "Mono", then answers it; the disabled item cannot be chosen.
    m_Loop->PerformCall(new CDelegateCommandForTest([this] {
        // This runs inside the show, before the queued answer 2 is taken, so the answer names a
        // disabled item.
        m_Menu->SetItemEnabled(2, false);
        Script().QueueChoice(2);
    }));
    EXPECT_EQ(m_Menu->Show({0, 0}, m_Desktop.get()), -1);
    // The journal keeps the items as they were when shown.
    EXPECT_TRUE(Script().GetShownMenus().at(0).m_Items[2].m_Enabled);
}

TEST_F(DesktopMenuTest, AMenuDestroyedWhileShownReturnsNothingChosen)
{
    // The posted call destroys the menu during its own show; the raw pointer keeps Show callable
    // after m_Menu is reset.
    m_Loop->PerformCall(new CDelegateCommandForTest([this] { m_Menu.reset(); }));
    Script().QueueChoice(0);
    CDesktopMenu* menu = m_Menu.get();
    EXPECT_EQ(menu->Show({0, 0}, m_Desktop.get()), -1);
    EXPECT_EQ(m_Menu, nullptr);
    EXPECT_TRUE(m_Target.m_Chosen.empty());
}

TEST_F(DesktopMenuTest, AMenuShownFromItsTargetNests)
{
    class CNesting : public IMenuTarget
    {
    public:
        void OnMenuItemChosen(CDesktopMenu& menu, int index) override
        {
            m_Log.push_back(index);
            if (m_Log.size() == 1)
                m_Log.push_back(menu.Show({1, 1}));
        }
        std::vector<int> m_Log;
    } nesting;
    m_Menu->SetTarget(&nesting);
    Script().QueueChoice(0);
    Script().QueueChoice(2);
    EXPECT_EQ(m_Menu->Show({0, 0}, m_Desktop.get()), 0);
    EXPECT_EQ(nesting.m_Log, (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(Script().GetShownMenus().size(), 2u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
