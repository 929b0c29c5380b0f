// The desktop's tab view and scroll view as content models: the tab strip and its delegate, the
// shown tab, and scrolling by line steps.
#include "Desktop/Controls/DesktopScrollView.h"
#include "Desktop/Controls/DesktopTabView.h"
#include "support/ViewRecorder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

class CSelectionLog : public ITabViewDelegate
{
public:
    void OnTabSelected(CDesktopTabView& view, int index) override
    {
        told.push_back(std::to_string(index) + (view.GetSelectedIndex() == index ? "" : " (not selected)"));
    }
    std::vector<std::string> told;
};

class DesktopTabViewTest : public ::testing::Test, public CDesktopFixture
{
protected:
    DesktopTabViewTest()
    {
        m_Window->GetContentView()->AddSubview(&m_Tabs.GetView());
        m_Window->MakeKey();
        for (int i = 0; i < 3; ++i) {
            m_Pages.push_back(CDesktopView::Create({0, 0, 50, 50}));
            m_Tabs.AddItem(("page " + std::to_string(i)).c_str(), m_Pages.back());
        }
        m_Tabs.SetDelegate(&m_Log);
    }
    ~DesktopTabViewTest() override
    {
        m_Tabs.SetDelegate(nullptr);
        for (CDesktopView* page : m_Pages)
            page->Release();
    }
    std::vector<bool> Hidden() const
    {
        std::vector<bool> hidden;
        for (CDesktopView* page : m_Pages)
            hidden.push_back(page->IsHidden());
        return hidden;
    }

    CDesktopTabView m_Tabs{C2DRectangle{10, 10, 400, 200}};
    std::vector<CDesktopView*> m_Pages;
    CSelectionLog m_Log;
};

TEST_F(DesktopTabViewTest, AClickInTheStripSelectsTheTabUnderItAndTellsTheDelegate)
{
    EXPECT_EQ(m_Tabs.GetSelectedIndex(), 0);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, true, true}));
    // The pages lie in the content area below the strip.
    EXPECT_EQ(m_Pages[1]->GetSuperview(), &m_Tabs.GetContentArea());
    EXPECT_EQ(m_Tabs.GetContentArea().GetFrame(), (C2DRectangle{5, 24, 385, 170}));
    const int secondTab = 10 + CDesktopTabView::kTabWidth + 5;
    m_Desktop->PostMouseDown(*m_Window, {secondTab, 20});
    m_Desktop->PostMouseUp(*m_Window, {secondTab, 20});
    Pump();
    EXPECT_EQ(m_Tabs.GetSelectedIndex(), 1);
    EXPECT_EQ(Hidden(), (std::vector<bool>{true, false, true}));
    // Below the strip, or beyond the tabs, nothing is chosen; a disabled view takes no click.
    m_Desktop->PostMouseDown(*m_Window, {secondTab + 2 * CDesktopTabView::kTabWidth, 20});
    m_Desktop->PostMouseDown(*m_Window, {secondTab, 100});
    Pump();
    m_Tabs.SetEnabled(false);
    m_Tabs.UserClickTab(2);
    EXPECT_EQ(m_Log.told, (std::vector<std::string>{"1"}));
    // From code the delegate hears of it too.
    m_Tabs.SelectItem(2);
    EXPECT_EQ(m_Log.told, (std::vector<std::string>{"1", "2"}));
}

TEST_F(DesktopTabViewTest, RemovingTheSelectedTabSelectsTheOneNowInItsPlace)
{
    m_Tabs.SelectItem(1);
    m_Tabs.RemoveItem(1);
    EXPECT_EQ(m_Tabs.GetSelectedIndex(), 1);
    EXPECT_EQ(m_Tabs.GetItemLabel(1), "page 2");
    EXPECT_EQ(m_Pages[1]->GetSuperview(), nullptr);
    m_Tabs.RemoveItem(0);
    EXPECT_EQ(m_Tabs.GetSelectedIndex(), 0);
    m_Tabs.RemoveItem(7);
    m_Tabs.RemoveItem(0);
    EXPECT_EQ(m_Tabs.GetSelectedIndex(), -1);
    // Removing a tab before the selected one moves the selection's index, not the selection.
    EXPECT_EQ(m_Log.told, (std::vector<std::string>{"1", "1"}));
}

TEST(DesktopScrollViewTest, TheWheelAndLineStepsScrollWithinTheDocument)
{
    CDesktopFixture fixture;
    CDesktopScrollView scroll(C2DRectangle{0, 0, 100, 100});
    fixture.m_Window->GetContentView()->AddSubview(&scroll.GetView());
    // The wheel turns over the part the document leaves uncovered (the document here is foreign).
    CDesktopView* document = CDesktopView::Create({0, 0, 60, 400});
    scroll.SetDocumentView(document);
    scroll.SetVerticalLineScroll(20);
    fixture.m_Desktop->PostWheel(*fixture.m_Window, {80, 50}, -1.0);
    fixture.Pump();
    EXPECT_EQ(scroll.GetScrollOffset(), (C2DPoint{0, 60}));
    EXPECT_EQ(document->GetPosition(), (C2DPoint{0, -60}));
    scroll.ScrollByLines(0, 1000);
    EXPECT_EQ(scroll.GetScrollOffset(), (C2DPoint{0, 300}));
    // A smaller document pulls the offset back inside it.
    CDesktopView* small = CDesktopView::Create({0, 0, 50, 50});
    scroll.SetDocumentView(small);
    EXPECT_EQ(scroll.GetScrollOffset(), (C2DPoint{0, 0}));
    EXPECT_EQ(document->GetSuperview(), nullptr);
    scroll.SetDocumentView(nullptr);
    document->Release();
    small->Release();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
