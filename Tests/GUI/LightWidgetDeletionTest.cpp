// A widget's own input handler deletes the widget, or the branch of the tree that holds it, while the
// event is being routed to it through the adapter. Nothing may touch the freed widgets afterwards
// (ASan sees it), and the tree goes on taking input.
#include "support/DesktopHost.h"
#include "support/InputEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::EKey;
using Desktop::EMouseButton;

// Logging targets that, after logging the operation named by trigger, run kill once.
class CKillingTargets : public CLoggingTargets
{
public:
    using CLoggingTargets::CLoggingTargets;

    // Every override lets the logging base record the call first and only then fires. So the log
    // shows the operation, and the deletion happens while the adapter is still inside that same
    // dispatch.
    void OnLButtonDown(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnLButtonDown(e);
        Fire("down");
    }
    void OnLButtonUp(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnLButtonUp(e);
        Fire("up");
    }
    void OnLButtonClick(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnLButtonClick(e);
        Fire("click");
    }
    void OnLButtonDblClick(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnLButtonDblClick(e);
        Fire("dblclick");
    }
    void OnRButtonDown(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnRButtonDown(e);
        Fire("rdown");
    }
    void OnRButtonUp(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnRButtonUp(e);
        Fire("rup");
    }
    void OnRButtonClick(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnRButtonClick(e);
        Fire("rclick");
    }
    void OnMouseEnter(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnMouseEnter(e);
        Fire("enter");
    }
    void OnMouseMove(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnMouseMove(e);
        Fire("move");
    }
    void OnMouseHover(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnMouseHover(e);
        Fire("hover");
    }
    void OnMouseLeave(const GUI::IEvent& e) override
    {
        CLoggingTargets::OnMouseLeave(e);
        Fire("leave");
    }
    void OnMouseDrag(const GUI::IMouseEvent& e) override
    {
        CLoggingTargets::OnMouseDrag(e);
        Fire("drag");
    }
    void OnMouseWheel(const GUI::IMouseWheelEvent& e) override
    {
        CLoggingTargets::OnMouseWheel(e);
        Fire("wheel");
    }
    void OnKeyDown(const GUI::IKeyEvent& e) override
    {
        CLoggingTargets::OnKeyDown(e);
        Fire("keydown");
    }
    void OnKeyUp(const GUI::IKeyEvent& e) override
    {
        CLoggingTargets::OnKeyUp(e);
        Fire("keyup");
    }
    void OnKeyEvent(const GUI::IKeyEvent& e) override
    {
        CLoggingTargets::OnKeyEvent(e);
        Fire("keyevent");
    }
    // The base's answer is computed before Fire may delete the widget, so the adapter still gets a
    // valid bool after the object that answered is gone.
    bool AcceptsKey(const GUI::IKeyEvent& e) override
    {
        const bool accepted = CLoggingTargets::AcceptsKey(e);
        Fire("acceptskey");
        return accepted;
    }
    void OnSetFocus(const GUI::IEvent& e) override
    {
        CLoggingTargets::OnSetFocus(e);
        Fire("setfocus");
    }
    void OnKillFocus(const GUI::IEvent& e) override
    {
        CLoggingTargets::OnKillFocus(e);
        Fire("killfocus");
    }

    std::string trigger;
    std::function<void()> kill;

private:
    // The pending function is moved out of kill before it runs, so it fires at most once even if
    // the deletion re-enters a handler with the same trigger. It also matters because kill lives
    // inside this targets object, which is a member of the widget being deleted: the call runs a
    // temporary that outlives the delete, not the member it frees.
    void Fire(const char* name)
    {
        if (trigger == name && kill)
            std::exchange(kill, nullptr)();
    }
};

