#pragma once

// A desktop on the test thread's run loop (manual clock) with one shown window whose content view
// can host a light-widget tree, so that scripted input reaches the widgets through the toolkit's
// routing.
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/LightWidgetAdapter.h"

#include <memory>

namespace Zephal::WidgetsTest {

class CTestDesktop
{
public:
    // The window's content lies at frame on the screen.
    explicit CTestDesktop(const Core::C2DRectangle& frame) : m_Loop(std::make_shared<Desktop::CRunLoop>())
    {
        m_Loop->SetClock(&m_Clock);
        m_Desktop = std::make_unique<Desktop::CDesktop>(m_Loop);
        m_Window = Desktop::CDesktopWindow::Create(frame, m_Desktop.get());
        m_Window->Show(true);
    }
    CTestDesktop(const CTestDesktop&) = delete;
    CTestDesktop& operator=(const CTestDesktop&) = delete;
    ~CTestDesktop()
    {
        m_Adapter.reset();
        m_Window->Release();
        m_Desktop.reset();
    }

    // Hosts the root (owned by the adapter) at (0, 0) of the window's content view.
    void Host(GUI::ILightWidget* root)
    {
        m_Adapter = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        m_Adapter->CreateNativeViewIn(m_Window->GetContentView()->GetHandle());
        Pump();
    }
    // Deletes the adapter and with it the tree it owns; a later destructor lets go of the rest.
    void DestroyTree() { m_Adapter.reset(); }
    bool HasTree() const { return m_Adapter != nullptr; }

    Desktop::CDesktop& Desk() { return *m_Desktop; }
    const std::shared_ptr<Desktop::CRunLoop>& Loop() const { return m_Loop; }
    Desktop::CDesktopWindow& Window() { return *m_Window; }
    // Runs the loop until nothing waits.
    void Pump()
    {
        for (int i = 0; i < 100 && m_Loop->GetPendingCallCount() != 0; ++i)
            m_Loop->RunOnce();
        m_Loop->RunOnce();
    }
    // Runs what waits now, but not what that posts.
    void RunOnce() { m_Loop->RunOnce(); }

private:
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<GUI::CLightWidgetAdapter> m_Adapter;
};

}  // namespace Zephal::WidgetsTest
