/*
 * Exercises the desktop window on a desktop driven by a run loop with a manual clock: where the
 * content sits under the title bar, title and opacity clamping, stacking by level, parent and
 * transient links, close notifications, posted closes and key-window switches, and how keys reach
 * the window or its default button. CWindowLog writes each owner callback into the shared call
 * log, and tests compare that log with the sequence they expect. MakeWindow keeps one reference
 * and one logging owner per window, in creation order, so a test destroys a window by resetting
 * its slot in m_Made. Posted events and closes take effect only once the fixture's Pump runs.
 */
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Loop/RunLoopInvoker.h"
#include "support/ViewRecorder.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

// Names the two keys these tests post by word and any other key by its numeric value, so logged
// lines stay readable.
std::string KeyName(EKey key)
{
    switch (key) {
    case EKey::Return:
        return "Return";
    case EKey::Escape:
        return "Escape";
    default:
        return std::to_string(static_cast<int>(key));
    }
}

// A window owner writing what it is told as "name what".
class CWindowLog : public IWindowOwner
{
public:
    // The log is held by reference, so the CCallLog must outlive this owner.
    CWindowLog(std::string name, CCallLog& log) : m_Name(std::move(name)), m_Log(log) {}

    void OnWindowKeyChanged(CDesktopWindow& window) override
    {
        m_Log.push_back(m_Name + (window.IsKey() ? " key" : " not key"));
    }
    void OnWindowWillClose(CDesktopWindow& window) override
    {
        // Records whether the window is still visible when warned, e.g. "W will close shown" for a
        // window shown before Close.
        m_Log.push_back(m_Name + " will close" + (window.IsVisible() ? " shown" : " hidden"));
    }
    void OnWindowClosed(CDesktopWindow&) override { m_Log.push_back(m_Name + " closed"); }
    void OnWindowDestroyed(CDesktopWindow&) override { m_Log.push_back(m_Name + " destroyed"); }
    void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override
    {
        const bool down = event.m_Type == EViewEventType::KeyDown;
        // Any event type other than KeyDown is written as keyup.
        m_Log.push_back(m_Name + (down ? " keydown " : " keyup ") + KeyName(event.m_Key));
    }

    std::string m_Name;
    CCallLog& m_Log;
};

class DesktopWindowTest : public ::testing::Test, public CDesktopFixture
{
protected:
    // The window is adopted into m_Made, so the test holds its one reference; m_Made[0] is the
    // first window made, and resetting a slot releases that window.
    CDesktopWindow* MakeWindow(const C2DRectangle& outer, EWindowStyle style, const std::string& name)
    {
        CDesktopWindow* window = CDesktopWindow::CreateWithStyle(outer, style, m_Desktop.get());
        m_Made.push_back(TDesktopRef<CDesktopWindow>::Adopt(window));
        m_WindowOwners.push_back(std::make_unique<CWindowLog>(name, m_Log));
        window->SetOwner(m_WindowOwners.back().get());
        return window;
    }

    // Owners outlive the windows they own.
    std::vector<std::unique_ptr<CWindowLog>> m_WindowOwners;
    // Declared after the owners, so in reverse destruction order the windows are released first
    // and a destroyed callback still reaches a live owner.
    std::vector<TDesktopRef<CDesktopWindow>> m_Made;
};

// One geometry case: content is the outer frame less a 22-high title bar for Titled and Panel, and
// the whole frame for Plain.
struct CFrameCase
{
    const char* name;
    EWindowStyle style;
    C2DRectangle outer;
    C2DRectangle content;  // on the screen
    C2DRectangle client;   // in the outer frame
};

class DesktopWindowFrameTest : public ::testing::TestWithParam<CFrameCase>
{
};

// Builds its own clock, loop and desktop because this parameterized fixture does not derive from
// CDesktopFixture.
TEST_P(DesktopWindowFrameTest, PlacesTheContentUnderTheTitleBar)
{
    const CFrameCase& c = GetParam();
    CManualClock clock;
    auto loop = std::make_shared<CRunLoop>();
    loop->SetClock(&clock);
    CDesktop desktop(loop);
    const auto window = TDesktopRef<CDesktopWindow>::Adopt(CDesktopWindow::CreateWithStyle(c.outer, c.style, &desktop));
    EXPECT_EQ(window->GetStyle(), c.style);
    EXPECT_EQ(window->GetFrame(), c.content);
    EXPECT_EQ(window->GetClientRect(), c.client);
    EXPECT_EQ(CDesktopWindow::ContentRectForOuterFrame(c.outer, c.style), c.content);
    EXPECT_EQ(window->GetContentView()->GetSize(), C2DSize(c.content.width, c.content.height));
    // The outer frame reads back as given, except where the content could not be smaller.
    const C2DRectangle outer = window->GetOuterFrame();
    EXPECT_EQ(outer.x, c.outer.x);
    // Bottoms are summed in 64 bits because in AtTheEndOfInt the content's max() + 78 would
    // overflow int; the outer frame must end where the content ends.
    EXPECT_EQ(std::int64_t(outer.y) + outer.height, std::int64_t(c.content.y) + c.content.height);
}