// Both the mouse and the keyboard user target point at the targets member, so the targets object
// dies with the widget. Deleting W from inside a handler frees the very object whose method is
// still on the stack.
class CKillingWidget : public CTestWidget
{
public:
    // The name is passed to the targets, so log entries read "W down (10,10)" and so on.
    CKillingWidget(const std::string& name, CCallLog& log, Core::C2DPoint position, Core::C2DSize size)
        : CTestWidget(position, size), targets(name, log)
    {
    }
    GUI::IMouseTarget* GetUserMouseTarget() override { return &targets; }
    GUI::IKeyboardTarget* GetUserKeyboardTarget() override { return &targets; }
    CKillingTargets targets;
};

// Root R (300 x 200, takes no point) holds the branch P (10,10 120x100) with W (10,10 50x50), that is
// W covers (20,20)-(69,69) of the window, and a bystander B at (200,20 50x50).
class CDeletionFixture : public CDesktopHost
{
public:
    // W's and P's destroyed fields point at the fixture's counters, which the tests read to see
    // whether a deletion happened. Pumping and then clearing the log keeps setup traffic out of
    // every later comparison.
    CDeletionFixture()
    {
        root = new CLoggingWidget("R", log, {0, 0}, {300, 200});
        root->SetMouseSensitive(false);
        branch = new CLoggingWidget("P", log, {10, 10}, {120, 100});
        widget = new CKillingWidget("W", log, {10, 10}, {50, 50});
        bystander = new CLoggingWidget("B", log, {200, 20}, {50, 50});
        widget->destroyed = &widgetsDestroyed;
        branch->destroyed = &branchesDestroyed;
        root->AddChild(branch, true);
        branch->AddChild(widget, true);
        root->AddChild(bystander, true);
        Host(root);
        Pump();
        log.clear();
    }
    // Clicks is passed through to the desktop, so a press with 2 is the second half of a double
    // click.
    void Down(int x, int y, EMouseButton button = EMouseButton::Left, int clicks = 1)
    {
        Desk().PostMouseDown(Window(), {x, y}, button, clicks);
    }
    void Up(int x, int y, EMouseButton button = EMouseButton::Left, int clicks = 1)
    {
        Desk().PostMouseUp(Window(), {x, y}, button, clicks);
    }
    // A click posts down and up at the same point with no move in between, so no drag is started.
    void Click(int x, int y, EMouseButton button = EMouseButton::Left)
    {
        Down(x, y, button);
        Up(x, y, button);
    }
    void Move(int x, int y) { Desk().PostMouseMove(Window(), {x, y}); }

    CCallLog log;
    CLoggingWidget* root = nullptr;
    CLoggingWidget* branch = nullptr;
    CKillingWidget* widget = nullptr;
    CLoggingWidget* bystander = nullptr;
    int widgetsDestroyed = 0;
    int branchesDestroyed = 0;
};

struct CDeletionCase
{
    const char* name;
    const char* trigger;  // the user operation whose handler deletes
    std::function<void(CDeletionFixture&)> script;
};

