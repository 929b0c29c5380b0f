// Where pop-ups land on the display once the window is no longer where the desktop first put it:
// the window is moved by another client (under a window manager, by the manager, which also frames
// it), and then a context menu at the pointer, a pop-up list's menu over its button, a tooltip below
// the pointer and a panel opened by a double click must each be mapped where the server says the
// window and the pointer are. These cases also run under a reparenting window manager.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Controls/DesktopTooltip.h"
#include "X11Fixture.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

C2DPoint Plus(const C2DPoint& a, const C2DPoint& b)
{
    return {a.x + b.x, a.y + b.y};
}

class CPlacementTooltip : public ITooltipOwner
{
public:
    bool GetTooltipText(CDesktopView&, int, const C2DPoint&, void*, std::string& text) override
    {
        text = "Stereo Mode";
        return true;
    }
};

// The fixture's window with a pop-up list (three items, the second selected) at (110, 20) in view
// B; view A opens a context menu on a right press and a panel on a double click, at the pointer.
class X11PlacementTest : public X11PresenterTest
{
protected:
    void SetUp() override
    {
        X11PresenterTest::SetUp();
        if (HasFatalFailure())
            return;
        CMenuScript::ForThisThread().Clear();
        m_Window->GetContentView()->AddSubview(&m_List->GetView());
        for (const char* item : {"Stereo", "Mono", "Mid-Side"})
            m_List->AddItem(item);
        m_List->SelectItem(1);
        Owner("A").m_OnInput = [this](CDesktopView&, const CViewEvent& event) {
            if (event.m_Type != EViewEventType::MouseDown)
                return;
            if (event.m_Button == EMouseButton::Right)
                m_Pending = [this] { ShowContextMenu(); };
            else if (event.m_ClickCount == 2)
                m_Pending = [this] { OpenPanel(); };
        };
    }

    void TearDown() override
    {
        if (m_PanelWindow != nullptr) {
            m_PanelWindow->Close();
            m_PanelWindow->Release();
        }
        CMenuScript::ForThisThread().Clear();
        X11PresenterTest::TearDown();
    }

    // Where the server has a window's content on the screen ((-1, -1) for none).
    C2DPoint ServerPlace(xcb_window_t id)
    {
        int x = -1, y = -1;
        return m_Client->GetScreenPlace(id, x, y) ? C2DPoint(x, y) : C2DPoint(-1, -1);
    }

    // Runs what a view asked for on a press (a menu's show runs its own loop: not from inside the
    // delivery of the press).
    bool RunPending()
    {
        PumpUntil([&] { return static_cast<bool>(m_Pending); });
        if (!m_Pending)
            return false;
        const auto pending = std::move(m_Pending);
        m_Pending = nullptr;
        pending();
        return true;
    }

    void ShowContextMenu()
    {
        CDesktopMenu menu;
        menu.AddItem("Copy Settings");
        menu.AddItem("Global Settings...");
        m_Shown = ShowWatched(menu, [&] { return menu.Show(m_Desktop->GetPointerScreenLocation(), m_Desktop.get()); });
    }

    void OpenPanel()
    {
        const C2DPoint pointer = m_Desktop->GetPointerScreenLocation();
        m_PanelWindow = CDesktopWindow::CreateWithStyle({pointer.x, pointer.y, 150, kTitleBarHeight + 40},
                                                        EWindowStyle::Panel, m_Desktop.get());
        m_PanelWindow->Show(true);
    }

    // Shows a menu until the display maps it: where the server put it (-1, -1 when it never showed).
    template <typename TShow>
    C2DPoint ShowWatched(CDesktopMenu& menu, TShow show)
    {
        C2DPoint place{-1, -1};
        CStepper stepper(
            *m_Loop,
            [&] {
                CDesktopWindow* shown = menu.GetDisplayWindow();
                if (shown == nullptr || !ShowsItsPixels(*shown))
                    return false;
                place = ServerPlace(m_Presenter->GetXWindow(*shown));
                shown->Close();
                return true;
            },
            [&] {
                if (menu.GetDisplayWindow() != nullptr)
                    menu.GetDisplayWindow()->Close();
            });
        show();
        return place;
    }

