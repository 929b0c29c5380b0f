// A plain native widget driven by scripted desktop input: the click and double-click rules, keys and
// modifier changes, hover, the cursor shown, and the widget's life with its view.
#include "Desktop/Services/PlatformCursor.h"
#include "Desktop/Views/DesktopRef.h"
#include "Graphics/Cursor.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/WidgetAdapter.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Desktop::EKey;
using Desktop::EMouseButton;

class NativeWidget : public testing::Test
{
protected:
    // The widget sits at (10,10) and measures 100x50, so the helpers' point (20,20) lands inside
    // it. Positions are kept out of the log. Pumping and clearing after creation gives each test
    // an empty log.
    NativeWidget() : widget(log)
    {
        widget.SetPosition({10, 10});
        widget.SetSize({100, 50});
        widget.targets.logPositions = false;
        EXPECT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
        desk.Pump();
        log.clear();
    }
    // clicks is the click count the desktop reports with the press, which is how double and triple
    // clicks are scripted.
    void Down(int clicks, EMouseButton button = EMouseButton::Left)
    {
        desk.desktop->PostMouseDown(*desk.window, {20, 20}, button, clicks);
    }
    void Up(int clicks, EMouseButton button = EMouseButton::Left)
    {
        desk.desktop->PostMouseUp(*desk.window, {20, 20}, button, clicks);
    }

    CPlatformDesktop desk;
    CCallLog log;
    CLoggingNativeWidget widget;
};

// Only the first press logs "down", together with enter, move and setfocus. A release with count 1
// adds "click", count 2 adds "dblclick", and count 3 adds nothing beyond "up".
TEST_F(NativeWidget, ClicksDoubleClicksAndTripleClicks)
{
    Down(1);
    Up(1);
    Down(2);
    Up(2);
    Down(3);
    Up(3);
    desk.Pump();
    // The press also makes the widget the first responder.
    EXPECT_EQ(log,
              (CCallLog{"W enter", "W move", "W setfocus", "W down", "W up", "W click", "W up", "W dblclick", "W up"}));
}

TEST_F(NativeWidget, AReleaseWithoutItsPressIsNoClick)
{
    // Releases with no press before them still log "rup" and "up", but never a click.
    Up(1, EMouseButton::Right);
    Up(2);
    desk.Pump();
    EXPECT_EQ(log, (CCallLog{"W enter", "W move", "W rup", "W up"}));
}

TEST_F(NativeWidget, ButtonMarksFollowPressAndRelease)
{
    // Each flag starts opposite to its expected value, so a probe callback that never runs fails
    // the test.
    bool rightAtPress = false, rightAtRelease = true, anyAtRelease = true;
    widget.GetEventProvider();
    struct CProbe : GUI::CMouseTarget
    {
        bool *press, *release, *any;
        void OnRButtonDown(const GUI::IMouseEvent& e) override { *press = e.IsButtonDown(GUI::kButtonRight); }
        // At release the right-button mark is already cleared. No button reads as down, and the
        // out-of-range indices 3 and -1 must read false too.
        void OnRButtonUp(const GUI::IMouseEvent& e) override
        {
            *release = e.IsButtonDown(GUI::kButtonRight);
            *any = e.IsAnyButtonDown() || e.IsButtonDown(3) || e.IsButtonDown(-1);
        }
    };
    struct CProbeWidget : CLoggingNativeWidget
    {
        using CLoggingNativeWidget::CLoggingNativeWidget;
        CProbe probe;
        // Mouse events go to the probe instead of the logging target, which is why the probe
        // checks button state.
        GUI::IMouseTarget* GetMouseTarget() override { return &probe; }
    } probeWidget(log);
    probeWidget.probe.press = &rightAtPress;
    probeWidget.probe.release = &rightAtRelease;
    probeWidget.probe.any = &anyAtRelease;
    // Placed at (150,100), outside the fixture widget's 10..110 by 10..60 area, so the presses at
    // (155,105) reach only this widget.
    probeWidget.SetPosition({150, 100});
    probeWidget.SetSize({20, 20});
    ASSERT_TRUE(probeWidget.CreateNativeViewIn(desk.ContentView()));
    desk.desktop->PostMouseDown(*desk.window, {155, 105}, EMouseButton::Right);
    desk.desktop->PostMouseUp(*desk.window, {155, 105}, EMouseButton::Right);
    desk.Pump();
    EXPECT_TRUE(rightAtPress);
    EXPECT_FALSE(rightAtRelease);
    EXPECT_FALSE(anyAtRelease);
}