// Every script hits window point (30,30), which is W-local (10,10) because W sits at (10,10)
// inside P at (10,10). Most scripts first bring W into the state the trigger needs, such as focus
// before a key or a click on B to move the focus away.
const CDeletionCase kDeletionCases[] = {
    {"LeftDown", "down", [](CDeletionFixture& f) { f.Down(30, 30); }},
    {"LeftUp", "up", [](CDeletionFixture& f) { f.Click(30, 30); }},
    {"LeftClick", "click", [](CDeletionFixture& f) { f.Click(30, 30); }},
    {"DoubleClick", "dblclick",
     [](CDeletionFixture& f) {
         // The first click arms the double click, and the second press and release carry a click
         // count of 2.
         f.Click(30, 30);
         f.Down(30, 30, EMouseButton::Left, 2);
         f.Up(30, 30, EMouseButton::Left, 2);
     }},
    {"RightDown", "rdown", [](CDeletionFixture& f) { f.Down(30, 30, EMouseButton::Right); }},
    {"RightUp", "rup", [](CDeletionFixture& f) { f.Click(30, 30, EMouseButton::Right); }},
    {"RightClick", "rclick", [](CDeletionFixture& f) { f.Click(30, 30, EMouseButton::Right); }},
    {"Enter", "enter", [](CDeletionFixture& f) { f.Move(30, 30); }},
    {"Move", "move",
     [](CDeletionFixture& f) {
         // Per the expected log of the no-deletion test, the first move already sends both enter
         // and move to W. So the kill runs there, and the second move lands after the deletion.
         f.Move(30, 30);
         f.Move(31, 31);
     }},
    {"Leave", "leave",
     [](CDeletionFixture& f) {
         f.Move(30, 30);
         f.Move(220, 40);
     }},
    {"LeaveWhileDragging", "leave",
     [](CDeletionFixture& f) {
         // (150,150) is outside P, which spans window x 10..129 and y 10..109, while the left
         // button is still held.
         f.Down(30, 30);
         f.Move(150, 150);
     }},
    {"Drag", "drag",
     [](CDeletionFixture& f) {
         f.Down(30, 30);
         f.Move(35, 35);
     }},
    {"Hover", "hover",
     [](CDeletionFixture& f) {
         // Hover is not posted through the desktop. After the pump, the test calls the adapter's
         // current mouse target directly.
         f.Move(30, 30);
         f.Pump();
         f.adapter->GetMouseTarget()->OnMouseHover(CFakeMouseEvent({31, 31}));
     }},
    {"Wheel", "wheel",
     [](CDeletionFixture& f) {
         f.Click(30, 30);
         f.Desk().PostWheel(f.Window(), {30, 30}, 1.0);
     }},
    {"SetFocus", "setfocus", [](CDeletionFixture& f) { f.Down(30, 30); }},
    {"KillFocus", "killfocus",
     [](CDeletionFixture& f) {
         // The second click, on B at (220,40), takes the focus from W, which is what sends W
         // killfocus.
         f.Click(30, 30);
         f.Click(220, 40);
     }},
    {"AcceptsKey", "acceptskey",
     [](CDeletionFixture& f) {
         // AcceptsKey and KeyDown run the same script and differ only in which handler deletes.
         f.Click(30, 30);
         f.Desk().PostKeyDown(EKey::Return, '\r');
     }},
    {"KeyDown", "keydown",
     [](CDeletionFixture& f) {
         f.Click(30, 30);
         f.Desk().PostKeyDown(EKey::Return, '\r');
     }},
    {"KeyUp", "keyup",
     [](CDeletionFixture& f) {
         f.Click(30, 30);
         f.Desk().PostKeyDown(EKey::Return, '\r');
         f.Desk().PostKeyUp(EKey::Return, '\r');
     }},
    {"KeyEvent", "keyevent",
     [](CDeletionFixture& f) {
         // Key events are not posted here either. The keyboard target W has after its click is
         // called directly.
         f.Click(30, 30);
         f.Pump();
         f.adapter->GetKeyboardTarget()->OnKeyEvent(CFakeKeyEvent(5, 'x'));
     }},
};

struct CDeletionParam
{
    CDeletionCase event;
    bool wholeBranch;  // the handler deletes the widget's parent rather than the widget
};

class LightWidgetDeletion : public testing::TestWithParam<CDeletionParam>
{
};

// Matching by prefix ignores the coordinates and codes appended to entries, such as "B click
// (20,20)".
bool Logged(const CCallLog& log, const std::string& prefix)
{
    return std::any_of(log.begin(), log.end(), [&](const std::string& entry) { return entry.starts_with(prefix); });
}