// Titled: outer y 50, height 220 gives content y 72 = 50 + 22 and height 198 = 220 - 22, and
// client y 22 inside the outer frame. Height 10 is below the bar, so content height clamps to 0 at
// y 22; negative sizes clamp to 0 both ways; at y max() - 10 the content y stops at max() with
// height 100 - 22 = 78.
const CFrameCase kFrames[] = {
    {"Titled", EWindowStyle::Titled, {100, 50, 300, 220}, {100, 72, 300, 198}, {0, 22, 300, 198}},
    {"Panel", EWindowStyle::Panel, {0, 0, 300, 220}, {0, 22, 300, 198}, {0, 22, 300, 198}},
    {"Plain", EWindowStyle::Plain, {5, 6, 300, 220}, {5, 6, 300, 220}, {0, 0, 300, 220}},
    {"LowerThanTheTitleBar", EWindowStyle::Titled, {0, 0, 40, 10}, {0, 22, 40, 0}, {0, 22, 40, 0}},
    {"NegativeSize", EWindowStyle::Titled, {0, 0, -5, -5}, {0, 22, 0, 0}, {0, 22, 0, 0}},
    {"AtTheEndOfInt",
     EWindowStyle::Titled,
     {0, std::numeric_limits<int>::max() - 10, 10, 100},
     {0, std::numeric_limits<int>::max(), 10, 78},
     {0, 22, 10, 78}},
};

// Uses each case's name as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Styles, DesktopWindowFrameTest, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopWindowTest, ContentSizeDrivesTheOuterFrame)
{
    CDesktopWindow* window = MakeWindow({10, 20, 300, 220}, EWindowStyle::Titled, "W");
    window->GetContentView()->SetSize({200, 100});
    // Content 200x100 grows the outer frame to 200x122 (100 plus the 22 bar), keeping its origin
    // at (10, 20).
    EXPECT_EQ(window->GetOuterFrame(), C2DRectangle(10, 20, 200, 122));
    window->SetOuterFrame({30, 40, 100, 72});
    // Outer (30, 40, 100, 72) puts the content at y 40 + 22 = 62 with height 72 - 22 = 50.
    EXPECT_EQ(window->GetFrame(), C2DRectangle(30, 62, 100, 50));
    EXPECT_EQ(window->GetContentView()->GetSize(), C2DSize(100, 50));
    // Window coordinates are the content's: the title bar lies above (0, 0).
    EXPECT_EQ(window->ConvertToScreen({0, 0}), C2DPoint(30, 62));
}

TEST_F(DesktopWindowTest, TitleAndOpacity)
{
    CDesktopWindow* window = MakeWindow({0, 0, 100, 100}, EWindowStyle::Titled, "W");
    EXPECT_EQ(window->GetTitle(), "");
    window->SetTitle("Gain");
    EXPECT_EQ(window->GetTitle(), "Gain");
    window->SetTitle(nullptr);
    EXPECT_EQ(window->GetTitle(), "");

    EXPECT_EQ(window->GetAlpha(), 1.0);
    // Alpha reads back clamped to [0, 1]: 2 and infinity read 1, -1 and NaN read 0.
    const struct
    {
        double set;
        double read;
    } alphas[] = {{0.999, 0.999},      {2.0, 1.0}, {-1.0, 0.0},
                  {std::nan(""), 0.0}, {0.5, 0.5}, {std::numeric_limits<double>::infinity(), 1.0}};
    for (const auto& alpha : alphas) {
        window->SetAlpha(alpha.set);
        EXPECT_EQ(window->GetAlpha(), alpha.read) << alpha.set;
    }
}

