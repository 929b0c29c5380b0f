// While a window runs modally, the user's input to the desktop's other windows is dropped (a press
// or a key raises the modal window instead); the modal window, its child windows and pop-ups take
// input as usual.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Views/Desktop.h"
#include "support/ViewRecorder.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;

// The fixture's window with view A (taking the keyboard), and a second window "M" (300 x 200 at
// (400, 300)) with view M over all of it, which runs modally in the cases.
class DesktopModalSessionTest : public ::testing::Test, public CDesktopFixture
{
protected:
    DesktopModalSessionTest()
    {
        AddView("A", {10, 10, 50, 50});
        Owner("A").m_LogsDraws = false;
        Owner("A").m_AcceptsFirstResponder = true;
        m_Modal = CDesktopWindow::Create({400, 300, 300, 200}, m_Desktop.get());
        AddView("M", {0, 0, 300, 200}, m_Modal->GetContentView());
        Owner("M").m_LogsDraws = false;
        Owner("M").m_AcceptsFirstResponder = true;
        m_Modal->Show(true);
        m_Window->MakeKey();
        m_Window->MakeFirstResponder(m_Window->GetContentView()->GetSubviews()[0]);
        m_Window->OrderFront();
        Pump();
        m_Log.clear();
    }
    ~DesktopModalSessionTest() override { m_Modal->Release(); }

