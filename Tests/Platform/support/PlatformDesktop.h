#pragma once

#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Platform/WidgetBase.h"
#include "Platform/support/LoggingTargets.h"

#include <memory>

namespace Zephal::PlatformTest {

// A desktop on the test thread's run loop with a manual clock and one shown 300 x 200 window at
// (0, 0) of the screen.
class CPlatformDesktop
{
public:
    CPlatformDesktop() : loop(std::make_shared<Desktop::CRunLoop>())
    {
        loop->SetClock(&clock);
        desktop = std::make_unique<Desktop::CDesktop>(loop);
        window = Desktop::CDesktopWindow::Create({0, 0, 300, 200}, desktop.get());
        window->Show(true);
    }
    ~CPlatformDesktop()
    {
        window->Release();
        desktop.reset();
    }
    void* ContentView() const { return window->GetContentView()->GetHandle(); }
    // Runs the loop until nothing waits.
    void Pump()
    {
        for (int i = 0; i < 100 && loop->GetPendingCallCount() != 0; ++i)
            loop->RunOnce();
        loop->RunOnce();
    }

    Desktop::CManualClock clock;
    std::shared_ptr<Desktop::CRunLoop> loop;
    std::unique_ptr<Desktop::CDesktop> desktop;
    Desktop::CDesktopWindow* window = nullptr;
};

// A plain native widget whose input goes to logging targets ("W down (3,4)" ...), with a choice of
// drawer-less transparency.
class CLoggingNativeWidget : public GUI::CWidget
{
public:
    explicit CLoggingNativeWidget(CCallLog& log) : targets("W", log) {}
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
    GUI::IMouseTarget* GetMouseTarget() override { return &targets; }
    GUI::IKeyboardTarget* GetKeyboardTarget() override { return &targets; }
    bool IsTransparent() override { return false; }

    CLoggingTargets targets;
};

}  // namespace Zephal::PlatformTest
