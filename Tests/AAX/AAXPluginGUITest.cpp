/*
 * Tests how the AAX plug-in GUI drives a plug-in's window controller. A recording controller logs
 * its open, close, show and hide calls, reports a size the test sets, and counts the listeners on
 * its size event. The fixture installs it as the test plug-in's GUI factory before the instance
 * creates its GUI. The cases check that attaching and detaching keep the resize listener balanced,
 * that the size query opens the controller once in a hidden frame window, what destroying the GUI
 * leaves behind, how sizes are clamped to the largest view side, and a plug-in that has no
 * controller.
 */
#include "AAX/AAXPluginGUI.h"
#include "Core/EventProvider.h"
#include "Desktop/Views/Desktop.h"
#include "Platform/NativeWindow.h"
#include "support/InstanceFixture.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

// A window controller that records its calls and counts the listeners of its size event.
class CRecordingWindow : public Zephal::Audio::Plugin::IPluginGUI
{
public:
    // Counting shows whether attaching added exactly one listener and whether detaching or
    // destroying removed it; any left over shows as a non-zero count.
    class CCountingEvent : public Zephal::Core::CEventProvider
    {
    public:
        void AddListener(Zephal::Core::ICommand* listener) override
        {
            ++m_Listeners;
            CEventProvider::AddListener(listener);
        }
        void RemoveListenerRef(Zephal::Core::ICommand*& listener, bool deleteIt) override
        {
            --m_Listeners;
            CEventProvider::RemoveListenerRef(listener, deleteIt);
        }
        int m_Listeners = 0;
    };

    void SetConnections(Zephal::Audio::Plugin::IPluginGUIConnections*) override {}
    bool Open(void* view) override
    {
        // The log tells an open with a parent view from one without.
        m_Log.push_back(view ? "open" : "open null");
        m_Open = true;
        m_Parent = view;
        return true;
    }
    void Close() override
    {
        m_Log.push_back("close");
        m_Open = false;
    }
    void Show(bool visible) override { m_Log.push_back(visible ? "show" : "hide"); }
    void GetSize(int& width, int& height) override
    {
        width = m_Width;
        height = m_Height;
    }
    // The controller itself serves as a non-null view handle, and only while it is open.
    void* GetNativeView() override { return m_Open ? this : nullptr; }
    void SetRect(int, int, int, int) override {}
    void Invalidate() override {}
    const char* GetTitle() override { return ""; }
    Zephal::Core::IEventProvider& GetStateChangedEvent() override { return m_StateChanged; }
    float GetOpacity() override { return 1.0f; }
    Zephal::Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    Zephal::Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return true; }

    // The size is stored before notifying, so a listener that calls GetSize sees the new values.
    void Resize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
        m_SizeChanged.Notify();
    }

    std::vector<std::string> m_Log;
    CCountingEvent m_SizeChanged;
    Zephal::Core::CEventProvider m_StateChanged;
    Zephal::Core::CEventProvider m_OpacityChanged;
    bool m_Open = false;
    void* m_Parent = nullptr;
    int m_Width = 300;
    int m_Height = 200;
};

class PluginGUITest : public InstanceFixture
{
protected:
    void SetUp() override
    {
        // The factory records each controller it makes in m_Window, so m_Window is non-null once
        // CreateGUI succeeds.
        TestPlugin().m_MakeGUI = [this] { return m_Window = new CRecordingWindow; };
        InstanceFixture::SetUp();
        ASSERT_TRUE(m_Instance->CreateGUI());
    }

    CRecordingWindow* m_Window = nullptr;
    Zephal::Desktop::CDesktopView m_HostView;
};

TEST_F(PluginGUITest, AttachingTwiceKeepsOneResizeListener)
{
    m_Instance->AttachGUIView(&m_HostView);
    // The second attach with the same view must not add a second listener.
    m_Instance->AttachGUIView(&m_HostView);
    EXPECT_EQ(m_Window->m_SizeChanged.m_Listeners, 1);
    EXPECT_EQ(m_Window->m_Parent, &m_HostView);
    m_Window->Resize(640, 480);
    // While attached, a controller resize reaches the instance's view size.
    EXPECT_EQ(m_Instance->GetViewSize().m_Vertical, 480.0f);
    EXPECT_EQ(m_Instance->GetViewSize().m_Horizontal, 640.0f);
    m_Instance->DetachGUIView();
    EXPECT_EQ(m_Window->m_SizeChanged.m_Listeners, 0);
    // After detaching, resizes are no longer forwarded, so the view size stays at 640.
    m_Window->Resize(10, 10);
    EXPECT_EQ(m_Instance->GetViewSize().m_Horizontal, 640.0f);
}

TEST_F(PluginGUITest, DetachingWithoutAttachingOnlyCloses)
{
    // With no attach, detaching logs only the close: there is no open or hide to undo.
    m_Instance->DetachGUIView();
    EXPECT_EQ(m_Window->m_Log, (std::vector<std::string>{"close"}));
}

