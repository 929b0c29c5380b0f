/*
 * Checks the light widget's tree, state and input handling against fake hosts and input managers.
 * Trees are read back through the children's two-way iterator in drawing order, where later
 * children are drawn above earlier ones. AddChild, RemoveChild, BringToFront, SetParent and
 * SetHost are checked for order, for the owned flag that decides whether the tree deletes a child,
 * for invalidation of the place a child leaves, and for refusal of loops. Further tests cover how
 * mouse-over, focus and enabled combine into the state, and that user targets run before the
 * generic event listeners. The rest check clipping and screen conversion through the host, the
 * recursive hit test, cursor cloning and mouse events shifted by an offset.
 */
#include "Desktop/Services/PlatformCursor.h"
#include "GUI/LightWidget.h"
#include "GUI/TranslatedMouseEvent.h"
#include "Graphics/Cursor.h"
#include "Platform/WidgetScreen.h"
#include "Support/EventRecorders.h"
#include "support/FakeHost.h"
#include "support/InputEvents.h"
#include "support/TestWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GUI::ILightWidget;
using GUI::IWidgetBase;
using TestSupport::CChangeCounter;

// Collects the children from the first drawn to the last; the iterator comes from GetChildren and
// the unique_ptr deletes it.
std::vector<ILightWidget*> ChildrenOf(ILightWidget& widget)
{
    std::vector<ILightWidget*> children;
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> it(widget.GetChildren());
    for (it->First(); !it->IsDone(); it->Next())
        children.push_back(&it->GetCurrent());
    return children;
}

// The same walk from Last through Previous, so the result is ChildrenOf reversed.
std::vector<ILightWidget*> ChildrenBackwards(ILightWidget& widget)
{
    std::vector<ILightWidget*> children;
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> it(widget.GetChildren());
    for (it->Last(); !it->IsDone(); it->Previous())
        children.push_back(&it->GetCurrent());
    return children;
}

// A hosted root of 200 x 100 with three children a, b, c (owned) and a grandchild under a.
class LightWidgetTree : public ::testing::Test
{
protected:
    // a, b and c are added owned, so the root deletes them; grandchild is owned by a. The
    // invalidations these additions sent are then cleared.
    void SetUp() override
    {
        root.SetHost(&host, &manager);
        root.AddChild(a, true);
        root.AddChild(b, true);
        root.AddChild(c, true);
        a->AddChild(grandchild, true);
        host.invalidated.clear();
    }

    CFakeHost host;
    CFakeInputManager manager;
    CTestWidget root{{0, 0}, {200, 100}};
    // Heap widgets handed to the tree as owned; a test that removes one gets it back and must
    // delete it itself.
    CTestWidget* a = new CTestWidget({10, 10}, {50, 50});
    CTestWidget* b = new CTestWidget({70, 10}, {50, 50});
    CTestWidget* c = new CTestWidget({130, 10}, {50, 50});
    CTestWidget* grandchild = new CTestWidget({5, 5}, {10, 10});
};

TEST_F(LightWidgetTree, ChildrenInDrawingOrderBothWays)
{
    EXPECT_EQ(ChildrenOf(root), (std::vector<ILightWidget*>{a, b, c}));
    EXPECT_EQ(ChildrenBackwards(root), (std::vector<ILightWidget*>{c, b, a}));
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(grandchild->GetHost(), &host);
    EXPECT_EQ(grandchild->GetInputManager(), &manager);
    // a at (10, 10) plus the grandchild's (5, 5) gives (15, 15).
    EXPECT_EQ(grandchild->GetPositionInHost(), C2DPoint(15, 15));
    // A widget with no children yields an empty list both ways.
    CTestWidget empty({0, 0}, {1, 1});
    EXPECT_TRUE(ChildrenOf(empty).empty());
    EXPECT_TRUE(ChildrenBackwards(empty).empty());
}

TEST_F(LightWidgetTree, AddChildOfAChildChangesOnlyItsOwnedFlag)
{
    // Adding an existing child again keeps its place and sends no invalidation; only its owned
    // flag changes.
    root.AddChild(a, false);
    EXPECT_EQ(ChildrenOf(root), (std::vector<ILightWidget*>{a, b, c}));
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_FALSE(root.RemoveChild(a));  // the flag was replaced: a is no longer owned
    EXPECT_EQ(a->GetParent(), nullptr);
    // Added afresh after removal, a goes to the end of the order, above b and c.
    root.AddChild(a, true);
    EXPECT_EQ(ChildrenOf(root), (std::vector<ILightWidget*>{b, c, a}));
}

