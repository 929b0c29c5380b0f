/*
 * Checks how posted input reaches views: which view hears each event, in what order and with which
 * fields. A table of scripts runs first: each posts events for a 200 by 100 window, runs one Pump,
 * and compares the owners' log. In the log, points are in the receiving view's coordinates, "b" is
 * the button mask after the event, "m" the modifiers and "c" the click count. The single tests
 * after it cover key windows and the first responder, key text, commands posted from a handler,
 * views hidden or removed during input, closed windows, extreme values, the cursor and the
 * pointer's screen position.
 */
#include "Desktop/Loop/RunLoopInvoker.h"
#include "support/ViewRecorder.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;

// A script of injected events and the calls the views' owners receive. The window (200 by 100)
// holds A at (10, 10, 50, 50) and B at (100, 10, 50, 50); its content view has no owner.
struct CScriptCase
{
    const char* name;
    // Posts events only. Nothing is delivered until the test's Pump.
    std::function<void(CDesktop&, CDesktopWindow&)> script;
    // The log lines the owners of A and B are expected to write, in order.
    std::vector<std::string> calls;
};

class DesktopScriptTest : public ::testing::TestWithParam<CScriptCase>, public CDesktopFixture
{
protected:
    void SetUp() override
    {
        AddView("A", {10, 10, 50, 50});
        AddView("B", {100, 10, 50, 50});
        // Draw logging is off, so the log holds only input.
        Owner("A").m_LogsDraws = false;
        Owner("B").m_LogsDraws = false;
    }
};

TEST_P(DesktopScriptTest, DeliversTheScript)
{
    // All posted events wait in the queue, so one Pump delivers the whole script.
    GetParam().script(*m_Desktop, *m_Window);
    Pump();
    EXPECT_EQ(m_Log, GetParam().calls);
}

