// The widget root's state and its native view, through a plain native widget.
#include "Graphics/Cursor.h"
#include "Platform/WidgetAdapter.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;

// Counts its executions, so a test can see how many notices an event provider sent to it as a
// listener.
class CCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// The only override is CreateInParent, which hands straight to CreateIn, so the tests run on the
// widget root's own state handling.
class CPlainWidget : public GUI::CWidget
{
public:
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
};

// The widget starts enabled, so setting true again sends no notice; two calls with false send one
// notice between them, because only a real change is reported.
TEST(WidgetRoot, EnableNotifiesOncePerChange)
{
    CPlainWidget widget;
    CCounter changed;
    widget.GetEnableChangedEventProvider().AddListener(&changed);
    widget.SetEnabled(true);
    EXPECT_EQ(changed.count, 0);
    widget.SetEnabled(false);
    widget.SetEnabled(false);
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(widget.IsEnabled());
    // The listener is detached while the local counter is still alive.
    widget.GetEnableChangedEventProvider().RemoveListener(&changed);
}

TEST(WidgetRoot, OpacityIsClamped)
{
    CPlainWidget widget;
    CCounter changed;
    widget.GetOpacityChangedEvent().AddListener(&changed);
    // Each case holds the value given, the value read back and the running total of notices. 1.5
    // clamps to 1.0, the starting opacity, so no notice; -0.2 clamps to 0.0 (first notice); 0.0
    // again is no change; 0.4 is the second; NaN is stored as 0.0 and counts as a change from 0.4
    // (third).
    const struct
    {
        float given, stored;
        int notices;
    } cases[] = {{1.5f, 1.0f, 0}, {-0.2f, 0.0f, 1}, {0.0f, 0.0f, 1}, {0.4f, 0.4f, 2}, {std::nanf(""), 0.0f, 3}};
    for (const auto& c : cases) {
        widget.SetOpacity(c.given);
        // Exact float comparison: the clamped values are expected bit for bit, and the given value
        // labels any failure.
        EXPECT_EQ(widget.GetOpacity(), c.stored) << c.given;
        EXPECT_EQ(changed.count, c.notices) << c.given;
    }
    widget.GetOpacityChangedEvent().RemoveListener(&changed);
}

// Before the view exists, position and size live in the widget: SetPosition (10, 20) then Move (5,
// 5) gives (15, 25), and that cached frame is handed to the view it creates.
TEST(WidgetRoot, PositionAndSizeAreCachedUntilTheViewExists)
{
    CPlatformDesktop desk;
    CPlainWidget widget;
    widget.SetPosition({10, 20});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(10, 20));
    widget.Move({5, 5});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(15, 25));
    widget.SetSize({40, 30});
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    auto* view = Desktop::AsDesktopView(widget.GetNativeHandle());
    EXPECT_EQ(view->GetFrame(), Core::C2DRectangle(15, 25, 40, 30));
    // From now on the view is the truth.
    view->SetPosition({1, 2});
    // Once created, the widget reads its position back from the view, so a change made on the view
    // directly shows through.
    EXPECT_EQ(widget.GetPosition(), C2DPoint(1, 2));
    // Move adds to the current position: a zero offset leaves (1, 2), then (3, 3) gives (4, 5).
    widget.Move({0, 0});
    widget.Move({3, 3});
    EXPECT_EQ(view->GetPosition(), C2DPoint(4, 5));
    CCounter resized;
    widget.GetSizeChangedEvent().AddListener(&resized);
    widget.SetSize({40, 30});  // the current size: the view is not resized
    EXPECT_EQ(resized.count, 0);
    // A real change of size resizes the view and sends exactly one notice.
    widget.SetSize({41, 30});
    EXPECT_EQ(resized.count, 1);
    EXPECT_EQ(view->GetSize(), C2DSize(41, 30));
    widget.GetSizeChangedEvent().RemoveListener(&resized);
    // The screen position the test expects equals the view's position, (4, 5).
    EXPECT_EQ(widget.GetScreenPosition(), C2DPoint(4, 5));
}

// Two widgets share one log, so every focus call either makes is recorded in order.
TEST(WidgetRoot, GivingUpTheFocus)
{
    CPlatformDesktop desk;
    CCallLog log;
    CLoggingNativeWidget widget(log);
    CLoggingNativeWidget other(log);
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    ASSERT_TRUE(other.CreateNativeViewIn(desk.ContentView()));
    other.SetFocus(true);
    ASSERT_TRUE(other.HasFocus());
    // Giving up a focus the widget does not hold must leave the other widget focused and the
    // window's first responder untouched.
    widget.SetFocus(false);  // not the focused one: nothing changes
    EXPECT_TRUE(other.HasFocus());
    EXPECT_EQ(desk.window->GetFirstResponder(), Desktop::AsDesktopView(other.GetNativeHandle()));
    other.SetFocus(false);  // the window keeps no focused view
    EXPECT_FALSE(other.HasFocus());
    EXPECT_EQ(desk.window->GetFirstResponder(), nullptr);
    // Only one focus gain and one loss are logged, so SetFocus(false) on the unfocused widget
    // wrote nothing.
    EXPECT_EQ(log, (CCallLog{"W setfocus", "W killfocus"}));
}