TEST_F(NativeWidget, ModifierChangesBecomeShiftAndAltKeys)
{
    Down(1);  // the press makes the widget the first responder
    Up(1);
    desk.Pump();
    log.clear();
    // The count is taken after the press and release, so the check below counts only what the
    // scripted keys add.
    const int before = widget.GetDefaultHandlingCount();
    desk.desktop->PostModifiers(Desktop::kShiftModifier);
    desk.desktop->PostModifiers(Desktop::kShiftModifier | Desktop::kAltModifier);
    desk.desktop->PostModifiers(0);
    // Control alone produces no key entry but still counts for default handling, so the four
    // modifier posts add exactly 4.
    desk.desktop->PostModifiers(Desktop::kControlModifier);
    desk.desktop->PostKeyDown(EKey::Character, 'x');
    desk.desktop->PostKeyUp(EKey::F1);
    desk.Pump();
    // Alt is reported before Shift when both change at once; Control is no key of its own.
    EXPECT_EQ(log, (CCallLog{"W keydown 5 -1", "W keydown 6 -1", "W keyup 6 -1", "W keyup 5 -1", "W keydown 0 120",
                             "W keyup 15 -1"}));
    // Every modifier change is passed on as well.
    EXPECT_EQ(widget.GetDefaultHandlingCount(), before + 4);
}

TEST_F(NativeWidget, RefusedKeysGoToDefaultHandling)
{
    // With keys refused, nothing is logged. The Return and the modifier change each go once to
    // default handling, for +2.
    widget.targets.acceptsKeys = false;
    Down(1);
    Up(1);
    desk.Pump();
    log.clear();
    const int before = widget.GetDefaultHandlingCount();
    desk.desktop->PostKeyDown(EKey::Return, '\r');
    desk.desktop->PostModifiers(Desktop::kAltModifier);
    desk.Pump();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(widget.GetDefaultHandlingCount(), before + 2);
}

TEST_F(NativeWidget, HoverAndTheCursorShown)
{
    int overChanges = 0;
    struct CCounter : Core::ICommand
    {
        int* count;
        // Each mouse-over change runs this once. Enter, leave and enter again give 3.
        void Execute() override { ++*count; }
    } counter;
    counter.count = &overChanges;
    widget.GetMouseOverChangedEvent().AddListener(&counter);
    std::unique_ptr<GUI::CCursor> hand(GUI::CCursor::CreateSystemCursor(1));
    widget.SetCursor(hand.get());
    desk.desktop->PostMouseMove(*desk.window, {20, 20});
    desk.Pump();
    // The widget's cursor shows while the pointer is over it. After SetCursor(nullptr) the arrow
    // shows even inside the widget.
    EXPECT_EQ(desk.desktop->GetCursorShape(), Desktop::ECursorShape::PointingHand);
    EXPECT_TRUE(widget.IsMouseOver());
    // (250,150) lies outside the widget's 10..110 by 10..60 area, so this move logs "leave plain"
    // and clears IsMouseOver.
    desk.desktop->PostMouseMove(*desk.window, {250, 150});
    desk.Pump();
    EXPECT_FALSE(widget.IsMouseOver());
    widget.SetCursor(nullptr);
    desk.desktop->PostMouseMove(*desk.window, {21, 20});
    desk.Pump();
    EXPECT_EQ(desk.desktop->GetCursorShape(), Desktop::ECursorShape::Arrow);
    EXPECT_EQ(log, (CCallLog{"W enter", "W move", "W leave plain", "W enter", "W move"}));
    EXPECT_EQ(overChanges, 3);
    widget.GetMouseOverChangedEvent().RemoveListener(&counter);
}

TEST_F(NativeWidget, WheelIsTruncated)
{
    // Wheel deltas are truncated toward zero: 0.6 gives 0 and -1.7 gives -1.
    desk.desktop->PostWheel(*desk.window, {20, 20}, 0.6);
    desk.desktop->PostWheel(*desk.window, {20, 20}, -1.7);
    desk.Pump();
    EXPECT_EQ(log, (CCallLog{"W enter", "W move", "W wheel 0", "W wheel -1"}));
}