TEST_F(DesktopWindowTest, StacksByLevelThenByOrderFront)
{
    // Hides the fixture's window so the stacking list holds only the windows made here.
    m_Window->Show(false);
    CDesktopWindow* a = MakeWindow({0, 0, 10, 10}, EWindowStyle::Titled, "A");
    CDesktopWindow* b = MakeWindow({0, 0, 10, 10}, EWindowStyle::Titled, "B");
    CDesktopWindow* c = MakeWindow({0, 0, 10, 10}, EWindowStyle::Titled, "C");
    a->Show(true);
    b->Show(true);
    // The list runs from back to front and leaves out the hidden c; OrderFront moves a to the end.
    EXPECT_EQ(m_Desktop->GetWindowsInStackingOrder(), (std::vector<CDesktopWindow*>{a, b}));
    a->OrderFront();
    EXPECT_EQ(m_Desktop->GetWindowsInStackingOrder(), (std::vector<CDesktopWindow*>{b, a}));

    b->RaiseAboveAll();
    EXPECT_EQ(b->GetLevel(), kAboveAllWindowLevel);
    EXPECT_TRUE(b->IsKey());
    c->Show(true);
    a->OrderFront();
    // b stays last at the above-all level even after a is ordered front; c, shown later at normal
    // level, sits below a.
    EXPECT_EQ(m_Desktop->GetWindowsInStackingOrder(), (std::vector<CDesktopWindow*>{c, a, b}));
    // Only RaiseAboveAll made a window key; showing and ordering front logged nothing.
    EXPECT_EQ(m_Log, (CCallLog{"B key"}));

    // Closed windows are not raised.
    c->Close();
    c->RaiseAboveAll();
    EXPECT_FALSE(c->IsVisible());
    EXPECT_EQ(c->GetLevel(), kNormalWindowLevel);
}

TEST_F(DesktopWindowTest, ParentsAndChildren)
{
    CDesktopWindow* parent = MakeWindow({0, 0, 10, 10}, EWindowStyle::Titled, "P");
    CDesktopWindow* child = MakeWindow({0, 0, 10, 10}, EWindowStyle::Panel, "C");
    CDesktopWindow* grandchild = MakeWindow({0, 0, 10, 10}, EWindowStyle::Panel, "G");
    EXPECT_TRUE(child->SetParentWindow(parent));
    EXPECT_TRUE(grandchild->SetParentWindow(child));
    EXPECT_EQ(parent->GetChildWindows(), (std::vector<CDesktopWindow*>{child}));
    EXPECT_EQ(grandchild->GetParentWindow(), child);

    // No loops.
    EXPECT_FALSE(parent->SetParentWindow(grandchild));
    // A window can't be its own parent, and a failed call leaves the parent unset.
    EXPECT_FALSE(parent->SetParentWindow(parent));
    EXPECT_EQ(parent->GetParentWindow(), nullptr);

    // Moving a child to another parent takes it from the first.
    EXPECT_TRUE(grandchild->SetParentWindow(parent));
    EXPECT_TRUE(child->GetChildWindows().empty());
    EXPECT_EQ(parent->GetChildWindows(), (std::vector<CDesktopWindow*>{child, grandchild}));

    // A child that closes leaves its parent; a parent that goes lets go of its children.
    child->Close();
    EXPECT_EQ(child->GetParentWindow(), nullptr);
    EXPECT_EQ(parent->GetChildWindows(), (std::vector<CDesktopWindow*>{grandchild}));
    EXPECT_FALSE(grandchild->SetParentWindow(child));
    // m_Made[0] is the parent; releasing it clears the grandchild's parent link.
    m_Made[0].Reset();
    EXPECT_EQ(grandchild->GetParentWindow(), nullptr);
}

TEST_F(DesktopWindowTest, ParentOfAnotherDesktopIsRefused)
{
    CDesktopWindow* child = MakeWindow({0, 0, 10, 10}, EWindowStyle::Panel, "C");
    CDesktop other(m_Loop);
    // Created without a style on a second desktop sharing the fixture's loop.
    const auto foreign = TDesktopRef<CDesktopWindow>::Adopt(CDesktopWindow::Create({0, 0, 10, 10}, &other));
    EXPECT_FALSE(child->SetParentWindow(foreign.Get()));
    EXPECT_EQ(child->GetParentWindow(), nullptr);
}

