// The scroll pane and the tab widget over the desktop's scroll and tab views: the content model,
// line steps, and the selected-index rules.
#include "Desktop/Controls/DesktopScrollView.h"
#include "Desktop/Controls/DesktopTabView.h"
#include "Platform/ScrollablePane.h"
#include "Platform/TabWidget.h"
#include "Platform/WidgetAdapter.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

// A plain widget that counts its deletions.
class CCountedWidget : public GUI::CWidget
{
public:
    explicit CCountedWidget(int& deletions) : m_Deletions(deletions) {}
    ~CCountedWidget() override { ++m_Deletions; }
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }

private:
    int& m_Deletions;
};

class CTestPane : public GUI::Widgets::CScrollablePane
{
};

class ScrollAndTabs : public testing::Test
{
protected:
    ScrollAndTabs() : parent(GUI::GetWidgetForNativeView(desk.ContentView())) {}

    CPlatformDesktop desk;
    GUI::IWidget* parent;
};

// --- scrollable pane ---

TEST_F(ScrollAndTabs, ContentOwnershipDeletesExactlyWhatThePaneOwns)
{
    int deletions = 0;
    auto pane = std::make_unique<CTestPane>();
    pane->SetSize(Core::C2DSize(100, 80));
    ASSERT_TRUE(pane->CreateInParent(parent));
    auto* first = new CCountedWidget(deletions);
    ASSERT_TRUE(first->CreateInParent(pane.get()));
    pane->SetContent(first, true);
    EXPECT_EQ(pane->GetScrollView()->GetDocumentView(), Desktop::AsDesktopView(first->GetNativeHandle()));
    // The same owned content again is kept alive, not deleted under the pane.
    pane->SetContent(first, true);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(pane->GetContent(), first);
    // Replacing an owned content deletes it once.
    auto* second = new CCountedWidget(deletions);
    ASSERT_TRUE(second->CreateInParent(pane.get()));
    pane->SetContent(second, true);
    EXPECT_EQ(deletions, 1);
    // Null without ownership detaches the document and deletes nothing more... except the owned one.
    pane->SetContent(second, false);
    pane->SetContent(nullptr, false);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(pane->GetScrollView()->GetDocumentView(), nullptr);
    delete second;
    EXPECT_EQ(deletions, 2);
    // The pane's own end deletes an owned content.
    auto* third = new CCountedWidget(deletions);
    ASSERT_TRUE(third->CreateInParent(pane.get()));
    pane->SetContent(third, true);
    pane.reset();
    EXPECT_EQ(deletions, 3);
}

TEST_F(ScrollAndTabs, LineStepsSetBeforeTheViewApplyAtCreationAndScrollTheDocument)
{
    CTestPane pane;
    pane.SetHorizontalLineScroll(5);
    pane.SetVerticalLineScroll(20);
    pane.SetHasVerticalScroller(true);  // no view yet: lost
    pane.SetSize(Core::C2DSize(100, 80));
    ASSERT_TRUE(pane.CreateInParent(parent));
    Desktop::CDesktopScrollView* view = pane.GetScrollView();
    EXPECT_EQ(view->GetHorizontalLineScroll(), 5);
    EXPECT_EQ(view->GetVerticalLineScroll(), 20);
    EXPECT_FALSE(view->HasVerticalScroller());

    int deletions = 0;
    CCountedWidget document(deletions);
    document.SetSize(Core::C2DSize(130, 150));
    ASSERT_TRUE(document.CreateInParent(&pane));
    pane.SetContent(&document, false);
    // Document coordinates run from the top-left corner; steps move it, limited to what it leaves.
    EXPECT_EQ(document.GetPosition(), Core::C2DPoint(0, 0));
    view->ScrollByLines(1, 2);
    EXPECT_EQ(document.GetPosition(), Core::C2DPoint(-5, -40));
    view->ScrollByLines(100, 100);
    EXPECT_EQ(view->GetScrollOffset(), Core::C2DPoint(30, 70));
    view->ScrollByLines(-1000000, -1000000);
    EXPECT_EQ(view->GetScrollOffset(), Core::C2DPoint(0, 0));
    pane.SetContent(nullptr, false);
}

// --- tab widget ---

class TabWidget : public ScrollAndTabs
{
protected:
    void AddTabs(int count)
    {
        for (int i = 0; i < count; ++i) {
            pages.push_back(std::make_unique<CCountedWidget>(deletions));
            tabs.AddTab(pages.back().get(), ("tab " + std::to_string(i)).c_str());
        }
    }

    int deletions = 0;
    GUI::Widgets::CTabWidget tabs;
    std::vector<std::unique_ptr<CCountedWidget>> pages;
};

TEST_F(TabWidget, TheIndexIsNoneUntilATabExistsThenTheFirstTab)
{
    EXPECT_EQ(tabs.GetSelectedIndex(), -1);
    ASSERT_TRUE(tabs.CreateInParent(parent));
    EXPECT_EQ(tabs.GetSize(), Core::C2DSize(200, 200));
    EXPECT_TRUE(tabs.CanBecomeKeyView());
    EXPECT_EQ(tabs.GetSelectedIndex(), -1);
    AddTabs(1);
    EXPECT_EQ(tabs.GetSelectedIndex(), 0);
    // The page's view was made inside the tab widget and lies at the top-left of the tab's area.
    ASSERT_NE(pages[0]->GetNativeHandle(), nullptr);
    EXPECT_EQ(pages[0]->GetPosition(), Core::C2DPoint(0, 0));
    EXPECT_EQ(tabs.GetTabView()->GetItemLabel(0), "tab 0");
}

TEST_F(TabWidget, AnIndexBeyondTheTabsIsStoredButTheSelectedTabAnswers)
{
    ASSERT_TRUE(tabs.CreateInParent(parent));
    AddTabs(3);
    tabs.SelectTab(1);
    tabs.SelectTab(5);
    EXPECT_EQ(tabs.GetTabView()->GetSelectedIndex(), 1);
    EXPECT_EQ(tabs.GetSelectedIndex(), 1);
}

TEST_F(TabWidget, UserClicksAndCodeBothReachTheStoredIndexButRemovalDoesNot)
{
    ASSERT_TRUE(tabs.CreateInParent(parent));
    AddTabs(3);
    tabs.GetTabView()->UserClickTab(2);
    EXPECT_EQ(tabs.GetSelectedIndex(), 2);
    EXPECT_TRUE(Desktop::AsDesktopView(pages[0]->GetNativeHandle())->IsHidden());
    EXPECT_FALSE(Desktop::AsDesktopView(pages[2]->GetNativeHandle())->IsHidden());
    tabs.RemoveAllTabs();
    EXPECT_EQ(tabs.GetTabView()->GetItemCount(), 0);
    EXPECT_EQ(tabs.GetSelectedIndex(), 2);
    EXPECT_EQ(deletions, 0);
}

TEST_F(TabWidget, ASelectionAskedForBeforeTheViewAppliesOnlyWhenThatTabExists)
{
    tabs.SelectTab(1);
    EXPECT_EQ(tabs.GetSelectedIndex(), 1);
    ASSERT_TRUE(tabs.CreateInParent(parent));
    AddTabs(2);
    // Stored, not applied: the first tab added took the selection.
    EXPECT_EQ(tabs.GetSelectedIndex(), 0);
    tabs.SelectTab(1);
    EXPECT_EQ(tabs.GetTabView()->GetSelectedIndex(), 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