// Lifecycle ---------------------------------------------------------------------------------------

class CRefusingWidget : public GUI::CWidget
{
public:
    struct CHandler : GUI::CWidgetEventsTarget
    {
        using CWidgetEventsTarget::CWidgetEventsTarget;
        // Returning false from OnOpen refuses the open, which must leave the widget uncreated with
        // no subview left behind.
        bool OnOpen(const GUI::IWindowCreateEvent&) override { return false; }
    };
    // The handler is built on the widget's default events handler.
    CRefusingWidget() : handler(GetDefaultEventsHandler()) {}
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
    GUI::IWidgetEventsTarget* GetEventsHandler() override { return &handler; }
    CHandler handler;
};

TEST(NativeWidgetLife, ARefusedOpenLeavesNoView)
{
    CPlatformDesktop desk;
    CRefusingWidget widget;
    EXPECT_FALSE(widget.CreateNativeViewIn(desk.ContentView()));
    EXPECT_FALSE(widget.IsCreated());
    EXPECT_TRUE(desk.window->GetContentView()->GetSubviews().empty());
}

TEST(NativeWidgetLife, NoParentViewNoView)
{
    CPlatformDesktop desk;
    CCallLog log;
    CLoggingNativeWidget widget(log);
    EXPECT_FALSE(widget.CreateNativeViewIn(nullptr));
    // A window handle is not a view handle, so creation fails the same way as with null.
    EXPECT_FALSE(widget.CreateNativeViewIn(desk.window->GetHandle()));  // a window is no view
    EXPECT_FALSE(widget.IsCreated());
}

TEST(NativeWidgetLife, PositionInHostBeforeAndAfterTheView)
{
    CPlatformDesktop desk;
    CCallLog log;
    CLoggingNativeWidget widget(log);
    // Before a view exists, the host position is the stored position. Once the view exists the
    // value is unchanged. The content view's own widget reports the origin.
    EXPECT_EQ(widget.GetPositionInHost(), C2DPoint(0, 0));
    widget.SetPosition({7, 8});
    EXPECT_EQ(widget.GetPositionInHost(), C2DPoint(7, 8));
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    EXPECT_EQ(widget.GetPositionInHost(), C2DPoint(7, 8));
    EXPECT_EQ(GUI::GetWidgetForNativeView(desk.ContentView())->GetPositionInHost(), C2DPoint(0, 0));
}

TEST(NativeWidgetLife, MouseInsensitiveWidgetTakesNoPoint)
{
    CCallLog log;
    CLoggingNativeWidget widget(log);
    // A sensitive widget accepts (1,1). Once insensitive it rejects every point, including ones
    // far outside its bounds.
    EXPECT_TRUE(widget.HitTestPoint({1, 1}));
    widget.SetMouseSensitive(false);
    EXPECT_FALSE(widget.HitTestPoint({1, 1}));
    EXPECT_FALSE(widget.HitTestPoint({-5, 1000}));
}

TEST(NativeWidgetLife, AsynchronousRedrawPostsAtMostOne)
{
    CPlatformDesktop desk;
    CCallLog log;
    CLoggingNativeWidget widget(log);
    widget.SetSize({20, 20});
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    desk.Pump();
    widget.SetAsyncRedraw(true);
    // Two invalidations while async redraw is on post one call, not two. After it runs, a new
    // invalidation posts one again.
    widget.InvalidateView();
    widget.Invalidate({1, 1, 2, 2});
    EXPECT_TRUE(widget.IsRedrawPending());
    EXPECT_EQ(desk.loop->GetPendingCallCount(), 1u);
    desk.loop->RunOnce();
    EXPECT_FALSE(widget.IsRedrawPending());
    widget.InvalidateView();
    EXPECT_EQ(desk.loop->GetPendingCallCount(), 1u);
    // The view going away cancels what waits.
    widget.DestroyNativeView();
    EXPECT_FALSE(widget.IsRedrawPending());
    desk.Pump();
    EXPECT_EQ(desk.loop->GetPendingCallCount(), 0u);
}