TEST_F(LightWidgetTree, BringToFrontKeepsTheOwnedFlagAndDoesNothingOnARoot)
{
    a->BringToFront();
    EXPECT_EQ(ChildrenOf(root), (std::vector<ILightWidget*>{b, c, a}));
    EXPECT_EQ(a->GetParent(), &root);
    // The reorder invalidates, since a is now drawn above its siblings.
    EXPECT_FALSE(host.invalidated.empty());
    EXPECT_TRUE(root.RemoveChild(a));  // still owned
    // A removed owned child returns to the caller, which must delete it.
    delete a;

    host.invalidated.clear();
    // A root has no parent or siblings, so nothing is reordered, the host stays and nothing is
    // invalidated.
    root.BringToFront();
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(root.GetHost(), &host);
    EXPECT_TRUE(host.invalidated.empty());
}

TEST_F(LightWidgetTree, SetParentToTheSameParentClearsHostAndInputManager)
{
    CTestWidget other({0, 0}, {10, 10});
    other.SetHost(&host, &manager);
    EXPECT_EQ(other.GetHost(), &host);
    other.SetParent(nullptr, false);  // the parent it has: none
    EXPECT_EQ(other.GetHost(), nullptr);
    EXPECT_EQ(other.GetInputManager(), nullptr);

    // b already belongs to root, so the order stays a, b, c.
    b->SetParent(&root, true);
    EXPECT_EQ(ChildrenOf(root), (std::vector<ILightWidget*>{a, b, c}));
    EXPECT_EQ(b->GetHost(), &host);  // read through the root
}

TEST_F(LightWidgetTree, SetHostLeavesTheParent)
{
    CFakeHost otherHost;
    root.RemoveChild(c);
    // c was removed by the test and now belongs to it, hence the delete below.
    c->SetHost(&otherHost, nullptr);
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(c->GetHost(), &otherHost);
    EXPECT_EQ(ChildrenOf(root), (std::vector<ILightWidget*>{a, b}));
    delete c;
}

TEST_F(LightWidgetTree, RemoveChildReturnsTheOwnedFlagAndInvalidates)
{
    CTestWidget stranger({0, 0}, {10, 10});
    // A widget that is not a child gives false and invalidates nothing.
    EXPECT_FALSE(root.RemoveChild(&stranger));
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_TRUE(root.RemoveChild(b));
    EXPECT_EQ(b->GetParent(), nullptr);
    // b's old place in the host, with the root at the origin.
    EXPECT_EQ(host.invalidated, (std::vector<C2DRectangle>{{70, 10, 50, 50}}));
    delete b;
}

TEST_F(LightWidgetTree, RemoveAllChildrenDeletesOnlyOwnedChildren)
{
    // Each widget given this counter raises it when it is destroyed.
    int destroyed = 0;
    auto* kept = new CTestWidget({0, 0}, {5, 5});
    root.AddChild(kept, false);
    for (CTestWidget* widget : {a, b, c, grandchild})
        widget->destroyed = &destroyed;
    kept->destroyed = &destroyed;
    host.invalidated.clear();

    root.RemoveAllChildren();
    // a, b and c were owned and grandchild goes with a, so four deletions; kept, unowned, is only
    // detached.
    EXPECT_EQ(destroyed, 4);
    EXPECT_TRUE(ChildrenOf(root).empty());
    EXPECT_EQ(kept->GetParent(), nullptr);
    // One entry for each of the root's direct children, a, b, c and kept; the grandchild adds
    // none.
    EXPECT_EQ(host.invalidated.size(), 4u);
    delete kept;
    EXPECT_EQ(destroyed, 5);
}

TEST_F(LightWidgetTree, AddChildRefusesLoops)
{
    // Each call would make a cycle, a self-parent or a null child; all are refused and the tree
    // stays as set up.
    a->AddChild(&root, false);
    grandchild->AddChild(a, false);
    a->AddChild(a, false);
    a->AddChild(nullptr, true);
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(ChildrenOf(*a), (std::vector<ILightWidget*>{grandchild}));
}

