// Running a window modally: the nested run-loop pass in the modal mode, what ends it, and which
// timers fire meanwhile.
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"
#include "Platform/NativeWindow.h"
#include "Platform/WindowBase.h"
#include "Support/EventRecorders.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::AsDesktopWindow;
using Desktop::CDesktopWindow;
using TestSupport::CChangeCounter;

class ModalWindow : public testing::Test
{
public:
    ModalWindow()
    {
        window.SetSize(Core::C2DSize(200, 100));
        window.SetCloseOnEscape(true);
    }
    // Queues a step that runs inside the modal run (calls run in every mode).
    void During(std::function<void()> step) { desk.loop->PerformCall(new CChangeCounter(std::move(step))); }
    CDesktopWindow* Native() const { return AsDesktopWindow(window.GetNativeHandle()); }

    CPlatformDesktop desk;
    GUI::CFrameWindow window;
};

TEST_F(ModalWindow, WithoutANativeWindowTheRunReturnsAtOnce)
{
    bool ran = false;
    During([&] { ran = true; });
    window.RunModal();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(window.IsModal());
}

TEST_F(ModalWindow, EveryWayOfClosingEndsTheRun)
{
    const struct
    {
        const char* how;
        std::function<void(ModalWindow&)> close;
    } cases[] = {
        {"destroy", [](ModalWindow& t) { t.window.DestroyNativeView(); }},
        {"close box", [](ModalWindow& t) { t.Native()->PostClose(); }},
        {"escape", [](ModalWindow& t) { t.desk.desktop->PostKeyDown(Desktop::EKey::Escape); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(window.CreateInWindow(nullptr)) << c.how;
        window.SetVisible(true);
        desk.desktop->SetKeyWindow(Native());
        std::vector<bool> modalDuring;
        During([&] { modalDuring.push_back(window.IsModal()); });
        During([&, close = c.close] { close(*this); });
        window.RunModal();
        EXPECT_EQ(modalDuring, std::vector<bool>{true}) << c.how;
        EXPECT_FALSE(window.IsModal()) << c.how;
        EXPECT_EQ(window.GetNativeHandle(), nullptr) << c.how;
    }
}

TEST_F(ModalWindow, OnlyTimersOfEveryModeFireDuringTheRun)
{
    Desktop::CRunLoopTimerProvider defaultTimers(desk.loop);
    Desktop::CRunLoopTimerProvider modalTimers(desk.loop, Desktop::kAllModesMask);
    CChangeCounter defaultTicks;
    CChangeCounter modalTicks;
    defaultTimers.StartTimer(50, &defaultTicks);
    modalTimers.StartTimer(50, &modalTicks);
    ASSERT_TRUE(window.CreateInWindow(nullptr));
    int defaultDuring = -1;
    During([&] { desk.clock.AdvanceMs(120); });
    During([&] {
        defaultDuring = defaultTicks.GetCount();
        window.DestroyNativeView();
    });
    window.RunModal();
    EXPECT_EQ(defaultDuring, 0);
    EXPECT_EQ(modalTicks.GetCount(), 1);  // late fires are skipped
    // Back in the default mode the waiting timer fires.
    desk.loop->RunOnce();
    EXPECT_EQ(defaultTicks.GetCount(), 1);
}

// The user's input to another window of the desktop is dropped while the window runs; a press
// there brings the modal window forward with the keyboard instead.
TEST_F(ModalWindow, InputToOtherWindowsIsDroppedDuringTheRun)
{
    class CInputCounter : public Desktop::IViewOwner
    {
    public:
        void OnViewInput(Desktop::CDesktopView&, const Desktop::CViewEvent&) override { ++count; }
        int count = 0;
    } counter;
    desk.window->GetContentView()->SetOwner(&counter);
    ASSERT_TRUE(window.CreateInWindow(nullptr));
    window.SetVisible(true);
    int inputDuring = -1;
    bool modalKeyAfterPress = false;
    During([&] {
        desk.desktop->SetKeyWindow(desk.window);
        desk.desktop->PostMouseDown(*desk.window, {20, 20}, Desktop::EMouseButton::Right);
        desk.desktop->PostMouseUp(*desk.window, {20, 20}, Desktop::EMouseButton::Right);
        desk.desktop->PostWheel(*desk.window, {20, 20}, 1.0);
        desk.loop->PerformCall(new CChangeCounter([&] {
            inputDuring = counter.count;
            modalKeyAfterPress = Native()->IsKey();
            window.DestroyNativeView();
        }));
    });
    window.RunModal();
    EXPECT_EQ(inputDuring, 0);
    EXPECT_TRUE(modalKeyAfterPress);
    // After the run the window takes input again.
    desk.desktop->PostMouseDown(*desk.window, {20, 20}, Desktop::EMouseButton::Right);
    desk.Pump();
    EXPECT_EQ(counter.count, 1);
    desk.window->GetContentView()->SetOwner(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