    // What A heard (its name starts each of its lines).
    std::vector<std::string> LinesOf(const std::string& name) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_Log) {
            if (line.rfind(name + " ", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    bool ModalIsInFront() const { return m_Desktop->GetWindowsInStackingOrder().back() == m_Modal; }

    CDesktopWindow* m_Modal = nullptr;
};

struct CBlockedInputCase
{
    const char* name;
    std::function<void(DesktopModalSessionTest&, CDesktopWindow& other)> play;
    // Whether the gesture brings the modal window forward with the keyboard.
    bool raises;
};

class DesktopBlockedInputTest : public DesktopModalSessionTest, public ::testing::WithParamInterface<CBlockedInputCase>
{
};

TEST_P(DesktopBlockedInputTest, OtherWindowsHearNothingWhileAWindowRunsModally)
{
    {
        const CModalSession session(*m_Modal);
        EXPECT_EQ(m_Desktop->GetModalWindow(), m_Modal);
        EXPECT_TRUE(m_Desktop->IsBlockedByModal(*m_Window));
        EXPECT_FALSE(m_Desktop->IsBlockedByModal(*m_Modal));
        GetParam().play(*this, *m_Window);
        Pump();
        EXPECT_EQ(LinesOf("A"), std::vector<std::string>{});
        EXPECT_EQ(m_Modal->IsKey(), GetParam().raises);
        EXPECT_EQ(ModalIsInFront(), GetParam().raises);
        // The pointer is over no window that takes input.
        EXPECT_EQ(m_Desktop->GetPointerWindow(), nullptr);
    }
    // The run is over: the same gesture reaches A again.
    EXPECT_EQ(m_Desktop->GetModalWindow(), nullptr);
    m_Window->MakeKey();
    m_Log.clear();
    GetParam().play(*this, *m_Window);
    Pump();
    EXPECT_NE(LinesOf("A"), std::vector<std::string>{});
}

const CBlockedInputCase kBlockedInputCases[] = {
    {"RightClick",
     [](DesktopModalSessionTest& t, CDesktopWindow& w) {
         t.m_Desktop->PostMouseDown(w, {20, 20}, EMouseButton::Right);
         t.m_Desktop->PostMouseUp(w, {20, 20}, EMouseButton::Right);
     },
     true},
    {"LeftClick",
     [](DesktopModalSessionTest& t, CDesktopWindow& w) {
         t.m_Desktop->PostMouseDown(w, {20, 20});
         t.m_Desktop->PostMouseUp(w, {20, 20});
     },
     true},
    {"Move",
     [](DesktopModalSessionTest& t, CDesktopWindow& w) {
         t.m_Desktop->PostMouseMove(w, {20, 20});
     },
     false},
    {"Wheel",
     [](DesktopModalSessionTest& t, CDesktopWindow& w) {
         t.m_Desktop->PostWheel(w, {20, 20}, 1.0);
     },
     false},
    {"KeyToTheKeyWindow", [](DesktopModalSessionTest& t, CDesktopWindow&) { t.m_Desktop->PostTyping("a"); }, true},
};

INSTANTIATE_TEST_SUITE_P(Gestures, DesktopBlockedInputTest, ::testing::ValuesIn(kBlockedInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopModalSessionTest, TheModalWindowItsChildrenAndPopUpsTakeInput)
{
    CDesktopWindow* child = CDesktopWindow::Create({420, 320, 50, 50}, m_Desktop.get());
    AddView("C", {0, 0, 50, 50}, child->GetContentView());
    ASSERT_TRUE(child->SetParentWindow(m_Modal));
    CDesktopWindow* menu = CDesktopWindow::Create({100, 100, 80, 40}, m_Desktop.get());
    menu->SetPopUpKind(EPopUpKind::Menu);
    AddView("P", {0, 0, 80, 40}, menu->GetContentView());
    for (CDesktopWindow* window : {child, menu})
        window->Show(true);
    Pump();
    m_Log.clear();
    {
        const CModalSession session(*m_Modal);
        for (CDesktopWindow* window : {m_Modal, child, menu}) {
            m_Desktop->PostMouseDown(*window, {5, 5});
            m_Desktop->PostMouseUp(*window, {5, 5});
        }
        Pump();
    }
    for (const char* name : {"M", "C", "P"})
        EXPECT_NE(LinesOf(name), std::vector<std::string>{}) << name;
    child->Release();
    menu->Release();
}

// A button held on A before the run is let go where it was pressed; the press that follows is not.
TEST_F(DesktopModalSessionTest, AReleaseOfAPressBeforeTheRunReachesItsView)
{
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    Pump();
    m_Log.clear();
    const CModalSession session(*m_Modal);
    m_Desktop->PostMouseUp(*m_Window, {25, 25});
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    m_Desktop->PostMouseUp(*m_Window, {20, 20});
    Pump();
    // (A hears the pointer leave: it is over no window that takes input now.)
    std::vector<std::string> buttons;
    for (const std::string& line : LinesOf("A")) {
        if (line.rfind("A up", 0) == 0 || line.rfind("A down", 0) == 0)
            buttons.push_back(line.substr(0, 6));
    }
    EXPECT_EQ(buttons, std::vector<std::string>{"A up L"});
    EXPECT_EQ(m_Desktop->GetButtons(), 0u);
}

// A key typed while a blocked window is key goes on to the modal window that it raises, and so do
// the keys after it; none reaches the blocked window.
TEST_F(DesktopModalSessionTest, KeysForABlockedWindowGoToTheModalWindow)
{
    m_Modal->MakeFirstResponder(m_Modal->GetContentView()->GetSubviews()[0]);
    const CModalSession session(*m_Modal);
    m_Desktop->PostTyping("ab");
    m_Desktop->PostKeyDown(EKey::Escape, 0x1B);
    Pump();
    std::vector<std::string> keys;
    for (const std::string& line : LinesOf("M")) {
        if (line.rfind("M key", 0) == 0)
            keys.push_back(line.substr(0, line.find(" (")));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"M keydown k1 '97'", "M keyup k1 '97'", "M keydown k1 '98'",
                                              "M keyup k1 '98'", "M keydown k5 '27'"}));
    EXPECT_EQ(LinesOf("A"), std::vector<std::string>{});
}

// A click of a control (the user's, as scripted) in a blocked window does nothing.
TEST_F(DesktopModalSessionTest, ControlsOfBlockedWindowsTakeNoClicks)
{
    CDesktopButton button;
    m_Window->GetContentView()->AddSubview(&button.GetView());
    int clicks = 0;
    class CListener : public IControlListener
    {
    public:
        explicit CListener(int& count) : m_Count(count) {}
        void OnControlClicked(CDesktopControl&) override { ++m_Count; }

    private:
        int& m_Count;
    } listener(clicks);
    button.SetListener(&listener);
    {
        const CModalSession session(*m_Modal);
        m_Desktop->PostClick(button);
        Pump();
        EXPECT_EQ(clicks, 0);
    }
    m_Desktop->PostClick(button);
    Pump();
    EXPECT_EQ(clicks, 1);
    button.SetListener(nullptr);
    button.GetView().RemoveFromSuperview();
}

// Runs nest: the innermost decides, and the outer one blocks again once it ended.
TEST_F(DesktopModalSessionTest, NestedRunsBlockAllButTheInnermost)
{
    CDesktopWindow* inner = CDesktopWindow::Create({10, 10, 40, 40}, m_Desktop.get());
    inner->Show(true);
    {
        const CModalSession outer(*m_Modal);
        {
            const CModalSession innerSession(*inner);
            EXPECT_EQ(m_Desktop->GetModalWindow(), inner);
            EXPECT_TRUE(m_Desktop->IsBlockedByModal(*m_Modal));
            m_Desktop->PostMouseDown(*m_Modal, {5, 5});
            Pump();
            EXPECT_TRUE(inner->IsKey());
            EXPECT_EQ(LinesOf("M"), std::vector<std::string>{});
        }
        EXPECT_EQ(m_Desktop->GetModalWindow(), m_Modal);
        EXPECT_TRUE(m_Desktop->IsBlockedByModal(*inner));
    }
    inner->Release();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