// The record of each child is found wherever it lies: adding twice keeps one record, and removing
// from the bottom, the middle or the top leaves the others in their order.
TEST(LightWidgetTreeFamily, EachChildsRecordIsFoundWhereverItLies)
{
    // Indices 0, 2 and 4 are the bottom, middle and top, all first added owned and then re-added
    // unowned.
    for (const int first : {0, 2, 4}) {
        SCOPED_TRACE(first);
        CTestWidget root({0, 0}, {100, 100});
        std::vector<std::unique_ptr<CTestWidget>> children;
        for (int i = 0; i < 5; ++i) {
            children.push_back(std::make_unique<CTestWidget>(C2DPoint(i, 0), C2DSize(1, 1)));
            // Even indices start owned; the second AddChild replaces the flag with unowned for
            // every child.
            root.AddChild(children.back().get(), i % 2 == 0);
            root.AddChild(children.back().get(), false);  // again: the record stays, not owned now
        }
        ASSERT_EQ(ChildrenOf(root).size(), 5u);
        // False, because the second add made the child unowned.
        EXPECT_FALSE(root.RemoveChild(children[first].get()));
        EXPECT_EQ(children[first]->GetParent(), nullptr);
        std::vector<ILightWidget*> expected;
        for (int i = 0; i < 5; ++i)
            if (i != first)
                expected.push_back(children[i].get());
        EXPECT_EQ(ChildrenOf(root), expected);
        // Removing the same widget again finds no record and gives false.
        EXPECT_FALSE(root.RemoveChild(children[first].get()));
        // No child is owned any more, so nothing is deleted and the unique_ptrs remain the only
        // owners.
        root.RemoveAllChildren();
    }
}

TEST(LightWidgetLifetime, AHostedThreeLevelOwnedTreeDiesClean)
{
    CFakeHost host;
    CFakeInputManager manager;
    int destroyed = 0;
    // The root has no destroyed counter, so only its descendants are counted: 4 levels of 3
    // children, 12 in all.
    auto* root = new CTestWidget({0, 0}, {100, 100});
    root->SetHost(&host, &manager);
    CTestWidget* parent = root;
    for (int level = 0; level < 4; ++level) {
        for (int i = 0; i < 3; ++i) {
            auto* child = new CTestWidget({i * 5, i * 5}, {40, 40});
            child->destroyed = &destroyed;
            parent->AddChild(child, true);
        }
        // The next level hangs under the last child added, so each level's three children share
        // one parent.
        parent = dynamic_cast<CTestWidget*>(ChildrenOf(*parent).back());
    }
    // The focus sits on the deepest widget while the tree is destroyed.
    manager.SetFocus(parent);
    host.invalidated.clear();
    // Deleting the root deletes its owned children and, through them, every level below.
    delete root;
    EXPECT_EQ(destroyed, 12);
    // Only the root's own children reach the host; deeper ones have left the tree by then.
    EXPECT_EQ(host.invalidated.size(), 3u);
}

// --- state, focus and the light targets ---

class LightWidgetState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.SetHost(&host, &manager);
        // Unowned, so TearDown detaches it before both locals are destroyed.
        root.AddChild(&widget, false);
        widget.GetState().GetValueChangedEvent().AddListener(&stateChanged);
        widget.GetMouseOverChangedEvent().AddListener(&mouseOverChanged);
        widget.GetFocusChangedEvent().AddListener(&focusChanged);
    }
    void TearDown() override { widget.SetParent(nullptr, false); }

    int State() { return widget.GetState().Get(); }

    CFakeHost host;
    CFakeInputManager manager;
    CTestWidget root{{0, 0}, {200, 100}};
    CTestWidget widget{{10, 10}, {50, 50}};
    CChangeCounter stateChanged, mouseOverChanged, focusChanged;
    // A press at (5, 5) in the widget's coordinates.
    const CFakeMouseEvent press{{5, 5}, 1};
    const CPlainEvent plain{};
};

TEST_F(LightWidgetState, LeftPressGivesMouseOverWithoutTheEventThenFocusedAfterALeave)
{
    // The press sets mouse-over without firing its event, and takes the focus.
    widget.GetMouseTarget()->OnLButtonDown(press);
    EXPECT_EQ(State(), IWidgetBase::kMouseOver);
    EXPECT_TRUE(widget.IsMouseOver());
    EXPECT_EQ(mouseOverChanged.GetCount(), 0);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_EQ(focusChanged.GetCount(), 1);

    // The leave fires the mouse-over event, and the focused state shows underneath.
    widget.GetMouseTarget()->OnMouseLeave(plain);
    EXPECT_EQ(State(), IWidgetBase::kFocused);
    EXPECT_EQ(mouseOverChanged.GetCount(), 1);
}

