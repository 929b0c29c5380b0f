// The desktop's key window and the display's keyboard agree after the desktop chose a key window
// while a focus notice of the display was still on its way: the desktop's latest choice wins over
// what the display said before it, and the key window never goes back to the older one.
#include "Desktop/Display/X11Presenter.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "X11Fixture.h"
#include "XServer.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;

class X11KeyWindowTest;

struct CKeyRaceCase
{
    const char* name;
    // What happens before the desktop makes the second window key; the desktop's loop does not
    // run in it, so what the display says of it is not read yet.
    std::function<void(X11KeyWindowTest&, CDesktopWindow& first, xcb_window_t firstId)> before;
};

class X11KeyWindowTest : public X11PresenterTest, public ::testing::WithParamInterface<CKeyRaceCase>
{
public:
    // Waits, without running the desktop's loop, until the display gave the keyboard to id: its
    // notice to the presenter is then on the way.
    bool WaitForXFocus(xcb_window_t id)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (XFocus() != id) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void GiveXFocus(xcb_window_t id)
    {
        xcb_set_input_focus(m_Client->Get(), XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        m_Client->Sync();
    }
};

TEST_P(X11KeyWindowTest, DesktopsLatestKeyWindowWinsOverNoticesOnTheirWay)
{
    CDesktopWindow* second = CDesktopWindow::Create({400, 300, 80, 60}, m_Desktop.get());
    second->Show(true);
    const xcb_window_t firstId = WaitUntilShown(*m_Window);
    const xcb_window_t secondId = WaitUntilShown(*second);
    ASSERT_NE(firstId, 0u);
    ASSERT_NE(secondId, 0u);

    GetParam().before(*this, *m_Window, firstId);
    second->MakeKey();
    bool keyWentElsewhere = false;
    const CRunLoop::ObserverId observer = m_Loop->AddPassObserver([&] {
        if (!second->IsKey())
            keyWentElsewhere = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return XFocus() == secondId; }));
    // Whatever notice was still on its way arrives and is handled.
    PumpUntil([] { return false; }, 300);
    m_Loop->RemovePassObserver(observer);

    EXPECT_TRUE(second->IsKey());
    EXPECT_FALSE(keyWentElsewhere);
    EXPECT_EQ(XFocus(), secondId);
    // The first window takes the keyboard back when the desktop makes it key again.
    m_Window->MakeKey();
    EXPECT_TRUE(PumpUntil([&] { return XFocus() == firstId; }));
    EXPECT_TRUE(m_Window->IsKey());
    second->Release();
}

const CKeyRaceCase kKeyRaceCases[] = {
    {"DisplayConfirmsTheEarlierKeyWindow",
     [](X11KeyWindowTest& t, CDesktopWindow& first, xcb_window_t firstId) {
         first.MakeKey();
         t.m_Desktop->Display();
         EXPECT_TRUE(t.WaitForXFocus(firstId));
     }},
    {"AnotherClientGaveTheKeyboardToTheFirstWindow",
     [](X11KeyWindowTest& t, CDesktopWindow&, xcb_window_t firstId) {
         t.GiveXFocus(firstId);
         EXPECT_TRUE(t.WaitForXFocus(firstId));
     }},
    // The display's notices of the first request may come after the second request went out.
    {"TwoKeyWindowsChosenInARow",
     [](X11KeyWindowTest& t, CDesktopWindow& first, xcb_window_t) {
         first.MakeKey();
         t.m_Desktop->Display();
     }},
};

INSTANTIATE_TEST_SUITE_P(Races, X11KeyWindowTest, ::testing::ValuesIn(kKeyRaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