TEST_P(LightWidgetDeletion, AHandlerDeletingItsWidgetEndsTheEventCleanly)
{
    const CDeletionParam& param = GetParam();
    CDeletionFixture f;
    f.widget->targets.trigger = param.event.trigger;
    // Deleting P also destroys its child W, so the widget counter reaches 1 in both variants.
    f.widget->targets.kill = [&f, whole = param.wholeBranch] {
        if (whole)
            delete f.branch;
        else
            delete f.widget;
    };
    param.event.script(f);
    f.Pump();

    // The assertion stops the test if the trigger was never reached, since every later check would
    // then prove nothing.
    ASSERT_EQ(f.widgetsDestroyed, 1) << "the handler never ran";
    EXPECT_EQ(f.branchesDestroyed, param.wholeBranch ? 1 : 0);
    GUI::IInputManager& manager = *f.adapter->GetInputManager();
    EXPECT_EQ(manager.GetCapture(), nullptr);
    GUI::ILightWidget* focus = manager.GetFocus();
    // Only the KillFocus case can leave B focused, because its deletion runs while the focus is
    // already moving to B.
    EXPECT_TRUE(focus == nullptr || focus == static_cast<GUI::ILightWidget*>(f.bystander));
    EXPECT_EQ(f.root->GetParent(), nullptr);

    // The tree goes on: release whatever is held, then work the bystander.
    f.log.clear();
    // Releasing both buttons ends any press left by scripts that only posted a down. The move then
    // crosses the now empty spot, and the click on B gives it the focus for the Return key.
    f.Up(30, 30);
    f.Up(30, 30, EMouseButton::Right);
    f.Move(30, 30);
    f.Click(220, 40);
    f.Desk().PostKeyDown(EKey::Return, '\r');
    f.Pump();
    EXPECT_TRUE(Logged(f.log, "B click")) << testing::PrintToString(f.log);
    EXPECT_TRUE(Logged(f.log, "B keydown")) << testing::PrintToString(f.log);
}

// Each of the 20 cases is run twice, once deleting W and once deleting P, which makes 40
// instances.
std::vector<CDeletionParam> AllDeletionParams()
{
    std::vector<CDeletionParam> params;
    for (const CDeletionCase& event : kDeletionCases)
        for (const bool wholeBranch : {false, true})
            params.push_back({event, wholeBranch});
    return params;
}

// The instance name joins the case name with Self or Branch, for example "LeftDownBranch". The
// case names are distinct, so each instance name is unique.
INSTANTIATE_TEST_SUITE_P(Cases, LightWidgetDeletion, testing::ValuesIn(AllDeletionParams()),
                         [](const testing::TestParamInfo<CDeletionParam>& info) {
                             return std::string(info.param.event.name) + (info.param.wholeBranch ? "Branch" : "Self");
                         });

// A listener on W's own input events (not its user target) deletes W, or its branch, at the first
// event it hears: the event list being walked goes with the widget, and the walk must stop there.
class CDeletingListener : public Core::TIArgCommand<const GUI::IEvent&>
{
public:
    std::function<void()> kill;
    int heard = 0;
    // The heard count goes up on every call, even after the deletion, so a second delivery would
    // show as 2.
    void Execute(const GUI::IEvent&) override
    {
        ++heard;
        if (kill) {
            // Moving kill into a local and clearing the member makes the deletion run only once.
            auto once = std::move(kill);
            kill = nullptr;
            once();
        }
    }
};

// A second listener after the deleting one, which must never hear the deleted widget's event.
class CCountingListener : public Core::TIArgCommand<const GUI::IEvent&>
{
public:
    int heard = 0;
    void Execute(const GUI::IEvent&) override { ++heard; }
};