TEST_F(LightWidgetState, DisabledIsZeroAndReEnablingRecomputes)
{
    // (mouse over, focused) -> the state after re-enabling
    const struct
    {
        bool over;
        bool focused;
        int expected;
    } cases[] = {{true, true, 3}, {true, false, 3}, {false, true, 2}, {false, false, 1}};
    // Both mouse-over rows expect the same value whether or not the widget is focused; each row
    // sets the focus and the hover afresh.
    for (const auto& c : cases) {
        manager.SetFocus(c.focused ? &widget : nullptr);
        if (c.over)
            widget.GetMouseTarget()->OnMouseEnter(press);
        else
            widget.GetMouseTarget()->OnMouseLeave(plain);
        // Disabling drops the state to 0 whatever the hover and focus are; re-enabling must
        // rebuild it from both.
        widget.SetEnabled(false);
        EXPECT_EQ(State(), 0);
        widget.SetEnabled(true);
        EXPECT_EQ(State(), c.expected) << c.over << c.focused;
    }
}

TEST_F(LightWidgetState, EnableNotifiesOnlyOnChange)
{
    CChangeCounter enabledChanged;
    widget.GetEnableChangedEventProvider().AddListener(&enabledChanged);
    // Already enabled, so there is no notification; the second false repeats the first and is also
    // silent.
    widget.SetEnabled(true);
    widget.SetEnabled(false);
    widget.SetEnabled(false);
    EXPECT_EQ(enabledChanged.GetCount(), 1);
    EXPECT_EQ(stateChanged.GetCount(), 1);
}

TEST_F(LightWidgetState, SetFocusAsksTheInputManagerEvenWhenFocused)
{
    // Each call asks the manager, and the focus event fires again although the widget already had
    // the focus.
    widget.SetFocus(true);
    widget.SetFocus(true);
    EXPECT_EQ(manager.focusRequests, 2);
    EXPECT_EQ(focusChanged.GetCount(), 2);  // OnSetFocus again
    root.SetFocus(false);                   // not the focused one: nothing
    EXPECT_EQ(manager.focusRequests, 2);
    // Losing the focus without the mouse over leaves the normal state.
    widget.SetFocus(false);
    EXPECT_EQ(manager.focusRequests, 3);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(State(), IWidgetBase::kNormal);

    CTestWidget loose({0, 0}, {5, 5});
    loose.SetFocus(true);  // no input manager: nothing
    EXPECT_FALSE(loose.HasFocus());
}

TEST_F(LightWidgetState, AutoFocusTakesTheFocusWhenSetWhileTheMouseIsOver)
{
    widget.GetMouseTarget()->OnMouseEnter(press);
    EXPECT_FALSE(widget.HasFocus());  // the host's window is not the key window
    // Turning auto-focus on while the mouse is already over takes the focus at once.
    widget.SetAutoFocus(true);
    EXPECT_TRUE(widget.IsAutoFocus());
    EXPECT_TRUE(widget.HasFocus());
}

// A user target that logs what reaches it, and a widget that uses it.
class CLoggingUserTarget : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // Shared log that the test reads back.
    std::vector<std::string>& log;
    explicit CLoggingUserTarget(std::vector<std::string>& log) : log(log) {}
    // Only four handlers are overridden; the rest keep the base targets' behaviour.
    void OnLButtonDown(const GUI::IMouseEvent&) override { log.push_back("user LButtonDown"); }
    void OnMouseWheel(const GUI::IMouseWheelEvent&) override { log.push_back("user Wheel"); }
    bool AcceptsKey(const GUI::IKeyEvent&) override
    {
        log.push_back("user AcceptsKey");
        return true;
    }
    void OnKillFocus(const GUI::IEvent&) override { log.push_back("user KillFocus"); }
};

class CUserTargetWidget : public CTestWidget
{
public:
    CUserTargetWidget(std::vector<std::string>& log) : CTestWidget({0, 0}, {20, 20}), user(log) {}
    // Routes the widget's user mouse and keyboard targets to the logging target.
    GUI::IMouseTarget* GetUserMouseTarget() override { return &user; }
    GUI::IKeyboardTarget* GetUserKeyboardTarget() override { return &user; }
    CLoggingUserTarget user;
};

