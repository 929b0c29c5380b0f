// What the desktop offers its presenter (IPresenterDesktop): windows described as the desktop has them,
// holds that keep a window for a posted call also past its desktop, closes posted as the user's, and
// tooltip windows made by the controls.
#include "Desktop/Views/PresenterDesktop.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "support/ViewRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;

// The desktop as its presenter sees it.
IPresenterDesktop& AsPresenters(CDesktop& desktop)
{
    return desktop;
}

TEST(PresenterDesktopTest, DescribesAWindowAsTheDesktopHasIt)
{
    CDesktopFixture fixture;
    IPresenterDesktop& desktop = AsPresenters(*fixture.m_Desktop);
    CDesktopWindow& window = *fixture.m_Window;
    window.SetTitle("Analyser");
    window.SetPopUpKind(EPopUpKind::Menu);
    fixture.Pump();

    CPresentedWindow shown = desktop.DescribeWindow(window);
    EXPECT_TRUE(shown.visible);
    EXPECT_FALSE(shown.closed);
    EXPECT_EQ(shown.frame, Zephal::Core::C2DRectangle(50, 60, 200, 100));
    EXPECT_EQ(shown.title, "Analyser");
    EXPECT_EQ(shown.popUp, EPopUpKind::Menu);
    EXPECT_EQ(shown.pixels, window.GetSurface());
    EXPECT_NE(shown.pixels, nullptr);

    window.Show(false);
    EXPECT_FALSE(desktop.DescribeWindow(window).visible);
    window.Close();
    EXPECT_TRUE(desktop.DescribeWindow(window).closed);
}

TEST(PresenterDesktopTest, PostsTheUsersCloseThroughTheLoop)
{
    CDesktopFixture fixture;
    IPresenterDesktop& desktop = AsPresenters(*fixture.m_Desktop);
    desktop.PostWindowClose(*fixture.m_Window);
    EXPECT_FALSE(fixture.m_Window->IsClosed()) << "not while the event is handled";
    fixture.Pump();
    EXPECT_TRUE(fixture.m_Window->IsClosed());
}

TEST(PresenterDesktopTest, AHoldKeepsTheWindowPastItsDesktop)
{
    auto fixture = std::make_unique<CDesktopFixture>();
    IPresenterDesktop& desktop = AsPresenters(*fixture->m_Desktop);
    CDesktopWindow* window = CDesktopWindow::Create({0, 0, 30, 20}, fixture->m_Desktop.get());
    const std::shared_ptr<IWindowHold> hold = desktop.HoldWindow(window);
    window->Release();
    ASSERT_EQ(hold->GetWindow(), window);
    EXPECT_FALSE(hold->IsClosed());
    hold->SetSize({40, 25});
    hold->SetPosition({5, 6});
    EXPECT_EQ(window->GetFrame(), Zephal::Core::C2DRectangle(5, 6, 40, 25));

    // The desktop goes first: the held window stays, closed, and the hold reaches it without the desktop.
    fixture.reset();
    EXPECT_EQ(hold->GetWindow(), window);
    EXPECT_TRUE(hold->IsClosed());
    hold->SetSize({50, 30});
    hold->SetPosition({7, 8});
}

TEST(PresenterDesktopTest, AHoldOfNoWindowIsClosedAndDoesNothing)
{
    CDesktopFixture fixture;
    const std::shared_ptr<IWindowHold> hold = AsPresenters(*fixture.m_Desktop).HoldWindow(nullptr);
    EXPECT_EQ(hold->GetWindow(), nullptr);
    EXPECT_TRUE(hold->IsClosed());
    hold->SetSize({10, 10});
    hold->SetPosition({1, 1});
}

TEST(PresenterDesktopTest, ShowsATooltipWindowUntilItGoes)
{
    CDesktopFixture fixture;
    IPresenterDesktop& desktop = AsPresenters(*fixture.m_Desktop);
    const std::size_t windows = desktop.GetWindows().size();
    std::unique_ptr<IPresentedTooltip> tooltip = desktop.ShowTooltip("Gain", {300, 200});
    ASSERT_NE(tooltip, nullptr);
    CDesktopWindow& window = tooltip->GetWindow();
    EXPECT_EQ(desktop.GetWindows().size(), windows + 1);
    const CPresentedWindow shown = desktop.DescribeWindow(window);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.popUp, EPopUpKind::Tooltip);
    EXPECT_EQ(shown.frame.x, 300);
    EXPECT_EQ(shown.frame.y, 200);
    tooltip.reset();
    EXPECT_EQ(desktop.GetWindows().size(), windows);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