const CScriptCase kScripts[] = {
    {"MoveIntoAndOut",
     [](CDesktop& d, CDesktopWindow& w) {
         // Window (15, 15) minus A's origin (10, 10) gives A's (5, 5). A view's first move brings
         // an enter and then a move.
         d.PostMouseMove(w, {15, 15});
         d.PostMouseMove(w, {16, 17});
         // A's leave still carries A's coordinates: (80, 80) - (10, 10) = (70, 70). The content
         // view has no owner, so nothing logs its enter.
         d.PostMouseMove(w, {80, 80});
     },
     {"A enter (5,5) b0 m0", "A move (5,5) b0 m0", "A move (6,7) b0 m0", "A leave (70,70) b0 m0"}},
    {"StayingPutMovesNothing",
     [](CDesktop& d, CDesktopWindow& w) {
         d.PostMouseMove(w, {15, 15});
         // Moving to the same point a second time delivers nothing.
         d.PostMouseMove(w, {15, 15});
     },
     {"A enter (5,5) b0 m0", "A move (5,5) b0 m0"}},
    {"ClickMovesThePointerFirst",
     [](CDesktop& d, CDesktopWindow& w) {
         // A press where the pointer has not been gets an enter and a move first. The count
         // defaults to 1 and the mask shows the left button as b1.
         d.PostMouseDown(w, {20, 30});
         d.PostMouseUp(w, {20, 30});
     },
     {"A enter (10,20) b0 m0", "A move (10,20) b0 m0", "A down L c1 (10,20) b1 m0", "A up L c1 (10,20) b0 m0"}},
    {"PressDragOutReleaseOverAnother",
     [](CDesktop& d, CDesktopWindow& w) {
         d.PostMouseDown(w, {20, 30});
         // While the left button is held, each move goes as a drag to the press view, A. Hover
         // still changes, so A's leave and B's enter come before the drag.
         d.PostMouseMove(w, {80, 30});
         d.PostMouseMove(w, {110, 20});
         // The release goes to A, the press view, in A's coordinates: (110, 20) - (10, 10) = (100,
         // 10).
         d.PostMouseUp(w, {110, 20});
         // With no button held, B, now under the pointer, gets a plain move.
         d.PostMouseMove(w, {111, 20});
     },
     {"A enter (10,20) b0 m0", "A move (10,20) b0 m0", "A down L c1 (10,20) b1 m0", "A leave (70,20) b1 m0",
      "A drag L (70,20) b1 m0", "B enter (10,10) b1 m0", "A drag L (100,10) b1 m0", "A up L c1 (100,10) b0 m0",
      "B move (11,10) b0 m0"}},
    {"PressOnEmptyAreaDeliversNothing",
     [](CDesktop& d, CDesktopWindow& w) {
         // The press lands on the ownerless content view, which then takes the drags and the
         // release, so A only hears its enter.
         d.PostMouseDown(w, {80, 80});
         d.PostMouseMove(w, {20, 20});
         d.PostMouseUp(w, {20, 20});
     },
     {"A enter (10,10) b1 m0"}},
    {"DoubleClickCarriesTheCounts",
     [](CDesktop& d, CDesktopWindow& w) {
         // The click count is passed through as posted, so the second pair shows c2.
         d.PostMouseDown(w, {20, 20}, EMouseButton::Left, 1);
         d.PostMouseUp(w, {20, 20}, EMouseButton::Left, 1);
         d.PostMouseDown(w, {20, 20}, EMouseButton::Left, 2);
         d.PostMouseUp(w, {20, 20}, EMouseButton::Left, 2);
     },
     {"A enter (10,10) b0 m0", "A move (10,10) b0 m0", "A down L c1 (10,10) b1 m0", "A up L c1 (10,10) b0 m0",
      "A down L c2 (10,10) b1 m0", "A up L c2 (10,10) b0 m0"}},
    {"RightPressInALeftDragGoesUnderThePointer",
     [](CDesktop& d, CDesktopWindow& w) {
         d.PostMouseDown(w, {20, 20});
         d.PostMouseMove(w, {110, 20});
         // A second press goes to the view under the pointer, B. The mask then holds both buttons
         // as b3.
         d.PostMouseDown(w, {110, 20}, EMouseButton::Right);
         // Drags still follow the left press to A.
         d.PostMouseMove(w, {111, 20});
         // The right release goes to B, the view that took the right press, and the mask drops
         // back to b1.
         d.PostMouseUp(w, {111, 20}, EMouseButton::Right);
         d.PostMouseUp(w, {111, 20});
     },
     {"A enter (10,10) b0 m0", "A move (10,10) b0 m0", "A down L c1 (10,10) b1 m0", "A leave (100,10) b1 m0",
      "B enter (10,10) b1 m0", "A drag L (100,10) b1 m0", "B down R c1 (10,10) b3 m0", "A drag L (101,10) b3 m0",
      "B up R c1 (11,10) b1 m0", "A up L c1 (101,10) b0 m0"}},
    {"RightDragGoesToTheRightPress",
     [](CDesktop& d, CDesktopWindow& w) {
         d.PostMouseDown(w, {110, 20}, EMouseButton::Right);
         // The right press made B the press view, so its drag arrives at B's (20 - 100, 10) =
         // (-80, 10).
         d.PostMouseMove(w, {20, 20});
         d.PostMouseUp(w, {20, 20}, EMouseButton::Right);
     },
     {"B enter (10,10) b0 m0", "B move (10,10) b0 m0", "B down R c1 (10,10) b2 m0", "B leave (-80,10) b2 m0",
      "A enter (10,10) b2 m0", "B drag R (-80,10) b2 m0", "B up R c1 (-80,10) b0 m0"}},
    {"OtherButtonDrags",
     [](CDesktop& d, CDesktopWindow& w) {
         // The Other button shows up as O and as mask b4, and it drags just as the others do.
         d.PostMouseDown(w, {20, 20}, EMouseButton::Other);
         d.PostMouseMove(w, {21, 20});
         d.PostMouseUp(w, {21, 20}, EMouseButton::Other);
     },
     {"A enter (10,10) b0 m0", "A move (10,10) b0 m0", "A down O c1 (10,10) b4 m0", "A drag O (11,10) b4 m0",
      "A up O c1 (11,10) b0 m0"}},
    {"WheelKeepsItsFraction",
     [](CDesktop& d, CDesktopWindow& w) {
         d.PostWheel(w, {20, 20}, 0.6);
         // Deltas reach the view unrounded.
         d.PostWheel(w, {20, 20}, -1.7);
         // The wheel moves the pointer to (80, 80) first, so A gets a leave. The wheel itself goes
         // to the ownerless content view.
         d.PostWheel(w, {80, 80}, 3.0);
     },
     {"A enter (10,10) b0 m0", "A move (10,10) b0 m0", "A wheel 0.6 (10,10) b0 m0", "A wheel -1.7 (10,10) b0 m0",
      "A leave (70,70) b0 m0"}},
    {"ExitLeavesTheHoveredView",
     [](CDesktop& d, CDesktopWindow& w) {
         d.PostMouseMove(w, {20, 20});
         d.PostMouseExit();
         // Once nothing is hovered, a second exit delivers nothing.
         d.PostMouseExit();
     },
     {"A enter (10,10) b0 m0", "A move (10,10) b0 m0", "A leave (10,10) b0 m0"}},
    {"ModifiersReachTheMouseEvents",
     [](CDesktop& d, CDesktopWindow& w) {
         // Shift and Alt show as m5. After PostModifiers(0), the next move shows m0.
         d.PostModifiers(kShiftModifier | kAltModifier);
         d.PostMouseMove(w, {20, 20});
         d.PostModifiers(0);
         d.PostMouseMove(w, {21, 20});
     },
     {"A enter (10,10) b0 m5", "A move (10,10) b0 m5", "A move (11,10) b0 m0"}},
    {"KeysWithoutAFirstResponderGoNowhere",
     [](CDesktop& d, CDesktopWindow& w) {
         // The window is key, but no view is first responder, so the key reaches no owner.
         w.MakeKey();
         d.PostKeyDown(EKey::Character, U'a');
     },
     {}},
};