TEST_F(PluginGUITest, SizeQueryOpensOnceInTheHiddenWindow)
{
    const auto& desktop = Zephal::Desktop::CDesktop::GetCurrent();
    const std::size_t windows = desktop.GetWindows().size();
    CHostPoint size{};
    // The first query opens the controller in the GUI's own frame window and reports its default
    // size of 300 x 200.
    EXPECT_EQ(m_Instance->GetGUI()->GetPreferredSize(&size), 0);
    EXPECT_EQ(size.m_Vertical, 200.0f);
    EXPECT_EQ(size.m_Horizontal, 300.0f);
    auto* gui = static_cast<CAAXPluginGUI*>(m_Instance->GetGUI());
    void* frame = gui->GetFrameWindow().GetNativeHandle();
    ASSERT_NE(frame, nullptr);
    // The parent given to Open is that frame's content view.
    EXPECT_EQ(m_Window->m_Parent, Zephal::GUI::GetNativeWindowContentView(frame));
    // A second query reuses the frame: the handle is unchanged, there is only one more desktop
    // window, the frame stays hidden and the log holds a single open.
    m_Instance->GetGUI()->GetPreferredSize(&size);
    EXPECT_EQ(gui->GetFrameWindow().GetNativeHandle(), frame);
    EXPECT_EQ(desktop.GetWindows().size(), windows + 1);
    EXPECT_FALSE(gui->GetFrameWindow().IsVisible());
    EXPECT_FALSE(gui->GetFrameWindow().IsShown());
    EXPECT_EQ(m_Window->m_Log, (std::vector<std::string>{"open"}));
    // A null output pointer gets its own result code instead of 0.
    EXPECT_EQ(m_Instance->GetGUI()->GetPreferredSize(nullptr), -20004);
}

TEST_F(PluginGUITest, DestroyingWithoutDetachLeavesNothingOnTheController)
{
    CHostPoint size{};
    m_Instance->GetGUI()->GetPreferredSize(&size);
    // Attaching after the hidden-window query leaves the GUI holding a size listener while
    // attached; destroying without a detach must still remove it.
    m_Instance->AttachGUIView(&m_HostView);
    m_Instance->DestroyGUI();
    EXPECT_EQ(m_Window->m_SizeChanged.m_Listeners, 0);
    m_Window->Resize(5, 5);         // would reach the freed object if a listener were left
    EXPECT_TRUE(m_Window->m_Open);  // opened in the host's view: the host closes it
}

TEST_F(PluginGUITest, ClosesWhatItOpenedInTheHiddenWindow)
{
    CHostPoint size{};
    m_Instance->GetGUI()->GetPreferredSize(&size);
    // A controller opened only in the hidden window is closed when the GUI is destroyed.
    m_Instance->DestroyGUI();
    EXPECT_FALSE(m_Window->m_Open);
}

// A skin of 16,384 x 16,384 pixels (or a controller reporting nonsense) never asks the host for a
// view beyond the largest one, neither in the size query nor when the controller resizes.
TEST_F(PluginGUITest, HostIsAskedForNoMoreThanTheLargestView)
{
    // The cases: 16,384 is clamped on both sides; exactly the largest side passes unchanged; one
    // more is clamped; a negative width becomes 0 and a height of 1 << 30 is clamped.
    constexpr int kLargest = CAAXPluginGUI::kLargestViewSide;
    const struct
    {
        int m_Width, m_Height;
        float m_Horizontal, m_Vertical;
    } cases[] = {{16384, 16384, kLargest, kLargest},
                 {kLargest, 300, kLargest, 300},
                 {kLargest + 1, 200, kLargest, 200},
                 {-5, 1 << 30, 0, kLargest}};
    // Attached, so the resize path is tested as well as the size query.
    m_Instance->AttachGUIView(&m_HostView);
    for (const auto& c : cases) {
        m_Window->m_Width = c.m_Width;
        m_Window->m_Height = c.m_Height;
        CHostPoint size{};
        EXPECT_EQ(m_Instance->GetGUI()->GetPreferredSize(&size), 0);
        EXPECT_EQ(size.m_Horizontal, c.m_Horizontal) << c.m_Width;
        EXPECT_EQ(size.m_Vertical, c.m_Vertical) << c.m_Height;
        // Resizing must clamp exactly as the query does.
        m_Window->Resize(c.m_Width, c.m_Height);
        EXPECT_EQ(m_Instance->GetViewSize().m_Horizontal, c.m_Horizontal) << c.m_Width;
        EXPECT_EQ(m_Instance->GetViewSize().m_Vertical, c.m_Vertical) << c.m_Height;
    }
}

TEST(PluginGUIWithoutControllerTest, ReportsNothingAndAttachesNothing)
{
    // No GUI factory is installed here, so the instance has no controller: the query overwrites
    // the {1, 1} with zero and attaching a null view still answers 0.
    CHost host(LinkedExports());
    ASSERT_EQ(host.Register(), 0);
    auto instance = host.CreateInstance(0, 0, {});
    ASSERT_TRUE(instance->CreateGUI());
    CHostPoint size{1, 1};
    EXPECT_EQ(instance->GetGUI()->GetPreferredSize(&size), 0);
    EXPECT_EQ(size.m_Vertical, 0.0f);
    EXPECT_EQ(instance->AttachGUIView(nullptr), 0);
    // Restores the shared test plug-in for the tests after this one.
    ResetTestPlugin();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