    // The window moved by another client (under a window manager, the manager moves it): the
    // desktop's frame follows where the server put it.
    C2DPoint MoveWindow(xcb_window_t id, int x, int y)
    {
        const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
        xcb_configure_window(m_Client->Get(), id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        m_Client->Sync();
        C2DPoint server;
        EXPECT_TRUE(PumpUntil([&] {
            server = ServerPlace(id);
            const C2DRectangle frame = m_Window->GetFrame();
            return server != C2DPoint(50, 60) && server == C2DPoint(frame.x, frame.y);
        })) << "the server has the window at "
            << server.x << "," << server.y;
        return server;
    }

    void PointAt(const C2DPoint& screen)
    {
        m_Client->MovePointer(screen.x, screen.y);
        m_Client->Sync();
        EXPECT_TRUE(PumpUntil([&] { return m_Desktop->GetPointerScreenLocation() == screen; }));
    }

    std::unique_ptr<CDesktopPopUpList> m_List = std::make_unique<CDesktopPopUpList>(C2DRectangle{110, 20, 80, 25});
    std::function<void()> m_Pending;
    C2DPoint m_Shown{-1, -1};
    CDesktopWindow* m_PanelWindow = nullptr;
};

TEST_F(X11PlacementTest, PopUpsAppearWhereTheServerHasTheWindowAfterItMoved)
{
    const xcb_window_t id = WaitUntilShown(*m_Window);
    ASSERT_NE(id, 0u);
    // The window shows where the desktop placed it, also in a window manager's frame.
    EXPECT_TRUE(PumpUntil([&] { return ServerPlace(id) == C2DPoint(50, 60); }));
    const C2DPoint window = MoveWindow(id, 400, 327);
    EXPECT_EQ(window, C2DPoint(400, 327));

    // A right press: the context menu's first item at the pointer.
    const C2DPoint pointer = Plus(window, {30, 30});
    PointAt(pointer);
    Click(*m_Client, 3);
    m_Client->Sync();
    ASSERT_TRUE(RunPending());
    EXPECT_EQ(m_Shown, pointer);

    // The pop-up list: its selected item over the button, at the button's left edge.
    PointAt(Plus(window, {140, 32}));
    m_Client->Button(1, true);
    m_Client->Sync();
    C2DPoint list{-1, -1};
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* shown = nullptr;
            for (CDesktopWindow* candidate : m_Desktop->GetWindows())
                if (candidate->GetPopUpKind() == EPopUpKind::Menu && !candidate->IsClosed())
                    shown = candidate;
            if (shown == nullptr || !ShowsItsPixels(*shown))
                return false;
            list = ServerPlace(m_Presenter->GetXWindow(*shown));
            shown->Close();
            return true;
        },
        [&] {
            // No menu is left tracking, shown or not.
            for (CDesktopWindow* candidate : m_Desktop->GetWindows())
                if (candidate->GetPopUpKind() == EPopUpKind::Menu && !candidate->IsClosed())
                    candidate->Close();
        });
    m_Client->Button(1, false);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone(); }));
    // Rows are 20 pixels from y = 1: the second item's row centred on the 25-pixel button.
    EXPECT_EQ(list, Plus(window, {110, 20 + 2 - 21}));

    // A tooltip below the pointer's tip.
    CPlacementTooltip tooltips;
    CDesktopView* b = m_Window->GetContentView()->GetSubviews()[1];
    m_Desktop->AddTooltipRect(*b, {0, 0, 80, 8}, tooltips);
    const C2DPoint overB = Plus(window, {150, 14});
    PointAt(overB);
    m_Loop->RunForMs(0);
    m_Clock.AdvanceMs(kTooltipDelayMs);
    C2DPoint tooltip{-1, -1};
    EXPECT_TRUE(PumpUntil([&] {
        CDesktopWindow* tip = m_Presenter->GetTooltipWindow();
        if (tip == nullptr || !ShowsItsPixels(*tip))
            return false;
        tooltip = ServerPlace(m_Presenter->GetXWindow(*tip));
        return true;
    }));
    EXPECT_EQ(tooltip, Plus(overB, {8, 20}));
    m_Desktop->RemoveAllTooltips(*b);

    // A double click: a panel whose frame (title bar included) starts at the pointer.
    const C2DPoint overA = Plus(window, {20, 40});
    PointAt(overA);
    m_Clock.AdvanceMs(1000);
    Click(*m_Client, 1);
    Click(*m_Client, 1);
    m_Client->Sync();
    ASSERT_TRUE(RunPending());
    ASSERT_NE(m_PanelWindow, nullptr);
    const xcb_window_t panel = WaitUntilShown(*m_PanelWindow);
    EXPECT_TRUE(PumpUntil([&] {
        return ServerPlace(panel) == Plus(overA, {0, kTitleBarHeight});
    })) << ServerPlace(panel).x
        << "," << ServerPlace(panel).y;
    EXPECT_EQ(m_PanelWindow->GetFrame().x, overA.x);
    EXPECT_EQ(m_PanelWindow->GetFrame().y, overA.y + kTitleBarHeight);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