// A panel or a dialog serves a window without being its child; the two kinds of link make no loop
// together, and a link goes with either window.
TEST_F(DesktopWindowTest, AWindowServesAnotherUntilEitherGoes)
{
    CDesktopWindow* main = MakeWindow({0, 0, 10, 10}, EWindowStyle::Plain, "M");
    CDesktopWindow* dialog = MakeWindow({0, 0, 10, 10}, EWindowStyle::Titled, "D");
    CDesktopWindow* panel = MakeWindow({0, 0, 10, 10}, EWindowStyle::Panel, "P");
    EXPECT_EQ(dialog->GetServedWindow(), nullptr);
    EXPECT_TRUE(dialog->SetParentWindow(main));
    EXPECT_EQ(dialog->GetServedWindow(), main) << "a child serves its parent";
    EXPECT_TRUE(panel->SetTransientFor(dialog));
    EXPECT_EQ(panel->GetServedWindow(), dialog);
    EXPECT_EQ(panel->GetParentWindow(), nullptr);

    // No loop, through either link or both.
    EXPECT_FALSE(panel->SetTransientFor(panel));
    // The dialog serves main as its child and panel serves the dialog, so either link back from
    // dialog or main to panel would close a loop.
    EXPECT_FALSE(dialog->SetTransientFor(panel));
    EXPECT_FALSE(main->SetTransientFor(panel));
    EXPECT_FALSE(main->SetParentWindow(panel));
    EXPECT_EQ(main->GetServedWindow(), nullptr);
    EXPECT_EQ(dialog->GetTransientFor(), nullptr);

    // Another desktop's window and a closed one are refused.
    CDesktop other(m_Loop);
    const auto foreign = TDesktopRef<CDesktopWindow>::Adopt(CDesktopWindow::Create({0, 0, 10, 10}, &other));
    EXPECT_FALSE(main->SetTransientFor(foreign.Get()));
    CDesktopWindow* closed = MakeWindow({0, 0, 10, 10}, EWindowStyle::Titled, "X");
    closed->Close();
    EXPECT_FALSE(main->SetTransientFor(closed));
    EXPECT_FALSE(closed->SetTransientFor(main));
    EXPECT_EQ(main->GetTransientFor(), nullptr);

    // The served window closes: the link goes. A window that serves and goes leaves no trace in the
    // one it served (which then closes without touching it).
    dialog->Close();
    EXPECT_EQ(panel->GetTransientFor(), nullptr);
    EXPECT_TRUE(panel->SetTransientFor(main));
    // m_Made[2] is the panel, which serves main; main's later Close must not reach it.
    m_Made[2].Reset();
    main->Close();
    EXPECT_EQ(main->GetServedWindow(), nullptr);
}