// SetCursor keeps its own copy: the stored pointer differs from the one given, yet wraps the same
// native cursor, and the test keeps owning the original.
TEST(WidgetRoot, CursorIsAClone)
{
    CPlainWidget widget;
    ASSERT_NE(widget.GetCursor(), nullptr);  // the arrow to start with
    std::unique_ptr<GUI::CCursor> hand(GUI::CCursor::CreateSystemCursor(1));
    widget.SetCursor(hand.get());
    EXPECT_NE(widget.GetCursor(), hand.get());
    EXPECT_EQ(widget.GetCursor()->GetNativeCursor(), hand->GetNativeCursor());
    // A null cursor clears the stored one rather than restoring the arrow.
    widget.SetCursor(nullptr);
    EXPECT_EQ(widget.GetCursor(), nullptr);
}

// Visibility set before creation is applied to the new view, and a change made on the view is
// taken back into the widget.
TEST(WidgetRoot, VisibilityFollowsTheViewBothWays)
{
    CPlatformDesktop desk;
    CPlainWidget widget;
    CCounter changed;
    widget.GetVisibilityChangedEvent().AddListener(&changed);
    widget.SetVisible(false);
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    auto* view = Desktop::AsDesktopView(widget.GetNativeHandle());
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(widget.IsShown());
    view->SetHidden(false);  // from the desktop's side
    EXPECT_TRUE(widget.IsVisible());
    // Two notices: one for SetVisible(false) before creation, one for the view being unhidden from
    // the desktop's side.
    EXPECT_EQ(changed.count, 2);
    widget.GetVisibilityChangedEvent().RemoveListener(&changed);
}

// With no native view the widget reports itself shown, with no window, parent, hit or focus, and
// every call below must return without effect.
TEST(WidgetRoot, WithoutAViewNothingHappens)
{
    CPlainWidget widget;
    EXPECT_TRUE(widget.IsShown());
    EXPECT_EQ(widget.GetWindow(), nullptr);
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_FALSE(widget.HitTest({0, 0}));
    EXPECT_FALSE(widget.HasFocus());
    widget.SetFocus(true);
    widget.BringToFront();
    widget.MoveAbove(nullptr);
    widget.SetParent(nullptr);
    widget.InvalidateAll();
    widget.DestroyNativeView();
    EXPECT_FALSE(widget.IsCreated());
}

// The events target passes what a derived class leaves alone.
struct COnlySize : GUI::CWidgetEventsTarget
{
    using CWidgetEventsTarget::CWidgetEventsTarget;
    // Only OnSize is overridden here; it counts and does not pass the event on.
    void OnSize(const GUI::ISizeEvent&) override { ++sizes; }
    int sizes = 0;
};

// Records a word for each handler that reaches it, so the test can see which calls the target
// forwarded and in what order.
struct CInner : GUI::IWidgetEventsTarget
{
    void OnSize(const GUI::ISizeEvent&) override { log.push_back("size"); }
    void OnMove(const GUI::IPositionEvent&) override { log.push_back("move"); }
    void OnEnable(const GUI::IEnableEvent& e) override { log.push_back(e.IsEnabled() ? "enable" : "disable"); }
    void OnWidgetEvent(const GUI::IEvent&) override { log.push_back("widget"); }
    bool OnOpen(const GUI::IWindowCreateEvent&) override
    {
        log.push_back("open");
        // Returns false so the test can see that the target passes OnOpen's result back unchanged.
        return false;
    }
    void OnDestroy(const GUI::IEvent&) override { log.push_back("destroy"); }
    void OnMovedToWindow(const GUI::IEvent&) override { log.push_back("window"); }
    void OnLastEvent(const GUI::IEvent&) override { log.push_back("last"); }
    CCallLog log;
};

// The target wraps inner: every handler not overridden must forward to inner, and the overridden
// OnSize must not.
TEST(WidgetEventsTarget, PassesWhatIsNotOverridden)
{
    CInner inner;
    COnlySize target(inner);
    target.OnSize(GUI::Private::COSXSizeEvent({1, 1}));
    target.OnMove(GUI::Private::COSXPositionEvent({1, 1}));
    target.OnEnable(GUI::Private::COSXEnableEvent(false));
    // One dummy event serves every handler that takes a plain event.
    const GUI::Private::CDummyEvent empty;
    target.OnWidgetEvent(empty);
    EXPECT_FALSE(target.OnOpen(GUI::Private::COSXOpenEvent({})));
    target.OnDestroy(empty);
    target.OnMovedToWindow(empty);
    target.OnLastEvent(empty);
    EXPECT_EQ(target.sizes, 1);
    // No "size" entry, since COnlySize kept that event; all other calls arrive in call order.
    EXPECT_EQ(inner.log, (CCallLog{"move", "disable", "widget", "open", "destroy", "window", "last"}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