TEST(LightWidgetTargets, UserTargetRunsBeforeTheInputEventListeners)
{
    std::vector<std::string> log;
    CUserTargetWidget widget(log);
    TestSupport::CChangeCounter unused;
    class CEventLog : public Core::TIArgCommand<const GUI::IEvent&>
    {
    public:
        std::vector<std::string>& log;
        explicit CEventLog(std::vector<std::string>& log) : log(log) {}
        void Execute(const GUI::IEvent&) override { log.push_back("listener"); }
    } listener(log);
    widget.GetEventProvider().AddListener(&listener);

    // Each call reaches the user target first and the widget's generic event listeners second,
    // giving the pairs in the log below.
    widget.GetMouseTarget()->OnLButtonDown(CFakeMouseEvent({1, 1}, 1));
    widget.GetMouseTarget()->OnMouseWheel(CFakeWheelEvent(-2));
    // The user target's true is what the widget's keyboard target returns.
    EXPECT_TRUE(widget.GetKeyboardTarget()->AcceptsKey(CFakeKeyEvent(GUI::kKeyReturn)));
    widget.GetKeyboardTarget()->OnKillFocus(CPlainEvent());
    EXPECT_EQ(log, (std::vector<std::string>{"user LButtonDown", "listener", "user Wheel", "listener",
                                             "user AcceptsKey", "listener", "user KillFocus", "listener"}));
}

TEST(LightWidgetTargets, DefaultUserTargetsIgnoreEventsAndRefuseKeys)
{
    CTestWidget widget({0, 0}, {20, 20});
    int heard = 0;
    class CCount : public Core::TIArgCommand<const GUI::IEvent&>
    {
    public:
        int& count;
        explicit CCount(int& count) : count(count) {}
        void Execute(const GUI::IEvent&) override { ++count; }
    } listener(heard);
    widget.GetEventProvider().AddListener(&listener);
    // The default user target refuses the key, yet the listener still hears the query.
    EXPECT_FALSE(widget.GetKeyboardTarget()->AcceptsKey(CFakeKeyEvent(GUI::kKeyCharacter, 'a')));
    widget.GetKeyboardTarget()->OnKeyDown(CFakeKeyEvent(GUI::kKeySpace));
    widget.GetMouseTarget()->OnMouseMove(CFakeMouseEvent({3, 3}));
    // One per call: the key query, the key down and the move.
    EXPECT_EQ(heard, 3);
}

TEST(LightWidgetTargets, HoverReportsThePositionAndMarksMouseOver)
{
    CTestWidget widget({0, 0}, {20, 20});
    C2DPoint heard(-1, -1);
    class CPosition : public Core::TIArgCommand<const C2DPoint&>
    {
    public:
        C2DPoint& point;
        explicit CPosition(C2DPoint& point) : point(point) {}
        void Execute(const C2DPoint& p) override { point = p; }
    } listener(heard);
    widget.GetMouseHoverEvent().AddListener(&listener);
    // The hover event carries the position as given, and the state becomes mouse-over.
    widget.GetMouseTarget()->OnMouseHover(CFakeMouseEvent({7, 8}));
    EXPECT_EQ(heard, C2DPoint(7, 8));
    EXPECT_EQ(widget.GetState().Get(), IWidgetBase::kMouseOver);
}

// --- geometry, cursor ---

TEST(LightWidgetGeometry, VisibleRectangleInHostIsClippedByAncestors)
{
    // The root spans x 5..75 and y 5..35. The child, at (50, 10) with size 40, lies at x 55..95
    // and y 15..55 in the host and is clipped to {55, 15, 20, 20}.
    CTestWidget root({5, 5}, {70, 30});
    CTestWidget child({50, 10}, {40, 40});
    root.AddChild(&child, false);
    EXPECT_EQ(GUI::CLightWidget::GetVisibleRectangleInHost(child), C2DRectangle(55, 15, 20, 20));
    EXPECT_EQ(GUI::GetVisibleRectangleInHost(root), C2DRectangle(5, 5, 70, 30));
    // Placed wholly outside the root, the child's visible part has no width.
    child.SetPosition({200, 10});
    EXPECT_EQ(GUI::GetVisibleRectangleInHost(child).width, 0);
    child.SetParent(nullptr, false);
}