// Each instance is named after its case, so a failure names the script.
INSTANTIATE_TEST_SUITE_P(Scripts, DesktopScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

class DesktopInputTest : public ::testing::Test, public CDesktopFixture
{
protected:
    void SetUp() override
    {
        m_A = AddView("A", {10, 10, 50, 50});
        m_B = AddView("B", {100, 10, 50, 50});
        Owner("A").m_LogsDraws = false;
        Owner("B").m_LogsDraws = false;
    }

    CDesktopView* m_A = nullptr;
    CDesktopView* m_B = nullptr;
};

TEST_F(DesktopInputTest, LeftPressMakesTheWindowKeyAndAnAcceptingViewFirstResponder)
{
    Owner("A").m_AcceptsFirstResponder = true;
    // B does not accept the first responder role, so the press makes the window key but sets no
    // first responder.
    m_Desktop->PostMouseDown(*m_Window, {110, 20}, EMouseButton::Left);  // B refuses: nothing changes
    m_Desktop->PostMouseUp(*m_Window, {110, 20});
    // A accepts, but only a left press assigns the first responder.
    m_Desktop->PostMouseDown(*m_Window, {20, 20}, EMouseButton::Right);  // a right press never focuses
    m_Desktop->PostMouseUp(*m_Window, {20, 20}, EMouseButton::Right);
    Pump();
    EXPECT_TRUE(m_Window->IsKey());
    EXPECT_EQ(m_Window->GetFirstResponder(), nullptr);
    m_Log.clear();
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    // Key events go to the first responder and carry the pointer's place and the held button.
    // Return logs as k2 and its character as 13.
    m_Desktop->PostKeyDown(EKey::Return, U'\r');
    // A modifier change is delivered to the first responder as its own event. Shift shows as m1 in
    // it and in the key up that follows.
    m_Desktop->PostModifiers(kShiftModifier);
    m_Desktop->PostKeyUp(EKey::Character, U'A');
    Pump();
    EXPECT_EQ(m_Window->GetFirstResponder(), m_A);
    EXPECT_TRUE(m_A->IsFocused());
    // "A become" comes before the press that caused it.
    const std::vector<std::string> expected{"A become", "A down L c1 (10,10) b1 m0", "A keydown k2 '13' (10,10) b1 m0",
                                            "A modifiers (10,10) b1 m1", "A keyup k1 '65' (10,10) b1 m1"};
    EXPECT_EQ(m_Log, expected);
}

// A menu shown over the key window takes its clicks but not the keyboard: the window keeps it.
TEST_F(DesktopInputTest, LeftPressOnAMenuLeavesTheKeyWindowAsItIs)
{
    m_Window->MakeKey();
    CDesktopWindow* menu = CDesktopWindow::Create({30, 30, 80, 40}, m_Desktop.get());
    // The window is marked as a menu before Show, and as a menu it takes the click without
    // becoming key.
    menu->SetPopUpKind(EPopUpKind::Menu);
    menu->Show(true);
    m_Desktop->PostMouseDown(*menu, {10, 10}, EMouseButton::Left);
    m_Desktop->PostMouseUp(*menu, {10, 10});
    Pump();
    EXPECT_TRUE(m_Window->IsKey());
    menu->Close();
    Pump();
    // Closing the menu does not move the keys, so the main window is still key.
    EXPECT_TRUE(m_Window->IsKey());
    // The test releases the reference that Create returned.
    menu->Release();
}

TEST_F(DesktopInputTest, KeysFollowTheKeyWindow)
{
    Owner("A").m_AcceptsFirstResponder = true;
    // A can be first responder while its window is not key, but it is not focused yet.
    ASSERT_TRUE(m_Window->MakeFirstResponder(m_A));
    // This key is not delivered, because no window is key.
    m_Desktop->PostKeyDown(EKey::Escape, 0x1B);  // the window is not key yet
    Pump();
    EXPECT_FALSE(m_A->IsFocused());
    m_Window->MakeKey();
    m_Desktop->PostKeyDown(EKey::Escape, 0x1B);
    Pump();
    EXPECT_TRUE(m_A->IsFocused());
    // The pointer never came: it is at the screen's origin.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A become", "A keydown k5 '27' (-60,-70) b0 m0"}));
}

// What a key carries to the first responder: its whole text, and its one character only when the
// text is one character long.
TEST_F(DesktopInputTest, AKeyCarriesItsWholeTextAndItsCharacterOnlyWhenSingle)
{
    struct CCase
    {
        const char* name;
        std::function<void(CDesktop&)> post;
        EViewEventType type;
        char32_t character;
        std::vector<char32_t> text;
    };
    const CCase cases[] = {
        {"ComposedTwoCharacters",
         [](CDesktop& d) { d.PostKeyDown(EKey::Character, CKeyText::FromUTF8("J\xCC\x81")); },
         EViewEventType::KeyDown,
         0,
         {U'J', 0x301}},
        {"ReleaseOfAComposition",
         [](CDesktop& d) { d.PostKeyUp(EKey::Character, CKeyText::FromUTF8("ab")); },
         EViewEventType::KeyUp,
         0,
         {U'a', U'b'}},
        {"OneCharacterAsText",
         [](CDesktop& d) { d.PostKeyDown(EKey::Character, CKeyText(char32_t(0xE9))); },
         EViewEventType::KeyDown,
         0xE9,
         {0xE9}},
        {"OneCharacter",
         [](CDesktop& d) { d.PostKeyDown(EKey::Return, U'\r'); },
         EViewEventType::KeyDown,
         U'\r',
         {U'\r'}},
        {"NoCharacter", [](CDesktop& d) { d.PostKeyDown(EKey::Up); }, EViewEventType::KeyDown, 0, {}},
        {"OversizeTextCut",
         [](CDesktop& d) { d.PostKeyDown(EKey::Character, CKeyText::FromUTF8(std::string(100, 'q'))); },
         EViewEventType::KeyDown, 0, std::vector<char32_t>(CKeyText::kCapacity, U'q')},
    };
    Owner("A").m_AcceptsFirstResponder = true;
    m_Window->MakeKey();
    ASSERT_TRUE(m_Window->MakeFirstResponder(m_A));
    std::vector<CViewEvent> heard;
    Owner("A").m_OnInput = [&](CDesktopView&, const CViewEvent& event) { heard.push_back(event); };
    for (const CCase& c : cases) {
        // SCOPED_TRACE puts the case name on any failure inside this loop turn.
        SCOPED_TRACE(c.name);
        heard.clear();
        c.post(*m_Desktop);
        Pump();
        // Each post must reach A exactly once.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].m_Type, c.type);
        EXPECT_EQ(heard[0].m_Character, c.character);
        EXPECT_EQ(std::vector<char32_t>(heard[0].m_Text.begin(), heard[0].m_Text.end()), c.text);
    }
}

TEST_F(DesktopInputTest, APostedCommandRunsAfterTheEvent)
{
    CRunLoopInvoker invoker(m_Loop);
    Owner("A").m_OnInput = [&](CDesktopView&, const CViewEvent& event) {
        if (event.m_Type == EViewEventType::MouseDown)
            invoker.Post(new CDelegateCommandForTest([this] { m_Log.push_back("posted"); }), true);
    };
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    Pump();
    m_Desktop->PostMouseUp(*m_Window, {20, 20});
    Pump();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A enter (10,10) b0 m0", "A move (10,10) b0 m0",
                                               "A down L c1 (10,10) b1 m0", "posted", "A up L c1 (10,10) b0 m0"}));
}