TEST_F(DesktopWindowTest, CloseTellsTheOwnerBeforeAndAfter)
{
    CDesktopWindow* window = MakeWindow({0, 0, 50, 50}, EWindowStyle::Titled, "W");
    window->Show(true);
    window->MakeKey();
    m_Log.clear();
    window->Close();
    // The second Close finds the window closed and logs nothing.
    window->Close();
    EXPECT_EQ(m_Log, (CCallLog{"W will close shown", "W not key", "W closed"}));
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(DesktopWindowTest, ReleasedWhenClosedGoesWithTheClose)
{
    CDesktopWindow* window = MakeWindow({0, 0, 50, 50}, EWindowStyle::Titled, "W");
    // The fixture's reference becomes the one the close lets go of.
    TDesktopRef<CDesktopWindow> made = std::move(m_Made.back());
    (void)made.Get();
    window->Retain();
    // After Retain and Reset, the only reference left is the one Retain added, which a
    // released-when-closed close gives up.
    made.Reset();
    window->SetReleasedWhenClosed(true);
    window->Close();
    // Never shown, so the will-close line reads hidden; destroyed follows closed.
    EXPECT_EQ(m_Log, (CCallLog{"W will close hidden", "W closed", "W destroyed"}));
}

TEST_F(DesktopWindowTest, ClosingFromWillCloseIsTheCloseUnderWay)
{
    CDesktopWindow* window = MakeWindow({0, 0, 50, 50}, EWindowStyle::Titled, "W");
    class CClosingOwner : public CWindowLog
    {
    public:
        using CWindowLog::CWindowLog;
        void OnWindowWillClose(CDesktopWindow& w) override
        {
            CWindowLog::OnWindowWillClose(w);
            // A Close from inside will-close joins the close already running, so closed is logged
            // once.
            w.Close();
        }
    } owner("W", m_Log);
    window->SetOwner(&owner);
    window->Close();
    // The owner is a local that dies before the window held in m_Made, so it is detached first.
    window->SetOwner(nullptr);
    EXPECT_EQ(m_Log, (CCallLog{"W will close hidden", "W closed"}));
}

TEST_F(DesktopWindowTest, PostedCloseRunsAfterTheEventAndNeverAfterTheWindow)
{
    CDesktopWindow* kept = MakeWindow({0, 0, 50, 50}, EWindowStyle::Panel, "K");
    CDesktopWindow* gone = MakeWindow({0, 0, 50, 50}, EWindowStyle::Panel, "G");
    kept->PostClose();
    gone->PostClose();
    EXPECT_FALSE(kept->IsClosed());
    EXPECT_EQ(gone->GetInvoker()->GetPendingCount(), 1u);
    // Releases gone while its posted close is still pending; the pump then logs only its
    // destruction.
    m_Made.back().Reset();
    Pump();
    EXPECT_TRUE(kept->IsClosed());
    EXPECT_EQ(m_Log, (CCallLog{"G destroyed", "K will close hidden", "K closed"}));
    // A closed window posts nothing.
    kept->PostClose();
    EXPECT_EQ(kept->GetInvoker()->GetPendingCount(), 0u);
}

TEST_F(DesktopWindowTest, PostedKeyWindowSwitches)
{
    CDesktopWindow* a = MakeWindow({0, 0, 50, 50}, EWindowStyle::Titled, "A");
    CDesktopWindow* b = MakeWindow({0, 0, 50, 50}, EWindowStyle::Titled, "B");
    m_Desktop->PostKeyWindow(a);
    m_Desktop->PostKeyWindow(b);
    m_Desktop->PostKeyWindow(nullptr);
    Pump();
    // Each posted switch takes the key from the window before it, and the null switch leaves no
    // key window.
    EXPECT_EQ(m_Log, (CCallLog{"A key", "A not key", "B key", "B not key"}));
    EXPECT_EQ(m_Desktop->GetKeyWindow(), nullptr);
}

// Keys that no view takes reach the window; Return clicks the default button first.
class CButtonLog : public IControlListener
{
public:
    explicit CButtonLog(CCallLog& log) : m_Log(log) {}
    void OnControlClicked(CDesktopControl& control) override
    {
        // The listener is only attached to buttons, so the cast holds here.
        m_Log.push_back(static_cast<CDesktopButton&>(control).GetTitle() + " clicked");
    }
    CCallLog& m_Log;
};

TEST_F(DesktopWindowTest, KeysWithoutAFirstResponderGoToTheWindow)
{
    CDesktopWindow* window = MakeWindow({0, 0, 50, 50}, EWindowStyle::Panel, "W");
    window->MakeKey();
    m_Log.clear();
    m_Desktop->PostKeyDown(EKey::Escape, 0x1B);
    m_Desktop->PostKeyUp(EKey::Escape, 0x1B);
    // A modifier change alone logs nothing for the window.
    m_Desktop->PostModifiers(kShiftModifier);
    Pump();
    EXPECT_EQ(m_Log, (CCallLog{"W keydown Escape", "W keyup Escape"}));
}

TEST_F(DesktopWindowTest, DefaultButtonTakesReturn)
{
    CDesktopWindow* window = MakeWindow({0, 0, 200, 100}, EWindowStyle::Titled, "W");
    CButtonLog buttonLog(m_Log);
    auto a = std::make_unique<CDesktopButton>();
    auto b = std::make_unique<CDesktopButton>(C2DRectangle{100, 0, 80, 25});
    for (CDesktopButton* button : {a.get(), b.get()}) {
        window->GetContentView()->AddSubview(&button->GetView());
        button->SetListener(&buttonLog);
    }
    a->SetTitle("A");
    b->SetTitle("B");
    window->Show(true);
    window->MakeKey();
    m_Log.clear();

    const auto pressReturn = [&] {
        m_Desktop->PostKeyDown(EKey::Return, U'\r');
        Pump();
    };
    window->SetDefaultButton(a.get());
    // Setting b replaces a, and a no longer reports a window it is default of.
    window->SetDefaultButton(b.get());
    EXPECT_EQ(a->GetDefaultOf(), nullptr);
    EXPECT_EQ(b->GetDefaultOf(), window);
    pressReturn();
    window->SetDefaultButton(a.get());
    pressReturn();
    a->SetEnabled(false);
    pressReturn();
    a->SetEnabled(true);
    window->SetDefaultButton(nullptr);
    pressReturn();
    // Return clicks b, then a; with a disabled and then with no default button, Return reaches the
    // window as a key event.
    EXPECT_EQ(m_Log, (CCallLog{"B clicked", "A clicked", "W keydown Return", "W keydown Return"}));

    // A default button that goes leaves the slot.
    window->SetDefaultButton(b.get());
    // Destroying the button empties the window's default slot.
    b.reset();
    EXPECT_EQ(window->GetDefaultButton(), nullptr);
    // And a window that goes forgets its default button.
    window->SetDefaultButton(a.get());
    // m_Made.back() is this window; destroying it clears a's link to it.
    m_Made.back().Reset();
    EXPECT_EQ(a->GetDefaultOf(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