TEST(NativeWidgetLife, DestroyingTheParentViewLeavesTheWidgetWithoutOne)
{
    CPlatformDesktop desk;
    CCallLog log;
    auto parent = std::make_unique<CLoggingNativeWidget>(log);
    parent->SetSize({100, 100});
    ASSERT_TRUE(parent->CreateNativeViewIn(desk.ContentView()));
    CLoggingNativeWidget child(log);
    child.SetSize({10, 10});
    // The child is created inside the parent widget's view, so it depends on that view.
    ASSERT_TRUE(child.CreateIn(parent.get()));
    int destroyed = 0;
    struct CCounter : Core::ICommand
    {
        int* count;
        void Execute() override { ++*count; }
    } counter;
    counter.count = &destroyed;
    child.GetNativeDestroyedEvent().AddListener(&counter);
    // Destroying the parent widget takes the child's view with it and raises the child's destroyed
    // event once. The child object itself stays alive.
    parent.reset();
    EXPECT_FALSE(child.IsCreated());
    EXPECT_EQ(destroyed, 1);
    // The listener is removed before the counter on the stack goes out of scope.
    child.GetNativeDestroyedEvent().RemoveListener(&counter);
}

// Foreign views -----------------------------------------------------------------------------------

TEST(ForeignViews, OneAdapterPerViewDyingWithIt)
{
    CPlatformDesktop desk;
    auto* host = Desktop::CDesktopView::Create({0, 0, 50, 50});
    desk.window->GetContentView()->AddSubview(host);
    // The first lookup makes an adapter for the foreign view, and the second returns that same
    // adapter.
    GUI::IWidget* first = GUI::GetWidgetForNativeView(host->GetHandle());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GUI::GetWidgetForNativeView(host->GetHandle()), first);
    EXPECT_EQ(GUI::FindAdapterForView(host->GetHandle()), dynamic_cast<GUI::CWidgetAdapter*>(first));
    EXPECT_EQ(host->GetOwner(), nullptr);  // the view stays a foreign one
    EXPECT_EQ(first->GetSize(), C2DSize(50, 50));
    EXPECT_EQ(GUI::GetWidgetForNativeView(nullptr), nullptr);
    // Lookups of null and of a window handle give no widget.
    EXPECT_EQ(GUI::GetWidgetForNativeView(desk.window->GetHandle()), nullptr);
    host->RemoveFromSuperview();
    host->Release();  // the adapter goes with the view (ASan would see it leak otherwise)
}

TEST(ForeignViews, IteratingSubviewsBothWays)
{
    CPlatformDesktop desk;
    GUI::IWidget* content = GUI::GetWidgetForNativeView(desk.ContentView());
    // The content view starts with no children, so First already reports done.
    std::unique_ptr<Containers::IIterator<GUI::IWidget>> empty(content->GetChildren());
    empty->First();
    EXPECT_TRUE(empty->IsDone());
    CCallLog log;
    CLoggingNativeWidget a(log), b(log);
    ASSERT_TRUE(a.CreateNativeViewIn(desk.ContentView()));
    ASSERT_TRUE(b.CreateNativeViewIn(desk.ContentView()));
    auto* foreign = Desktop::CDesktopView::Create({});
    desk.window->GetContentView()->AddSubview(foreign);
    foreign->Release();
    auto* children = dynamic_cast<Containers::I2WaysIterator<GUI::IWidget>*>(content->GetChildren());
    ASSERT_NE(children, nullptr);
    std::vector<GUI::IWidget*> backwards;
    // Walking from Last with Previous visits subviews newest first: the foreign view's adapter,
    // then b, then a.
    for (children->Last(); !children->IsDone(); children->Previous())
        backwards.push_back(&children->GetCurrent());
    // GetChildren returns an iterator that the caller must delete.
    delete children;
    ASSERT_EQ(backwards.size(), 3u);
    EXPECT_EQ(backwards[0], GUI::FindAdapterForView(foreign->GetHandle()));
    EXPECT_EQ(backwards[1], &b);
    EXPECT_EQ(backwards[2], &a);
    EXPECT_EQ(content->GetParent(), nullptr);  // a content view has no parent
    EXPECT_EQ(a.GetParent(), content);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