TEST_F(DesktopInputTest, AHiddenViewTakesNothing)
{
    m_A->SetHidden(true);
    m_Desktop->PostMouseMove(*m_Window, {20, 20});
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    m_Desktop->PostWheel(*m_Window, {20, 20}, 1.0);
    Pump();
    // Hit testing skips a hidden view, so the move, press and wheel go to the ownerless content
    // view.
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(m_Desktop->GetHoveredView(), m_Window->GetContentView());
}

TEST_F(DesktopInputTest, ARemovedPressViewTakesItsReleaseAlong)
{
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    Pump();
    m_A->RemoveFromSuperview();  // A is gone: its owner was told
    m_Log.clear();
    m_Desktop->PostMouseMove(*m_Window, {110, 20});
    m_Desktop->PostMouseUp(*m_Window, {110, 20});
    Pump();
    // The move reaches B as an enter with b1, since the button is still held. The drag and the
    // release have no press view left, so neither is delivered.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"B enter (10,10) b1 m0"}));
    // The release still clears the button mask.
    EXPECT_EQ(m_Desktop->GetButtons(), 0u);
}

TEST_F(DesktopInputTest, AViewMayGoWhileItHandlesItsOwnEvent)
{
    Owner("A").m_LogsLifecycle = true;
    Owner("A").m_OnInput = [](CDesktopView& view, const CViewEvent& event) {
        if (event.m_Type == EViewEventType::MouseDown)
            view.RemoveFromSuperview();
    };
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    m_Desktop->PostMouseMove(*m_Window, {21, 20});
    m_Desktop->PostMouseUp(*m_Window, {21, 20});
    Pump();
    // Removing A inside its own handler ends its events. The later move and release deliver
    // nothing more to it, and its lifecycle entries come last.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A enter (10,10) b0 m0", "A move (10,10) b0 m0",
                                               "A down L c1 (10,10) b1 m0", "A out of window", "A destroyed"}));
    // Hover falls back to the content view under the pointer.
    EXPECT_EQ(m_Desktop->GetHoveredView(), m_Window->GetContentView());
}

