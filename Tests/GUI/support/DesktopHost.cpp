/*
 * Builds the test desktop, run by a manual clock, with one shown window, and tears it down; Host
 * puts an adapter into the window's content view, and Pump drains posted calls.
 */
#include "DesktopHost.h"

namespace Zephal::GUITest {

CDesktopHost::CDesktopHost() : loop(std::make_shared<Desktop::CRunLoop>())
{
    loop->SetClock(&clock);
    m_Desktop = std::make_unique<Desktop::CDesktop>(loop);
    m_Window = Desktop::CDesktopWindow::Create({0, 0, 300, 200}, m_Desktop.get());
    m_Window->Show(true);
}

CDesktopHost::~CDesktopHost()
{
    // The adapter goes first, while the window whose content view holds it still exists.
    adapter.reset();
    m_Window->Release();
    m_Desktop.reset();
}

GUI::CLightWidgetAdapter& CDesktopHost::Host(GUI::ILightWidget* root)
{
    adapter = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
    adapter->CreateNativeViewIn(ContentView());
    return *adapter;
}

void CDesktopHost::Pump()
{
    // Capped at 100 turns so that calls which keep posting calls cannot hang a test.
    for (int i = 0; i < 100 && loop->GetPendingCallCount() != 0; ++i)
        loop->RunOnce();
    loop->RunOnce();
}

}  // namespace Zephal::GUITest
