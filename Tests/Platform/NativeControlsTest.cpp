// The push button and the check box over the desktop's controls, driven by scripted clicks and keys.
#include "Desktop/Controls/DesktopControls.h"
#include "Platform/Button.h"
#include "Platform/CheckBoxBase.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/WidgetAdapter.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using GUI::Widgets::CButton;
using GUI::Widgets::CCheckBoxBase;

// Logs "C" notices and "clicked" events.
class CListener
{
public:
    // The log is held by reference, so it must outlive the listener. The fixture declares log
    // before listener, so construction order already keeps this rule.
    explicit CListener(CCallLog& log) : m_Log(log) {}
    Core::ICommand* Command() { return &m_Command; }

private:
    void OnClicked() { m_Log.push_back("clicked"); }
    CCallLog& m_Log;
    // The command is bound to this object's OnClicked, so each clicked event that reaches a
    // provider the command listens on appends exactly one "clicked".
    Core::TCommand<CListener> m_Command{this, &CListener::OnClicked};
};

// The box serves as its own button events handler, so every click on its control reaches OnClicked
// before the clicked event goes to listeners.
class CLoggingCheckBox : public CCheckBoxBase, private GUI::IButtonEventsHandler
{
public:
    explicit CLoggingCheckBox(CCallLog& log) : m_Log(log) {}
    GUI::IButtonEventsHandler* GetButtonEventsHandler() override { return this; }
    Desktop::CDesktopCheckBox* Control() const { return GetControlAs<Desktop::CDesktopCheckBox>(); }

private:
    // This reads IsChecked at handler time, and the tests expect the state to have already
    // flipped. A click on a checked box logs "handler off".
    void OnClicked() override { m_Log.push_back(IsChecked() ? "handler on" : "handler off"); }
    CCallLog& m_Log;
};

class NativeControls : public testing::Test
{
protected:
    // parent is the widget for the desktop's content view. desk is declared first, so its content
    // view exists when this initialiser runs.
    NativeControls() : parent(GUI::GetWidgetForNativeView(desk.ContentView())), listener(log) {}
    void Pump() { desk.Pump(); }

    CPlatformDesktop desk;
    GUI::IWidget* parent;
    CCallLog log;
    CListener listener;
};

// A button whose control the test can see.
class CTestButton : public CButton
{
public:
    Desktop::CDesktopButton* Control() const { return GetControlAs<Desktop::CDesktopButton>(); }
};

TEST_F(NativeControls, AButtonRaisesItsClickedEventOncePerClickOfAnyKind)
{
    // The default size is 80x25 at the origin, so the later press and release at (10,10) land
    // inside the button.
    CButton button;
    EXPECT_EQ(button.GetSize(), Core::C2DSize(80, 25));
    EXPECT_TRUE(button.CanBecomeKeyView());
    button.GetClickedEventProvider().AddListener(listener.Command());
    // Click on a button with no control logs nothing. Once the view exists, the programmatic Click
    // and the scripted press/release pair each log one "clicked".
    button.Click();  // no view yet: nothing
    EXPECT_TRUE(log.empty());
    button.SetTitle("Ok");
    ASSERT_TRUE(button.CreateInParent(parent));
    button.Click();
    EXPECT_EQ(log, CCallLog{"clicked"});
    log.clear();
    desk.desktop->PostMouseDown(*desk.window, {10, 10});
    desk.desktop->PostMouseUp(*desk.window, {10, 10});
    Pump();
    EXPECT_EQ(log, CCallLog{"clicked"});
    EXPECT_STREQ(button.GetTitle(), "Ok");
}

TEST_F(NativeControls, TheDefaultButtonTakesReturnAndOnlyItsOwnFalseClearsIt)
{
    CButton a, b;
    b.SetPosition({100, 0});
    ASSERT_TRUE(a.CreateInParent(parent));
    ASSERT_TRUE(b.CreateInParent(parent));
    a.GetClickedEventProvider().AddListener(listener.Command());
    desk.desktop->SetKeyWindow(desk.window);
    a.SetDefault(true);
    // The window's default button is set only by a and cleared only by a.SetDefault(false), as
    // checked on the last line.
    b.SetDefault(false);  // not the default button: the window keeps a
    ASSERT_NE(desk.window->GetDefaultButton(), nullptr);
    desk.desktop->PostKeyDown(Desktop::EKey::Return, '\r');
    Pump();
    EXPECT_EQ(log, CCallLog{"clicked"});
    a.SetDefault(false);
    EXPECT_EQ(desk.window->GetDefaultButton(), nullptr);
}

