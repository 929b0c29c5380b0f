// Windows over the desktop's windows: the window root's cached state, creation, closing, keys,
// content fitting and default buttons.
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopRef.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/NativeWindow.h"
#include "Platform/WindowBase.h"
#include "Support/EventRecorders.h"
#include "support/PlatformDesktop.h"
#include "support/TestButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Desktop::AsDesktopWindow;
using Desktop::CDesktopWindow;
using Desktop::EKey;
using TestSupport::CChangeCounter;

// Logs the open and close events it sees ("open", "close"); refuses the opening when asked to.
class CLoggingWindowEvents : public GUI::CNativeWidgetEventsHandler
{
public:
    // The owner is handed to the base handler; the log is held by reference, so it has to outlive
    // this handler.
    CLoggingWindowEvents(GUI::IWindowProc& owner, std::string& log) : CNativeWidgetEventsHandler(owner), m_Log(log) {}
    bool OnOpen(const GUI::IWindowCreateEvent&) override
    {
        m_Log += "open ";
        // Returning false refuses the opening, and creation then fails (see
        // RefusedOpeningLeavesNoWindow).
        return accept;
    }
    void OnDestroy(const GUI::IEvent&) override { m_Log += "close "; }

    bool accept = true;

private:
    std::string& m_Log;
};

// A frame window whose events go to a logging handler, so tests can watch open and close.
class CTestWindow : public GUI::CFrameWindow
{
public:
    CTestWindow() = default;
    // The window root routes its events through whatever target this returns.
    GUI::IWidgetEventsTarget* GetEventsHandler() override { return &events; }
    // Casts the native handle to the desktop's window; it is only meaningful while a native window
    // exists.
    CDesktopWindow* Native() const { return AsDesktopWindow(GetNativeHandle()); }
    // A panel instead of a frame window.
    bool CreatePanelIn(void* parent) { return CreatePanel(parent); }

    // log is declared before events, so it is constructed before events binds a reference to it
    // and destroyed after events.
    std::string log;
    CLoggingWindowEvents events{*this, log};
};

class CPlainWidget : public GUI::CWidget
{
public:
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
};

class Window : public ::testing::Test
{
protected:
    // A window at (10, 20) of 300 x 220, title bar included.
    bool Create()
    {
        // Position and size are set before creation, so the root caches them and applies them to
        // the new native window.
        window.SetPosition({10, 20});
        window.SetSize({300, 220});
        // A null parent makes a top-level window.
        return window.CreateInWindow(nullptr);
    }

    // desk is declared before window, so the window is destroyed while the desktop still exists.
    CPlatformDesktop desk;
    CTestWindow window;
};