TEST(LightWidgetGeometry, ScreenConversionWithoutAHostKeepsThePoint)
{
    CTestWidget root({0, 0}, {70, 30});
    CTestWidget child({50, 10}, {10, 10});
    root.AddChild(&child, false);
    C2DPoint point(3, 4);
    // Without a host the point is left as it was.
    GUI::CLightWidget::ClientToScreen(child, point);
    EXPECT_EQ(point, C2DPoint(3, 4));
    EXPECT_EQ(child.GetScreenPosition(), C2DPoint(0, 0));
    EXPECT_EQ(child.GetWindow(), nullptr);

    CFakeHost host;  // a host without a native view: the point in the host, kept there
    root.SetHost(&host, nullptr);
    // With a host that has no native view, the point only gains the child's place in the host: (3,
    // 4) + (50, 10) = (53, 14).
    GUI::CLightWidget::ClientToScreen(child, point);
    EXPECT_EQ(point, C2DPoint(53, 14));
    EXPECT_EQ(GUI::CLightWidget::GetScreenOrigin(child), C2DPoint(50, 10));
    EXPECT_FALSE(GUI::IsWidgetInKeyWindow(host));
    child.SetParent(nullptr, false);
}

TEST(LightWidgetGeometry, RecursiveHitTestTakesAPointOnlyAChildAccepts)
{
    CTestWidget parent({0, 0}, {100, 100});
    CTestWidget child({40, 30}, {20, 20});
    parent.AddChild(&child, false);
    // The parent refuses its own pixels, so only a child can accept a point.
    parent.drawer.hitRule = [](const C2DPoint&) { return false; };
    std::vector<C2DPoint> asked;
    // Records each point the child is asked about, and accepts only (5, 6) in the child's
    // coordinates.
    child.drawer.hitRule = [&asked](const C2DPoint& p) {
        asked.push_back(p);
        return p == C2DPoint(5, 6);
    };
    // (45, 36) minus the child's (40, 30) is (5, 6), asked once.
    EXPECT_TRUE(parent.GetRecursiveGraphics()->HitTest({45, 36}));
    EXPECT_EQ(asked, (std::vector<C2DPoint>{{5, 6}}));
    // (44, 36) becomes (4, 6), which the child refuses.
    EXPECT_FALSE(parent.GetRecursiveGraphics()->HitTest({44, 36}));
    EXPECT_FALSE(parent.HitTest({45, 36}));  // the widget's own hit test asks only its drawer
    child.SetParent(nullptr, false);
}

TEST(LightWidgetCursor, StartsWithTheArrowAndKeepsAClone)
{
    CTestWidget widget({0, 0}, {10, 10});
    ASSERT_NE(widget.GetCursor(), nullptr);
    EXPECT_EQ(widget.GetCursor()->GetNativeCursor()->GetShape(), Desktop::ECursorShape::Arrow);
    std::unique_ptr<GUI::CCursor> beam(GUI::CCursor::CreateSystemCursor(12));
    // The widget keeps its own clone: a different object that shares the native cursor and raises
    // the original's reference count to 2.
    widget.SetCursor(beam.get());
    EXPECT_NE(widget.GetCursor(), beam.get());
    EXPECT_EQ(widget.GetCursor()->GetNativeCursor(), beam->GetNativeCursor());
    EXPECT_EQ(beam->GetReferenceCount(), 2);
    // Clearing the cursor releases the clone, and the original's count drops back to 1.
    widget.SetCursor(nullptr);
    EXPECT_EQ(widget.GetCursor(), nullptr);
    EXPECT_EQ(beam->GetReferenceCount(), 1);
}

// --- translated events ---

TEST(TranslatedMouseEvent, MovesThePositionAndKeepsButtonsAndModifiers)
{
    // Buttons and modifiers are given as bit masks, one bit each.
    const CFakeMouseEvent platform({15, 25}, 1u << GUI::kButtonRight, 1u << GUI::kModifierShift);
    GUI::Private::CTranslatedMouseEvent translated(platform);
    EXPECT_EQ(translated.GetPosition(), C2DPoint(15, 25));
    // The offset is added to the platform position: (15, 25) + (-10, -20) = (5, 5).
    translated.SetOffset({-10, -20});
    EXPECT_EQ(translated.GetPosition(), C2DPoint(5, 5));
    // Index -1 is included: for every index, valid or not, the answers must match the platform
    // event's.
    for (int i = -1; i < 4; ++i) {
        EXPECT_EQ(translated.IsButtonDown(i), platform.IsButtonDown(i)) << i;
        EXPECT_EQ(translated.IsModifierDown(i), platform.IsModifierDown(i)) << i;
    }
    EXPECT_TRUE(translated.IsAnyButtonDown());
    EXPECT_EQ(translated.GetNativeEvent(), platform.GetNativeEvent());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