TEST_F(NativeControls, ATitleSetBeforeTheViewIsShownOnceItExists)
{
    CTestButton button;
    // A null title reads back as an empty string, not null.
    button.SetTitle(nullptr);
    EXPECT_STREQ(button.GetTitle(), "");
    button.SetTitle("Browse...");
    ASSERT_TRUE(button.CreateInParent(parent));
    ASSERT_NE(button.Control(), nullptr);
    EXPECT_EQ(button.Control()->GetTitle(), "Browse...");
    button.SetTitle("Cancel");
    EXPECT_EQ(button.Control()->GetTitle(), "Cancel");
}

TEST_F(NativeControls, CheckBoxClicksCallTheHandlerThenTheEventAndSetCheckedRaisesNothing)
{
    CLoggingCheckBox box(log);
    EXPECT_EQ(box.GetSize(), Core::C2DSize(18, 18));
    // The box is 18x18 at the origin. SetChecked before the view exists is not remembered, and
    // after creation it changes the state without calling the handler or the event.
    box.SetChecked(true);  // no view yet
    EXPECT_FALSE(box.IsChecked());
    box.GetClickedEventProvider().AddListener(listener.Command());
    ASSERT_TRUE(box.CreateInParent(parent));
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(log.empty());
    desk.desktop->PostClick(*box.Control());
    // Two clicks take the box from on to off and back to on. Each click logs the handler before
    // the clicked listener.
    desk.desktop->PostClick(*box.Control());
    Pump();
    EXPECT_EQ(log, (CCallLog{"handler off", "clicked", "handler on", "clicked"}));
}

TEST_F(NativeControls, PushLookIsKeptAndAppliedAtOnceOrAtCreation)
{
    CLoggingCheckBox box(log);
    box.SetPushLook(true);
    box.SetTitle("Learn");
    ASSERT_TRUE(box.CreateInParent(parent));
    EXPECT_TRUE(box.Control()->HasPushLook());
    EXPECT_EQ(box.Control()->GetTitle(), "Learn");
    // With a control present, the push look changes at once and the box's own flag follows it.
    box.SetPushLook(false);
    EXPECT_FALSE(box.Control()->HasPushLook());
    EXPECT_FALSE(box.HasPushLook());
}

TEST_F(NativeControls, ADisabledControlTakesNoClickAndSpaceClicksTheFocusedOne)
{
    CLoggingCheckBox box(log);
    ASSERT_TRUE(box.CreateInParent(parent));
    box.SetEnabled(false);
    desk.desktop->PostClick(*box.Control());
    Pump();
    EXPECT_TRUE(log.empty());
    box.SetEnabled(true);
    // The press at (5,5) hits the box, clicks it to on and gives it focus. The following Space
    // clicks it again to off. No "clicked" appears because no listener is added here.
    desk.desktop->PostMouseDown(*desk.window, {5, 5});
    desk.desktop->PostMouseUp(*desk.window, {5, 5});
    desk.desktop->PostKeyDown(Desktop::EKey::Space, ' ');
    Pump();
    EXPECT_EQ(log, (CCallLog{"handler on", "handler off"}));
}

TEST_F(NativeControls, DestroyingTheViewTakesTheControlAlong)
{
    CLoggingCheckBox box(log);
    ASSERT_TRUE(box.CreateInParent(parent));
    box.DestroyNativeView();
    EXPECT_EQ(box.Control(), nullptr);
    // With the control gone, IsChecked reads false.
    EXPECT_FALSE(box.IsChecked());
    // A second view is a new control.
    ASSERT_TRUE(box.CreateInParent(parent));
    // A second create while a view exists still leaves exactly one subview under the content view.
    ASSERT_TRUE(box.CreateInParent(parent));
    EXPECT_EQ(Desktop::AsDesktopView(desk.ContentView())->GetSubviews().size(), 1u);
}

TEST(ColorConversions, ComponentsTruncateAndSaturate)
{
    // NaN takes part to show that it comes out as 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        Desktop::CDesktopColor in;
        Graphics::CColor out;
    } cases[] = {
        {{0.5, 0.0, 1.0}, {127, 0, 255}},
        {{-1.0, 2.0, nan}, {0, 255, 0}},
        {{200.0 / 255.0, 0.999, 0.0039}, {200, 254, 0}},
    };
    for (const auto& c : cases) {
        const Graphics::CColor out = GUI::NSColorToFrameworkColor(&c.in);
        EXPECT_EQ(out, c.out) << int(out.r) << " " << int(out.g) << " " << int(out.b);
    }
    // A null colour converts to black.
    EXPECT_EQ(GUI::NSColorToFrameworkColor(nullptr), Graphics::CColor(0, 0, 0));
    // Every byte comes back as itself.
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        // Round-trips every grey level through the platform colour. Truncation must not lose a
        // unit on any byte.
        const Desktop::CDesktopColor platform = GUI::CreateNSColorFromRGB(Graphics::CColor(b, b, b));
        EXPECT_EQ(GUI::NSColorToFrameworkColor(&platform), Graphics::CColor(b, b, b)) << byte;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
