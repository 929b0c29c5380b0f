#pragma once

// One widget tree hosted by a light-widget adapter in a shown 300 x 200 desktop window, on the test
// thread's run loop with a manual clock, so that scripted input reaches the widgets through the
// toolkit's routing.
#include "Desktop/Desktop.h"
#include "Desktop/DesktopWindow.h"
#include "Desktop/ManualClock.h"
#include "Desktop/RunLoop.h"
#include "GUI/LightWidgetAdapter.h"

#include <memory>

namespace Zephal::WidgetsTest {

class CHostedWidget
{
public:
    // Hosts the root (owned by the adapter) at (0, 0) of the window's content view.
    explicit CHostedWidget(GUI::ILightWidget* root) : m_Loop(std::make_shared<Desktop::CRunLoop>())
    {
        m_Loop->SetClock(&m_Clock);
        m_Desktop = std::make_unique<Desktop::CDesktop>(m_Loop);
        m_Window = Desktop::CDesktopWindow::Create({0, 0, 300, 200}, m_Desktop.get());
        m_Window->Show(true);
        m_Adapter = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        m_Adapter->CreateNativeViewIn(m_Window->GetContentView()->GetHandle());
        Pump();
    }
    CHostedWidget(const CHostedWidget&) = delete;
    CHostedWidget& operator=(const CHostedWidget&) = delete;
    ~CHostedWidget()
    {
        m_Adapter.reset();
        m_Window->Release();
        m_Desktop.reset();
    }

    Desktop::CDesktop& Desk() { return *m_Desktop; }
    const std::shared_ptr<Desktop::CRunLoop>& Loop() const { return m_Loop; }
    // Deletes the adapter and with it the tree it owns; a later destructor lets go of the rest.
    void DestroyTree() { m_Adapter.reset(); }
    bool HasTree() const { return m_Adapter != nullptr; }
    Desktop::CDesktopWindow& Window() { return *m_Window; }
    // Runs the loop until nothing waits.
    void Pump()
    {
        for (int i = 0; i < 100 && m_Loop->GetPendingCallCount() != 0; ++i)
            m_Loop->RunOnce();
        m_Loop->RunOnce();
    }

private:
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<GUI::CLightWidgetAdapter> m_Adapter;
};

}  // namespace Zephal::WidgetsTest
