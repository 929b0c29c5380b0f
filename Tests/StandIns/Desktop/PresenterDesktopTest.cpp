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

// What a window is to a window manager follows from its style, the window it serves and its modal
// run: a panel is a utility window; a titled window that serves another or runs modally is a
// dialog; any other window is an ordinary one.
TEST(PresenterDesktopTest, DescribesWhatTheWindowIsToAWindowManager)
{
    struct CCase
    {
        const char* name;
        EWindowStyle style;
        bool serves;
        bool modal;
        bool resizable;
        EWindowRole role;
    };
    const CCase cases[] = {
        {"plain", EWindowStyle::Plain, false, false, false, EWindowRole::Normal},
        {"plain serving", EWindowStyle::Plain, true, false, true, EWindowRole::Normal},
        {"titled", EWindowStyle::Titled, false, false, true, EWindowRole::Normal},
        {"titled serving", EWindowStyle::Titled, true, false, false, EWindowRole::Dialog},
        {"titled modal", EWindowStyle::Titled, false, true, false, EWindowRole::Dialog},
        {"panel", EWindowStyle::Panel, false, false, false, EWindowRole::Utility},
        {"panel serving and modal", EWindowStyle::Panel, true, true, false, EWindowRole::Utility},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        CDesktopFixture fixture;
        IPresenterDesktop& desktop = AsPresenters(*fixture.m_Desktop);
        const auto window = TDesktopRef<CDesktopWindow>::Adopt(
            CDesktopWindow::CreateWithStyle({0, 0, 80, 60}, test.style, fixture.m_Desktop.get()));
        window->Show(true);
        window->SetResizable(test.resizable);
        if (test.serves) {
            ASSERT_TRUE(window->SetTransientFor(fixture.m_Window));
        }
        std::unique_ptr<CModalSession> session = test.modal ? std::make_unique<CModalSession>(*window) : nullptr;
        const CPresentedWindow shown = desktop.DescribeWindow(*window);
        EXPECT_EQ(shown.role, test.role);
        EXPECT_EQ(shown.served, test.serves ? fixture.m_Window : nullptr);
        EXPECT_EQ(shown.modal, test.modal);
        EXPECT_EQ(shown.resizable, test.resizable);
        // The session ends: the window no longer runs modally.
        session.reset();
        EXPECT_FALSE(desktop.DescribeWindow(*window).modal);
    }
    // A window is fixed in size unless made resizable.
    CDesktopFixture fixture;
    EXPECT_FALSE(fixture.m_Window->IsResizable());
    EXPECT_FALSE(AsPresenters(*fixture.m_Desktop).DescribeWindow(*fixture.m_Window).resizable);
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