TEST(LightWidgetDeletion, AnInputEventsListenerDeletingItsWidgetStopsTheNotification)
{
    const std::pair<const char*, std::function<void(CDeletionFixture&)>> events[] = {
        {"press", [](CDeletionFixture& f) { f.Down(30, 30); }},
        {"enter", [](CDeletionFixture& f) { f.Move(30, 30); }},
        {"wheel",
         [](CDeletionFixture& f) {
             f.Desk().PostWheel(f.Window(), {30, 30}, 1.0);
         }},
    };
    for (const auto& [name, script] : events) {
        for (const bool wholeBranch : {false, true}) {
            SCOPED_TRACE(std::string(name) + (wholeBranch ? " branch" : " self"));
            CDeletionFixture f;
            CDeletingListener deleting;
            CCountingListener later;
            deleting.kill = [&f, wholeBranch] {
                if (wholeBranch)
                    delete f.branch;
                else
                    delete f.widget;
            };
            // Registration order matters: the deleting listener comes first, so a zero count on
            // the later one shows the walk stopped.
            f.widget->GetEventProvider().AddListener(&deleting);
            f.widget->GetEventProvider().AddListener(&later);
            script(f);
            f.Pump();
            // Each event is chosen so it reaches W's event provider exactly once when nothing is
            // deleted.
            EXPECT_EQ(deleting.heard, 1);
            EXPECT_EQ(later.heard, 0);
            ASSERT_EQ(f.widgetsDestroyed, 1);
            // The tree goes on: release what is held, then work the bystander.
            f.Up(30, 30);
            f.Move(30, 30);
            f.Pump();
            f.log.clear();
            f.Click(220, 40);
            f.Pump();
            EXPECT_TRUE(Logged(f.log, "B click")) << testing::PrintToString(f.log);
        }
    }
}

// The focus moves from W to the bystander, and W's kill-focus handler deletes the bystander before it
// is told that it has the focus: the input manager must not tell it.
TEST(LightWidgetDeletion, AKillFocusHandlerDeletingTheWidgetTakingTheFocus)
{
    CDeletionFixture f;
    int bystanders = 0;
    f.bystander->destroyed = &bystanders;
    // W takes the focus first. The kill is armed only afterwards so that W's earlier events cannot
    // trigger it.
    f.Click(30, 30);
    f.Pump();
    f.widget->targets.trigger = "killfocus";
    f.widget->targets.kill = [&f] { delete f.bystander; };
    f.log.clear();
    f.Click(220, 40);
    f.Pump();
    EXPECT_EQ(bystanders, 1);
    EXPECT_EQ(f.adapter->GetInputManager()->GetFocus(), nullptr);
    EXPECT_EQ(f.adapter->GetInputManager()->GetCapture(), nullptr);
    // B is freed during W's killfocus, which per the no-deletion test comes after B's down and
    // before B's setfocus. So B gets no setfocus, up or click.
    EXPECT_EQ(f.log, (CCallLog{"W leave plain", "B enter (20,20)", "B down (20,20)", "W killfocus"}));
    f.log.clear();
    // Clicking W again shows the input manager still hands out focus after it lost its focus
    // target.
    f.Click(30, 30);
    f.Pump();
    EXPECT_TRUE(Logged(f.log, "W setfocus")) << testing::PrintToString(f.log);
}

// Nothing deleted: the light targets still deliver every event in the order they did.
TEST(LightWidgetDeletion, WithoutDeletionEveryEventArrives)
{
    CDeletionFixture f;
    f.Move(30, 30);
    f.Click(30, 30);
    f.Desk().PostKeyDown(EKey::Return, '\r');
    f.Click(220, 40);
    f.Pump();
    // The order here is what the deletion tests depend on: leave before the next widget's enter,
    // and killfocus after the new press but before setfocus. B's entries are B-local, so window
    // (220,40) logs as (20,20).
    const CCallLog expected = {"W enter (10,10)", "W move (10,10)",  "W down (10,10)", "W setfocus",
                               "W up (10,10)",    "W click (10,10)", "W keydown 1 13", "W leave plain",
                               "B enter (20,20)", "B down (20,20)",  "W killfocus",    "B setfocus",
                               "B up (20,20)",    "B click (20,20)"};
    EXPECT_EQ(f.log, expected);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