TEST_F(Window, StateIsCachedUntilTheNativeWindowExists)
{
    window.SetSize({300, 220});
    window.SetPosition({10, 20});
    window.Move({5, 5});
    window.SetTitle("Fine edit");
    window.SetVisible(false);
    window.SetOpacity(0.5f);
    // Size and client area read 0 x 0 until a native window exists, though position reads back
    // from the cache: (10, 20) moved by (5, 5) gives (15, 25).
    EXPECT_EQ(window.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(window.GetPosition(), C2DPoint(15, 25));
    EXPECT_EQ(window.GetClientSize(), C2DSize(0, 0));
    EXPECT_EQ(window.GetClientRectangle(), C2DRectangle());
    EXPECT_EQ(window.GetContentWidget(), nullptr);
    EXPECT_FALSE(window.IsShown());
    // Opacity is cached, but the window only reports transparency once a native window exists.
    EXPECT_FALSE(window.IsTransparent());

    ASSERT_TRUE(window.CreateInWindow(nullptr));
    CDesktopWindow* native = window.Native();
    // The outer frame takes the cached state whole; the content frame lies under a 22-high title
    // bar: y 25 + 22 = 47 and height 220 - 22 = 198.
    EXPECT_EQ(native->GetOuterFrame(), C2DRectangle(15, 25, 300, 220));
    EXPECT_EQ(native->GetFrame(), C2DRectangle(15, 47, 300, 198));
    EXPECT_EQ(native->GetTitle(), "Fine edit");
    EXPECT_FALSE(native->IsVisible());
    EXPECT_EQ(native->GetAlpha(), 0.5);
    EXPECT_TRUE(window.IsTransparent());
    EXPECT_EQ(window.log, "open ");
    // The native handle maps back to the window root that made it.
    EXPECT_EQ(GUI::CWindowRoot::FromNativeWindow(window.GetNativeHandle()), &window);
}

TEST_F(Window, FrameAndClientArea)
{
    ASSERT_TRUE(Create());
    EXPECT_EQ(window.GetSize(), C2DSize(300, 220));
    // The client rectangle is in window coordinates, starting below the 22-high title bar, with
    // 220 - 22 = 198 left.
    EXPECT_EQ(window.GetClientRectangle(), C2DRectangle(0, 22, 300, 198));
    EXPECT_EQ(window.GetClientSize(), C2DSize(300, 198));
    EXPECT_EQ(window.GetPosition(), C2DPoint(10, 20));
    window.Move({1, 2});
    EXPECT_EQ(window.GetPosition(), C2DPoint(11, 22));
    // Once created, position and size changes go straight to the native outer frame.
    window.SetPosition({0, 0});
    EXPECT_EQ(window.Native()->GetOuterFrame(), C2DRectangle(0, 0, 300, 220));
    window.SetSize({100, 100});
    EXPECT_EQ(window.Native()->GetOuterFrame(), C2DRectangle(0, 0, 100, 100));
}

TEST_F(Window, OpacityIsClampedAndReachesTheNativeWindow)
{
    ASSERT_TRUE(Create());
    CChangeCounter changed;
    window.GetOpacityChangedEvent().AddListener(&changed);
    // The opacity starts at 1.0, so 1.0 sends no notice; 0.5 is the first; 2.0 clamps to 1.0
    // (second); 1.0 again is no change; -1.0 clamps to 0.0 (third); NaN is stored as 1.0 (fourth),
    // unlike the plain widget, which stores 0.0.
    const struct
    {
        float given, stored;
        int notices;
    } cases[] = {{1.0f, 1.0f, 0}, {0.5f, 0.5f, 1},  {2.0f, 1.0f, 2},
                 {1.0f, 1.0f, 2}, {-1.0f, 0.0f, 3}, {std::nanf(""), 1.0f, 4}};
    for (const auto& c : cases) {
        window.SetOpacity(c.given);
        EXPECT_EQ(window.GetOpacity(), c.stored) << c.given;
        // Each stored value reaches the native window's alpha too.
        EXPECT_EQ(window.Native()->GetAlpha(), c.stored) << c.given;
        EXPECT_EQ(changed.GetCount(), c.notices) << c.given;
    }
    window.GetOpacityChangedEvent().RemoveListener(&changed);
}

// A null title is stored as empty, and a title set on the native window directly is what GetTitle
// returns afterwards.
TEST_F(Window, TitleNullIsEmptyAndTheNativeTitleWins)
{
    ASSERT_TRUE(Create());
    window.SetTitle("Gain");
    window.SetTitle(nullptr);
    EXPECT_STREQ(window.GetTitle().GetString(), "");
    EXPECT_EQ(window.Native()->GetTitle(), "");
    window.Native()->SetTitle("renamed");
    EXPECT_STREQ(window.GetTitle().GetString(), "renamed");
}

// Passing a pointer into the title's own buffer must still give the right text, whether it points
// at the start or into the middle.
TEST_F(Window, TitleSetFromItselfIsCopiedFirst)
{
    window.SetTitle("a title long enough to live on the heap");
    window.SetTitle(window.GetTitle().GetString());
    EXPECT_STREQ(window.GetTitle().GetString(), "a title long enough to live on the heap");
    // Offset 8 skips "a title ", so the rest of the text becomes the new title.
    window.SetTitle(window.GetTitle().GetCharPointer(8));
    EXPECT_STREQ(window.GetTitle().GetString(), "long enough to live on the heap");
}

// Creating the content in the window makes it the native content view; resizing the content then
// resizes the window to fit: 100 high plus the 22-high title bar gives 122.
TEST_F(Window, ContentResizedMakesTheWindowFitIt)
{
    ASSERT_TRUE(Create());
    CPlainWidget content;
    content.SetSize({300, 198});
    ASSERT_TRUE(content.CreateInWindow(&window));
    EXPECT_EQ(window.GetContentWidget(), &content);
    EXPECT_EQ(window.Native()->GetContentView()->GetHandle(), content.GetNativeHandle());
    content.SetSize({200, 100});
    EXPECT_EQ(window.GetSize(), C2DSize(200, 122));
    EXPECT_EQ(window.GetClientRectangle(), C2DRectangle(0, 22, 200, 100));
}

// The window takes the content's size at creation: 40 + 22 = 62 high, 120 wide, and keeps its
// position.
TEST_F(Window, ContentTakesItsSizeToTheWindow)
{
    ASSERT_TRUE(Create());
    CPlainWidget content;
    content.SetSize({120, 40});
    ASSERT_TRUE(content.CreateInWindow(&window));
    EXPECT_EQ(window.GetSize(), C2DSize(120, 62));
    EXPECT_EQ(window.GetPosition(), C2DPoint(10, 20));
}

// No native window is needed: setting the same owned content twice must not delete it, and
// replacing it deletes it exactly once.
TEST_F(Window, OwnedContentSetAgainStaysAliveAndIsDeletedWhenReplaced)
{
    CChangeCounter destroyed;
    auto* first = new CPlainWidget;
    first->GetDestroyedEvent().AddListener(&destroyed);
    window.SetContentWidget(first, true);
    window.SetContentWidget(first, true);
    EXPECT_EQ(destroyed.GetCount(), 0);
    first->SetSize({10, 10});  // still alive (AddressSanitizer watches)
    // The replacement is handed over with the same flag, so the test keeps no pointer to it.
    window.SetContentWidget(new CPlainWidget, true);
    EXPECT_EQ(destroyed.GetCount(), 1);
}

// Content the window does not own is destroyed before the window; the later resize and reset must
// not touch it.
TEST_F(Window, ContentNotOwnedMayGoFirst)
{
    ASSERT_TRUE(Create());
    {
        CPlainWidget content;
        ASSERT_TRUE(content.CreateInWindow(&window));
    }
    window.SetSize({50, 50});  // nothing left listening to the freed content
    // Clearing the content with a null widget.
    window.SetContentWidget(nullptr, false);
}

// Escape without the flag is left to default handling and the window stays; with the flag, a key
// up is ignored and a key down closes it, firing the native destroyed event once.
TEST_F(Window, EscapeClosesOnlyWithTheFlag)
{
    ASSERT_TRUE(Create());
    CChangeCounter nativeDestroyed;
    window.GetNativeDestroyedEvent().AddListener(&nativeDestroyed);
    window.Native()->MakeKey();
    desk.desktop->PostKeyDown(EKey::Escape, 0x1B);
    desk.Pump();
    EXPECT_TRUE(window.IsCreated());
    EXPECT_EQ(window.GetDefaultHandlingCount(), 1);

    window.SetCloseOnEscape(true);
    desk.desktop->PostKeyUp(EKey::Escape, 0x1B);
    desk.Pump();
    EXPECT_TRUE(window.IsCreated());  // a key up is not handled here
    desk.desktop->PostKeyDown(EKey::Escape, 0x1B);
    desk.Pump();
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(nativeDestroyed.GetCount(), 1);
    EXPECT_EQ(window.log, "open close ");
    window.GetNativeDestroyedEvent().RemoveListener(&nativeDestroyed);
}

// A key the focused button's target does not take goes on to the window: 'x' leaves it open,
// Escape closes it because the flag is set.
TEST_F(Window, EscapeLeftByTheFocusedWidgetReachesTheWindow)
{
    ASSERT_TRUE(Create());
    window.SetCloseOnEscape(true);
    std::string buttons;
    CLoggingButton focused("A", buttons);  // its keyboard target takes no key
    focused.SetSize({50, 20});
    ASSERT_TRUE(focused.CreateInWindow(&window));
    // Makes the button's view the first responder, so key events reach it before the window.
    ASSERT_TRUE(window.Native()->MakeFirstResponder(Desktop::AsDesktopView(focused.GetNativeHandle())));
    window.Native()->MakeKey();
    desk.desktop->PostKeyDown(EKey::Character, 'x');
    desk.Pump();
    EXPECT_TRUE(window.IsCreated());
    desk.desktop->PostKeyDown(EKey::Escape, 0x1B);
    desk.Pump();
    EXPECT_FALSE(window.IsCreated());
}

// A close from the desktop's side removes one desktop window, resets the reported size to 0 x 0,
// and leaves the root ready to create a new native window.
TEST_F(Window, UserCloseLeavesTheWindowReadyToCreateAgain)
{
    ASSERT_TRUE(Create());
    const std::size_t windows = desk.desktop->GetWindows().size();
    window.Native()->PostClose();
    desk.Pump();
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(desk.desktop->GetWindows().size(), windows - 1);
    EXPECT_EQ(window.GetSize(), C2DSize(0, 0));
    ASSERT_TRUE(window.CreateInWindow(nullptr));
    EXPECT_EQ(window.log, "open close open ");
}

// A second CreateInWindow closes the first native window before opening another, so the desktop's
// window count stays the same and the log shows a close between the opens.
TEST_F(Window, CreatingAgainReplacesTheNativeWindow)
{
    ASSERT_TRUE(Create());
    const std::size_t windows = desk.desktop->GetWindows().size();
    ASSERT_TRUE(window.CreateInWindow(nullptr));
    EXPECT_EQ(desk.desktop->GetWindows().size(), windows);
    EXPECT_EQ(window.log, "open close open ");
}

// When OnOpen refuses, Create returns false and no desktop window is left behind.
TEST_F(Window, RefusedOpeningLeavesNoWindow)
{
    const std::size_t windows = desk.desktop->GetWindows().size();
    window.events.accept = false;
    EXPECT_FALSE(Create());
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(desk.desktop->GetWindows().size(), windows);
}

// Destroying the root while its native window is open closes it and unmaps the handle, so nothing
// on the desktop points back to the freed root.
TEST_F(Window, DestroyedWhileOpenClosesWithoutCallingBack)
{
    auto other = std::make_unique<CTestWindow>();
    ASSERT_TRUE(other->CreateInWindow(nullptr));
    // The reference keeps the native window reachable for the checks after the root is gone.
    const auto native = Desktop::TDesktopRef<CDesktopWindow>(other->Native());
    other.reset();
    EXPECT_TRUE(native->IsClosed());
    EXPECT_EQ(GUI::GetWindowBaseFromNativeWindow(native->GetHandle()), nullptr);
}

// Even while the test still holds the native window, DestroyNativeView closes it, logs the close
// and unmaps its handle.
TEST_F(Window, StillHeldNativeWindowIsForgottenOnClose)
{
    ASSERT_TRUE(Create());
    const auto native = Desktop::TDesktopRef<CDesktopWindow>(window.Native());
    window.DestroyNativeView();
    EXPECT_FALSE(window.IsCreated());
    EXPECT_TRUE(native->IsClosed());
    EXPECT_EQ(window.log, "open close ");
    EXPECT_EQ(GUI::GetWindowBaseFromNativeWindow(native->GetHandle()), nullptr);
}

// A command still pending when the native window goes is deleted without running, and the invoker
// refuses posts after that.
TEST_F(Window, PendingInvocationsAreDroppedWithTheNativeWindow)
{
    ASSERT_TRUE(Create());
    CChangeCounter ran;
    CChangeCounter destroyed;
    // Counts running and deletion separately, so the test can tell "deleted unrun" from "ran".
    struct COwnedCommand : Core::ICommand
    {
        COwnedCommand(CChangeCounter& ran, CChangeCounter& destroyed) : m_Ran(ran), m_Destroyed(destroyed) {}
        ~COwnedCommand() override { m_Destroyed.Execute(); }
        void Execute() override { m_Ran.Execute(); }
        CChangeCounter& m_Ran;
        CChangeCounter& m_Destroyed;
    };
    ASSERT_TRUE(window.GetThreadInvoker()->Post(new COwnedCommand(ran, destroyed), true));
    window.DestroyNativeView();
    desk.Pump();
    EXPECT_EQ(ran.GetCount(), 0);
    EXPECT_EQ(destroyed.GetCount(), 1);
    EXPECT_FALSE(window.GetThreadInvoker()->Post(new COwnedCommand(ran, destroyed), true));
}

// A frame window created with a parent becomes one of its child windows until closed; GetWindow
// reports the parent's handle.
TEST_F(Window, FrameWindowWithParentIsItsChildUntilClosed)
{
    CTestWindow parent;
    ASSERT_TRUE(parent.CreateInWindow(nullptr));
    ASSERT_TRUE(window.CreateInWindow(&parent));
    EXPECT_EQ(window.GetWindow(), parent.GetNativeHandle());
    EXPECT_EQ(parent.Native()->GetChildWindows().size(), 1u);
    window.DestroyNativeView();
    EXPECT_TRUE(parent.Native()->GetChildWindows().empty());
}

// A panel takes its parent's level and is tied to it as transient, but is neither a child window
// nor reported by GetWindow.
TEST_F(Window, PanelTakesTheParentsLevelButStaysNoChild)
{
    CTestWindow parent;
    ASSERT_TRUE(parent.CreateInWindow(nullptr));
    parent.Native()->SetLevel(Desktop::kFloatingWindowLevel);
    ASSERT_TRUE(window.CreatePanelIn(parent.GetNativeHandle()));
    EXPECT_EQ(window.Native()->GetStyle(), Desktop::EWindowStyle::Panel);
    EXPECT_EQ(window.Native()->GetLevel(), Desktop::kFloatingWindowLevel);
    EXPECT_EQ(window.GetWindow(), nullptr);
    EXPECT_TRUE(parent.Native()->GetChildWindows().empty());
    // Still the parent's panel: a display keeps it above the parent.
    EXPECT_EQ(window.Native()->GetTransientFor(), parent.Native());
}

// Created in a widget, the window takes the widget's window, here the platform desktop's, as its
// parent.
TEST_F(Window, CreatedInAWidgetTakesTheWidgetsWindowAsParent)
{
    CPlainWidget widget;
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    ASSERT_TRUE(window.CreateInWidget(&widget));
    EXPECT_EQ(window.GetWindow(), desk.window->GetHandle());
}

// Focus maps to key status: SetFocus(false) leaves no key window, BringToFront makes it key again,
// and each of the three changes sends one notice.
TEST_F(Window, KeyStatusAndFocus)
{
    ASSERT_TRUE(Create());
    CChangeCounter focus;
    window.GetFocusChangedEvent().AddListener(&focus);
    window.SetFocus(true);
    EXPECT_TRUE(window.HasFocus());
    window.SetFocus(false);
    EXPECT_FALSE(window.HasFocus());
    EXPECT_EQ(desk.desktop->GetKeyWindow(), nullptr);
    window.BringToFront();
    EXPECT_TRUE(window.HasFocus());
    EXPECT_EQ(focus.GetCount(), 3);
    window.ShowAboveAll();
    // ShowAboveAll raises the native window to the above-all level.
    EXPECT_EQ(window.Native()->GetLevel(), Desktop::kAboveAllWindowLevel);
    window.GetFocusChangedEvent().RemoveListener(&focus);
}

// Setting the same visibility twice sends one notice: two in all, for hiding and showing.
TEST_F(Window, VisibilityFollowsTheFlag)
{
    ASSERT_TRUE(Create());
    CChangeCounter changed;
    window.GetVisibilityChangedEvent().AddListener(&changed);
    EXPECT_TRUE(window.IsShown());
    window.SetVisible(false);
    window.SetVisible(false);
    EXPECT_FALSE(window.IsShown());
    window.SetVisible(true);
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(changed.GetCount(), 2);
    window.GetVisibilityChangedEvent().RemoveListener(&changed);
}

// A native frame change is stored and reported once, both as a size change and on the general
// event provider; a move alone reports neither.
TEST_F(Window, NativeResizeIsStoredAndNotifiedOnce)
{
    ASSERT_TRUE(Create());
    CChangeCounter resized;
    window.GetSizeChangedEvent().AddListener(&resized);
    // Counts every event the window's event provider sends.
    struct CEventCounter : Core::TIArgCommand<const GUI::IEvent&>
    {
        void Execute(const GUI::IEvent&) override { ++count; }
        int count = 0;
    } seen;
    window.GetEventProvider().AddListener(&seen);
    window.Native()->SetOuterFrame({10, 20, 400, 300});
    window.Native()->SetPosition({0, 40});  // a move alone is no resize
    EXPECT_EQ(resized.GetCount(), 1);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(window.GetSize(), C2DSize(400, 300));
    window.GetSizeChangedEvent().RemoveListener(&resized);
    window.GetEventProvider().RemoveListener(&seen);
}

// With a 1000 x 800 screen and a 300 x 220 window, x is (1000 - 300) / 2 = 350, while y 193 sits
// above the vertical middle of (800 - 220) / 2 = 290.
TEST_F(Window, CenterPlacesTheWindowInTheUpperMiddle)
{
    desk.desktop->SetScreenSize({1000, 800});
    ASSERT_TRUE(Create());
    window.Center();
    EXPECT_EQ(window.GetPosition(), C2DPoint(350, 193));
}

TEST(NativeWindowOperations, AlphaOfAPlainWindowIsClampedNaNOpaque)
{
    CPlatformDesktop desk;
    void* handle = desk.window->GetHandle();
    // (220 + 35.5) / 255 = 255.5 / 255, just over 1, so it clamps to 1.0 and is opaque; 0.999
    // stays as given and is not opaque; -0.5 clamps to 0.0; NaN gives 1.0, opaque.
    const struct
    {
        float given;
        double alpha;
        bool opaque;
    } cases[] = {{(220.0f * 1.0f + 35.5f) * (1.0f / 255.0f), 1.0, true},
                 {0.999f, double(0.999f), false},
                 {-0.5f, 0.0, false},
                 {std::nanf(""), 1.0, true}};
    for (const auto& c : cases) {
        GUI::SetNativeWindowAlpha(handle, c.given);
        EXPECT_EQ(desk.window->GetAlpha(), c.alpha) << c.given;
        EXPECT_EQ(GUI::IsNativeWindowOpaque(handle), c.opaque) << c.given;
    }
}

TEST(NativeWindowOperations, WrongOrMissingHandlesDoNothing)
{
    CPlatformDesktop desk;
    // A null handle and a content view (a view, not a window) must both be ignored by every
    // operation, and neither may close the desk's window.
    for (void* handle : {static_cast<void*>(nullptr), desk.ContentView()}) {
        GUI::SetNativeWindowTitle(handle, "x");
        GUI::ResizeNativeWindow(handle, {10, 10});
        GUI::CloseNativeWindow(handle);
        C2DPoint point(3, 4);
        GUI::ConvertWindowPointToScreen(handle, point);
        EXPECT_EQ(point, C2DPoint(3, 4));
        EXPECT_EQ(GUI::GetNativeWindowSize(handle), C2DSize(0, 0));
        EXPECT_EQ(GUI::GetNativeWindowClientRectangle(handle), C2DRectangle());
        EXPECT_FALSE(GUI::IsNativeWindowKey(handle));
        EXPECT_EQ(GUI::GetWindowBaseFromNativeWindow(handle), nullptr);
    }
    EXPECT_FALSE(desk.window->IsClosed());
}

// Window points are measured from the outer frame's corner: (5, 30) plus (100, 50) gives (105,
// 80), and back again. The content rectangle starts below the 22-high title bar: 50 + 22 = 72 and
// 100 - 22 = 78.
TEST(NativeWindowOperations, WindowPointsStartAtTheFramesCorner)
{
    CPlatformDesktop desk;
    CTestWindow window;
    window.SetPosition({100, 50});
    window.SetSize({200, 100});
    ASSERT_TRUE(window.CreateInWindow(nullptr));
    C2DPoint point(5, 30);
    GUI::ConvertWindowPointToScreen(window.GetNativeHandle(), point);
    EXPECT_EQ(point, C2DPoint(105, 80));
    GUI::ConvertScreenPointToWindow(window.GetNativeHandle(), point);
    EXPECT_EQ(point, C2DPoint(5, 30));
    EXPECT_EQ(GUI::GetNativeWindowContentRect(window.GetNativeHandle()), C2DRectangle(100, 72, 200, 78));
}

// The default button chosen through the window: re-applied when the native window is made, moved
// by the keyboard focus, and safe when the window's own buttons go first.
class WindowDefaultButton : public Window
{
protected:
    // One log shared by every button of a test, recording "name+" and "name-" as each button gains
    // or loses the default.
    std::string log;
};

TEST_F(WindowDefaultButton, FollowsTheFocusAndIsAppliedAtCreation)
{
    CLoggingButton a("A", log);
    CLoggingButton b("B", log);
    GUI::CDefaultButtonManager& manager = window.GetDefaultButtonManager();
    manager.SetDefaultButton(&a);
    ASSERT_TRUE(Create());
    // The default chosen before creation is marked, unmarked and marked again as the native window
    // is made.
    EXPECT_EQ(log, "A+ A- A+ ");
    CPlainWidget content;
    content.SetSize({300, 198});
    ASSERT_TRUE(content.CreateInWindow(&window));
    ASSERT_TRUE(a.CreateInParent(&content));
    ASSERT_TRUE(b.CreateInParent(&content));
    log.clear();
    // Choosing B takes the default from A first.
    manager.SetDefaultButton(&b);
    EXPECT_EQ(log, "A- B+ ");
    log.clear();
    // The keyboard focus moving to A makes A the default button again.
    ASSERT_TRUE(window.Native()->MakeFirstResponder(Desktop::AsDesktopView(a.GetNativeHandle())));
    EXPECT_EQ(log, "B- A+ ");
    EXPECT_EQ(manager.GetDefaultButton(), &a);
}

// A dialog-like window whose buttons are members: they go before the window root does.
class CWindowWithButtons : public CTestWindow
{
public:
    // Both buttons are registered before any native window exists, with OK as the default.
    explicit CWindowWithButtons(std::string& log) : ok("OK", log), cancel("Cancel", log)
    {
        GetDefaultButtonManager().AddButton(&cancel);
        GetDefaultButtonManager().SetDefaultButton(&ok);
    }
    // Members of the derived class, so both buttons are destroyed before the window root's base
    // part.
    CLoggingButton ok;
    CLoggingButton cancel;
};

TEST_F(WindowDefaultButton, MemberButtonsGoingFirstAreForgotten)
{
    auto dialog = std::make_unique<CWindowWithButtons>(log);
    ASSERT_TRUE(dialog->CreateInWindow(nullptr));
    // Only the creation sequence is logged; tearing the dialog down logs nothing more.
    dialog.reset();  // AddressSanitizer reports any touch of the freed buttons
    EXPECT_EQ(log, "OK+ OK- OK+ ");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
