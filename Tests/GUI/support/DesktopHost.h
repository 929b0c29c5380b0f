#pragma once

#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/LightWidgetAdapter.h"
#include "Platform/support/LoggingTargets.h"
#include "TestWidgets.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::GUITest {

using PlatformTest::CCallLog;
using PlatformTest::CLoggingTargets;

// A test widget whose user targets log.
class CLoggingWidget : public CTestWidget
{
public:
    CLoggingWidget(const std::string& name, CCallLog& log, Core::C2DPoint position, Core::C2DSize size,
                   Graphics::CColor colour = {})
        : CTestWidget(position, size, colour), targets(name, log)
    {
    }
    GUI::IMouseTarget* GetUserMouseTarget() override { return &targets; }
    GUI::IKeyboardTarget* GetUserKeyboardTarget() override { return &targets; }
    CLoggingTargets targets;
};

// A desktop on the test thread's run loop with a manual clock, one shown 300 x 200 window at
// (0, 0) of the screen, and an adapter (made by Host) in its content view.
class CDesktopHost
{
public:
    CDesktopHost();
    ~CDesktopHost();
    // Hosts root (owned) in a new adapter at (0, 0) of the content view.
    GUI::CLightWidgetAdapter& Host(GUI::ILightWidget* root);
    // Runs the loop until nothing waits.
    void Pump();
    Desktop::CDesktop& Desk() { return *m_Desktop; }
    Desktop::CDesktopWindow& Window() { return *m_Window; }
    void* ContentView() { return m_Window->GetContentView()->GetHandle(); }

    Desktop::CManualClock clock;
    std::shared_ptr<Desktop::CRunLoop> loop;
    std::unique_ptr<GUI::CLightWidgetAdapter> adapter;

private:
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
};

}  // namespace Zephal::GUITest
