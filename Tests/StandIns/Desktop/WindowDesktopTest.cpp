// A window needs of its desktop only what IWindowDesktop offers: over a recording desktop it registers
// itself, takes its run loop, asks for and gives up the key, hands on Return, comes to the front and
// leaves when it is closed and destroyed, each through one call.
#include "Desktop/Views/WindowDesktop.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/DesktopWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;

// Implements IWindowDesktop by logging a word for each call the tests care about, so the calls a
// window makes can be compared in order. It also keeps the key window and a counter for order
// stamps.
class CRecordingDesktop : public IWindowDesktop
{
public:
    const std::shared_ptr<CRunLoop>& GetRunLoop() const override { return m_Loop; }
    void AddWindow(CDesktopWindow*) override { m_Calls.push_back("add"); }
    void RemoveWindow(CDesktopWindow*) override { m_Calls.push_back("remove"); }
    void OnWindowClosed(CDesktopWindow&) override { m_Calls.push_back("closed"); }
    CDesktopWindow* GetKeyWindow() const override { return m_Key; }
    void SetKeyWindow(CDesktopWindow* window) override
    {
        m_Calls.push_back(window != nullptr ? "key" : "no key");
        m_Key = window;
    }
    void ForgetViewsOf(const CDesktopView&) override { m_Calls.push_back("forget views"); }
    void DisplayWindow(CDesktopWindow&) override { m_Calls.push_back("display"); }
    // Each call returns the next stamp, 1, 2 and so on; the test reads m_Stamp to count OrderFront
    // calls.
    std::uint64_t TakeOrderStamp() override { return ++m_Stamp; }
    // Always reports that a default button took the event.
    bool ClickDefaultButtonFor(CDesktopWindow&, const CViewEvent&) override
    {
        m_Calls.push_back("return?");
        return true;
    }

    std::shared_ptr<CRunLoop> m_Loop = std::make_shared<CRunLoop>();
    std::vector<std::string> m_Calls;
    CDesktopWindow* m_Key = nullptr;
    std::uint64_t m_Stamp = 0;
};

TEST(WindowDesktopTest, AWindowReachesItsDesktopOnlyThroughTheInterface)
{
    CRecordingDesktop desktop;
    // Creating the window registers it with its desktop, which logs add.
    CDesktopWindow* window = CDesktopWindow::Create({0, 0, 100, 50}, &desktop);
    EXPECT_EQ(window->GetWindowDesktop(), &desktop);
    EXPECT_EQ(window->GetDesktop(), nullptr) << "not a CDesktop";
    EXPECT_EQ(desktop.m_Calls, (std::vector<std::string>{"add"}));

    desktop.m_Calls.clear();
    window->MakeKey();
    EXPECT_TRUE(window->IsKey());
    window->OrderFront();
    window->OrderFront();
    // Two OrderFront calls take two stamps and log nothing.
    EXPECT_EQ(desktop.m_Stamp, 2u);
    window->Display();
    CViewEvent returnKey;
    returnKey.m_Type = EViewEventType::KeyDown;
    returnKey.m_Key = EKey::Return;
    window->PassKeyOn(returnKey);
    window->Close();
    EXPECT_FALSE(window->IsKey());
    // Close gives up the key before it reports closed, so no key remains.
    EXPECT_EQ(desktop.m_Calls, (std::vector<std::string>{"key", "display", "return?", "no key", "closed"}));

    desktop.m_Calls.clear();
    // Releasing the last reference leads to exactly one remove call.
    window->Release();
    EXPECT_EQ(desktop.m_Calls, (std::vector<std::string>{"remove"}));
}

TEST(WindowDesktopTest, WindowsOfTwoDesktopsDoNotBecomeParentAndChild)
{
    CRecordingDesktop first, second;
    CDesktopWindow* a = CDesktopWindow::Create({0, 0, 10, 10}, &first);
    CDesktopWindow* b = CDesktopWindow::Create({0, 0, 10, 10}, &second);
    CDesktopWindow* c = CDesktopWindow::Create({0, 0, 10, 10}, &first);
    // A window of another desktop is refused as a parent; one of the same desktop is accepted.
    EXPECT_FALSE(b->SetParentWindow(a));
    EXPECT_TRUE(c->SetParentWindow(a));
    // c goes first, before its parent a.
    for (CDesktopWindow* window : {c, b, a})
        window->Release();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