TEST_F(DesktopInputTest, EventsForAClosedOrReleasedWindowAreDropped)
{
    CDesktopWindow* other = CDesktopWindow::Create({0, 0, 50, 50}, m_Desktop.get());
    m_Desktop->PostMouseDown(*other, {5, 5});
    m_Desktop->PostMouseDown(*m_Window, {20, 20});
    // The event already queued for m_Window is dropped after Close.
    m_Window->Close();
    // Releasing the test's reference while an event for the window is still queued must not drop
    // that event's use of it.
    other->Release();  // the queued event keeps it until it ran
    Pump();
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(m_Desktop->GetWindows().size(), 1u);
}

TEST_F(DesktopInputTest, HostileCoordinatesAndDeltasPassUntouched)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> deltas;
    Owner("A").m_OnInput = [&](CDesktopView&, const CViewEvent& event) {
        if (event.m_Type == EViewEventType::Wheel)
            deltas.push_back(event.m_WheelDelta);
    };
    const int extremes[] = {std::numeric_limits<int>::min(), -1, 0, 199, 200, std::numeric_limits<int>::max()};
    for (int x : extremes) {
        for (int y : extremes)
            m_Desktop->PostMouseMove(*m_Window, {x, y});
    }
    m_Desktop->PostWheel(*m_Window, {20, 20}, 1e30);
    m_Desktop->PostWheel(*m_Window, {20, 20}, -1e30);
    m_Desktop->PostWheel(*m_Window, {20, 20}, nan);
    Pump();
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_EQ(deltas[0], 1e30);
    EXPECT_EQ(deltas[1], -1e30);
    // NaN never compares equal to anything, so isnan checks that it came through.
    EXPECT_TRUE(std::isnan(deltas[2]));
}

TEST_F(DesktopInputTest, TheCursorShownIsRecorded)
{
    EXPECT_EQ(m_Desktop->GetCursorShape(), ECursorShape::Arrow);
    CPlatformCursor* hand = GetCursorForShape(1);
    m_Desktop->SetCursor(hand);
    // Setting the same cursor again does not count as a change.
    m_Desktop->SetCursor(hand);
    hand->Release();  // the desktop keeps its own reference
    EXPECT_EQ(m_Desktop->GetCursorShape(), ECursorShape::PointingHand);
    EXPECT_EQ(m_Desktop->GetCursorChangeCount(), 1);
    // Null brings back the arrow and counts as one more change.
    m_Desktop->SetCursor(nullptr);
    EXPECT_EQ(m_Desktop->GetCursorShape(), ECursorShape::Arrow);
    EXPECT_EQ(m_Desktop->GetCursorChangeCount(), 2);
}

TEST_F(DesktopInputTest, ThePointerIsKnownOnTheScreen)
{
    m_Desktop->PostMouseMove(*m_Window, {20, 30});
    Pump();
    EXPECT_EQ(m_Desktop->GetPointerWindow(), m_Window);
    // Window point (20, 30) is screen (70, 90), so this window's origin is at screen (50, 60).
    EXPECT_EQ(m_Desktop->GetPointerScreenLocation(), C2DPoint(70, 90));
    EXPECT_EQ(m_Desktop->GetHoveredView(), m_A);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
