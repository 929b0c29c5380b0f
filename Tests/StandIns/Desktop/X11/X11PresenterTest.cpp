/*
 * Drives the X11 presenter against a real X server. Windows are shown, and the test's own client
 * connection reads back their geometry, properties and pixels, sends window-manager messages and
 * plays pointer and key input through XTest. Most tests pump the desktop's run loop with PumpUntil
 * until a condition seen over that client holds, because the presenter handles X events only while
 * the loop runs. Table-driven suites list input, composition or window cases together with the
 * lines view A should log or the sizes and titles the server should hold. The last tests open the
 * presenter directly to cover refused displays, a killed server and the desktop going before the
 * presenter.
 */
#include "Desktop/Display/X11Presenter.h"
#include "Core/MemMessageLog.h"
#include "DeadKey.h"
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Desktop/Views/WindowTitle.h"
#include "X11Fixture.h"
#include "XServer.h"
#include "support/ViewRecorder.h"

#include <cairo.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DRectangle;

TEST_F(X11PresenterTest, MapsTheWindowWithItsTitleAtItsPlace)
{
    m_Window->SetTitle("Analyser \xE2\x80\x94 Multi");
    // A zero id means the window never appeared, and every query after it would go to no window.
    const xcb_window_t id = WaitUntilShown(*m_Window);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(m_Client->GetProperty(id, "_NET_WM_NAME"), "Analyser \xE2\x80\x94 Multi");
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_Client->GetGeometry(id, x, y, width, height));
    // The frame the desktop window holds reaches the server unchanged: origin (50, 60), size 200
    // by 100.
    EXPECT_EQ(C2DRectangle(x, y, width, height), C2DRectangle(50, 60, 200, 100));

    // A new title follows; hiding the window takes it off the display.
    m_Window->SetTitle("Renamed");
    // A title change reaches the server only as the loop runs, so the property is polled until it
    // turns up.
    PumpUntil([&] { return m_Client->GetProperty(id, "_NET_WM_NAME") == "Renamed"; });
    EXPECT_EQ(m_Client->GetProperty(id, "_NET_WM_NAME"), "Renamed");
    m_Window->Show(false);
    // Hiding must do two things: the presenter forgets the X window (GetXWindow gives 0), and the
    // server no longer reports it viewable.
    PumpUntil([&] { return m_Presenter->GetXWindow(*m_Window) == 0 && !m_Client->IsViewable(id); });
    EXPECT_EQ(m_Presenter->GetXWindow(*m_Window), 0u);
    EXPECT_FALSE(m_Client->IsViewable(id));
}

TEST_F(X11PresenterTest, ServerPixelsEqualTheHeadlessSurface)
{
    // C is 30 by 20 at (10, 10) inside the content view's second subview, so its colour is blended
    // over that view.
    CDesktopView* c = AddView("C", {10, 10, 30, 20}, m_Window->GetContentView()->GetSubviews()[1]);
    Owner("C").m_LogsDraws = false;
    Owner("C").m_Color = 0x8000FF00;  // half-transparent green over B
    const xcb_window_t id = WaitUntilShown(*m_Window);
    ASSERT_NE(id, 0u);
    // The whole 200 by 100 window read from the server must equal the window's own surface, pixel
    // for pixel.
    const auto matches = [&] { return m_Client->GetImage(id, 200, 100) == HeadlessPixels(m_Window->GetSurface()); };
    EXPECT_TRUE(PumpUntil(matches));
    // A change reaches the display with the next pass.
    Owner("A").m_Color = 0xFFFFA000;
    // Both views whose look changed are marked before the pass, so the next Display repaints both.
    m_Window->GetContentView()->GetSubviews()[0]->SetNeedsDisplay();
    c->SetNeedsDisplay();
    m_Desktop->Display();
    EXPECT_TRUE(PumpUntil(matches));
    const std::vector<std::uint32_t> shown = m_Client->GetImage(id, 200, 100);
    ASSERT_EQ(shown.size(), 200u * 100u);
    // The index is row times 200 plus column, so this is (20, 20). GetImage drops the top byte, so
    // 0xFFFFA000 reads back as 0xFFA000.
    EXPECT_EQ(shown[20 * 200 + 20], 0xFFA000u);  // A
    EXPECT_EQ(shown[5 * 200 + 5], 0xFFFFFFu);    // no view: white
    // The pictures are saved so a failure can be looked at.
    WritePixels(shown, 200, 100, "x11-window.png");
    // The screen around it, as a person would see it.
    WritePixels(m_Client->GetImage(m_Client->Root(), 320, 200), 320, 200, "x11-screen.png");
}

// Real input played through XTest, and what view A hears of it. The pointer starts over A at
// (20, 20) of the window; moves and enters are left out of the record.
struct CInputCase
{
    // Becomes the suffix of the test's name (see the instantiation below).
    const char* name;
    // Plays the gesture through the test's X client.
    std::function<void(CXClient&)> play;
    // A's lines in order, after moves, enters and leaves are dropped and each run of drags is cut
    // to its last line.
    std::vector<std::string> heard;
};

class X11InputTest : public X11PresenterTest, public ::testing::WithParamInterface<CInputCase>
{
};

TEST_P(X11InputTest, BecomesTheDesktopsEvents)
{
    ShowWithKeyboard();
    // The window point (20, 20) is (10, 10) in A, which is why every expected line carries
    // (10,10).
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    GetParam().play(*m_Client);
    // Waits until the server has processed every XTest request before the loop starts pumping.
    m_Client->Sync();
    std::vector<std::string> heard;
    const auto allHeard = [&] {
        heard.clear();
        for (const std::string& line : m_Log) {
            // Keeps only A's lines. Moves, enters and leaves depend on the pointer's path, not on
            // the gesture.
            if (line.rfind("A ", 0) != 0 || line.find(" move ") != std::string::npos ||
                line.find(" enter ") != std::string::npos || line.find(" leave ") != std::string::npos)
                continue;
            // Moves of a drag come coalesced: only the last of a row counts.
            if (line.find(" drag ") != std::string::npos && !heard.empty() &&
                heard.back().find(" drag ") != std::string::npos)
                heard.pop_back();
            // A drag line just before this one has already been popped, so a row of drags leaves
            // only its last.
            heard.push_back(line);
        }
        // Stops waiting once as many lines as expected have arrived. Equality is checked
        // afterwards.
        return heard.size() >= GetParam().heard.size();
    };
    PumpUntil(allHeard);
    // One more pass, then a fresh count, so a line arriving late makes the comparison fail instead
    // of being missed.
    m_Loop->RunForMs(0);
    allHeard();
    EXPECT_EQ(heard, GetParam().heard);
}

// Each gesture with what A must hear. Button 1 logs as L with b1, button 3 as R with b2, and
// buttons 4 and 5 as wheel steps.
const CInputCase kInputCases[] = {
    {"Click", [](CXClient& x) { Click(x, 1); }, {"A down L c1 (10,10) b1 m0", "A up L c1 (10,10) b0 m0"}},
    {"DoubleClick",
     [](CXClient& x) {
         // Two quick clicks at one place: the second press and release carry the count c2.
         Click(x, 1);
         Click(x, 1);
     },
     {"A down L c1 (10,10) b1 m0", "A up L c1 (10,10) b0 m0", "A down L c2 (10,10) b1 m0", "A up L c2 (10,10) b0 m0"}},
    {"RightClick", [](CXClient& x) { Click(x, 3); }, {"A down R c1 (10,10) b2 m0", "A up R c1 (10,10) b0 m0"}},
    {"DragLeavesTheView",
     [](CXClient& x) {
         // The press happens at window (20, 20). The release follows the moves to (30, 25) and
         // then (90, 40). The last move gives the single drag line at (80, 30), which is the
         // window point less A's (10, 10). The earlier drag is collapsed away, and the release
         // keeps the last place even though it lies outside A.
         x.Button(1, true);
         x.MovePointer(ScreenX(30), ScreenY(25));
         x.MovePointer(ScreenX(90), ScreenY(40));
         x.Button(1, false);
     },
     {"A down L c1 (10,10) b1 m0", "A drag L (80,30) b1 m0", "A up L c1 (80,30) b0 m0"}},
    {"Wheel",
     [](CXClient& x) {
         // Buttons 4 and 5 are the wheel: one step up, then one step down.
         Click(x, 4);
         Click(x, 5);
     },
     {"A wheel 1 (10,10) b0 m0", "A wheel -1 (10,10) b0 m0"}},
    {"ShiftedLetter",
     [](CXClient& x) {
         // Key is false when no key types the keysym unshifted, so a missing keymap entry fails
         // here and not in the comparison.
         EXPECT_TRUE(x.Key(XKB_KEY_Shift_L, true));
         // The unshifted keysym is typed with Shift held, so A hears the key with modifier set m1.
         Type(x, XKB_KEY_a);
         EXPECT_TRUE(x.Key(XKB_KEY_Shift_L, false));
     },
     {"A modifiers (10,10) b0 m1", "A keydown k1 '65' (10,10) b0 m1", "A keyup k1 '65' (10,10) b0 m1",
      "A modifiers (10,10) b0 m0"}},
    {"ShiftedReturn",
     [](CXClient& x) {
         EXPECT_TRUE(x.Key(XKB_KEY_Shift_L, true));
         Type(x, XKB_KEY_Return);
         EXPECT_TRUE(x.Key(XKB_KEY_Shift_L, false));
     },
     {"A modifiers (10,10) b0 m1", "A keydown k2 '13' (10,10) b0 m1", "A keyup k2 '13' (10,10) b0 m1",
      "A modifiers (10,10) b0 m0"}},
    {"ControlClick",
     [](CXClient& x) {
         EXPECT_TRUE(x.Key(XKB_KEY_Control_L, true));
         Click(x, 1);
         EXPECT_TRUE(x.Key(XKB_KEY_Control_L, false));
     },
     {"A modifiers (10,10) b0 m2", "A down L c1 (10,10) b1 m2", "A up L c1 (10,10) b0 m2",
      "A modifiers (10,10) b0 m0"}},
    {"Return",
     [](CXClient& x) { Type(x, XKB_KEY_Return); },
     {"A keydown k2 '13' (10,10) b0 m0", "A keyup k2 '13' (10,10) b0 m0"}},
    {"Escape",
     [](CXClient& x) { Type(x, XKB_KEY_Escape); },
     {"A keydown k5 '27' (10,10) b0 m0", "A keyup k5 '27' (10,10) b0 m0"}},
    {"F1",
     [](CXClient& x) { Type(x, XKB_KEY_F1); },
     {"A keydown k19 '63236' (10,10) b0 m0", "A keyup k19 '63236' (10,10) b0 m0"}},
    {"LeftArrow",
     [](CXClient& x) { Type(x, XKB_KEY_Left); },
     {"A keydown k15 '63234' (10,10) b0 m0", "A keyup k15 '63234' (10,10) b0 m0"}},
    {"UpArrow",
     [](CXClient& x) { Type(x, XKB_KEY_Up); },
     {"A keydown k13 '63232' (10,10) b0 m0", "A keyup k13 '63232' (10,10) b0 m0"}},
    {"PageDown",
     [](CXClient& x) { Type(x, XKB_KEY_Next); },
     {"A keydown k12 '63277' (10,10) b0 m0", "A keyup k12 '63277' (10,10) b0 m0"}},
    {"Space",
     [](CXClient& x) { Type(x, XKB_KEY_space); },
     {"A keydown k3 '32' (10,10) b0 m0", "A keyup k3 '32' (10,10) b0 m0"}},
    // Option (Alt) held, then Shift pressed and both let go: the modifier sets in order.
    {"ShiftWhileOptionHeld",
     [](CXClient& x) {
         // Each press and release of a modifier gives one modifiers line with the set at that
         // moment.
         EXPECT_TRUE(x.Key(XKB_KEY_Alt_L, true));
         EXPECT_TRUE(x.Key(XKB_KEY_Shift_L, true));
         EXPECT_TRUE(x.Key(XKB_KEY_Shift_L, false));
         EXPECT_TRUE(x.Key(XKB_KEY_Alt_L, false));
     },
     {"A modifiers (10,10) b0 m4", "A modifiers (10,10) b0 m5", "A modifiers (10,10) b0 m4",
      "A modifiers (10,10) b0 m0"}},
    {"ControlAlone",
     [](CXClient& x) {
         EXPECT_TRUE(x.Key(XKB_KEY_Control_L, true));
         EXPECT_TRUE(x.Key(XKB_KEY_Control_L, false));
     },
     {"A modifiers (10,10) b0 m2", "A modifiers (10,10) b0 m0"}},
};

// The case's name becomes the test's name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Gestures, X11InputTest, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Compositions through a dead key, and what view A hears: one character as its key, two (J and
// a combining accent) as a character key that types both and has no single character, which the
// platform reads as no key.
struct CComposeCase
{
    // Becomes the suffix of the test's name.
    const char* name;
    // Keysym typed right after the dead key.
    std::uint32_t letter;
    // When set, Shift is held around the letter only, not around the dead key.
    bool shifted;
    std::vector<std::string> heard;
};

class X11ComposeTest : public X11PresenterTest, public ::testing::WithParamInterface<CComposeCase>
{
};

TEST_P(X11ComposeTest, DeadKeyComposesWithTheNextKey)
{
    ShowWithKeyboard();
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    // Adds the dead key to the server's keymap. The test cannot type it if the mapping failed.
    CDeadKey dead(*m_Client);
    ASSERT_TRUE(dead.IsMapped());
    // The presenter reads the new map before the key comes.
    m_Loop->RunForMs(0);
    // The condition never holds, so this just pumps for the whole wait of 200.
    PumpUntil([] { return false; }, 200);
    // Drops whatever was logged while the keymap changed, so only the composition is compared.
    m_Log.clear();
    // The dead key is pressed and released first, then the letter.
    Type(*m_Client, XKB_KEY_dead_acute);
    if (GetParam().shifted) {
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Shift_L, true));
    }
    Type(*m_Client, GetParam().letter);
    if (GetParam().shifted) {
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Shift_L, false));
    }
    m_Client->Sync();
    std::vector<std::string> heard;
    const auto allHeard = [&] {
        heard.clear();
        for (const std::string& line : m_Log) {
            // Unlike the input test, leaves are kept here and drags are not collapsed.
            if (line.rfind("A ", 0) == 0 && line.find(" move ") == std::string::npos &&
                line.find(" enter ") == std::string::npos)
                heard.push_back(line);
        }
        return heard.size() >= GetParam().heard.size();
    };
    PumpUntil(allHeard);
    // Same late-line guard as in the input test.
    m_Loop->RunForMs(0);
    allHeard();
    EXPECT_EQ(heard, GetParam().heard);
}

// The lone e composes into one character. Shifted j composes into two, so its key has no single
// character.
const CComposeCase kComposeCases[] = {
    {"OneCharacter", XKB_KEY_e, false, {"A keydown k1 '233' (10,10) b0 m0", "A keyup k1 '233' (10,10) b0 m0"}},
    {"TwoCharacters",
     XKB_KEY_j,
     true,
     {"A modifiers (10,10) b0 m1", "A keydown k1 '0' text[74 769] (10,10) b0 m1",
      "A keyup k1 '0' text[74 769] (10,10) b0 m1", "A modifiers (10,10) b0 m0"}},
};

INSTANTIATE_TEST_SUITE_P(Compositions, X11ComposeTest, ::testing::ValuesIn(kComposeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A composition of two characters (m and a combining grave accent, which no single character is)
// typed into a text field shows both in it. The key's release, which the field leaves to the
// window, carries both and no single character: the platform reads it as no key (15).
TEST_F(X11PresenterTest, AComposedInputOfTwoCharactersTypesBothIntoATextField)
{
    // A window owner that records every key event the window itself receives.
    struct CKeyLog : IWindowOwner
    {
        std::vector<CViewEvent> keys;
        // Only events the field does not take reach the window's owner.
        void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override { keys.push_back(event); }
    } keyLog;
    // The field lies inside the 200 by 100 window, below view A's area.
    CDesktopTextField field({10, 72, 180, 24});
    field.SetText("Key ");
    m_Window->GetContentView()->AddSubview(&field.GetView());
    m_Window->SetOwner(&keyLog);
    ShowWithKeyboard();
    // Typed text goes into the field only while it is the first responder.
    ASSERT_TRUE(m_Window->MakeFirstResponder(&field.GetView()));
    CDeadKey dead(*m_Client, XKB_KEY_dead_grave);
    ASSERT_TRUE(dead.IsMapped());
    // As in the compose test, the presenter gets time to read the new keymap before any key is
    // typed.
    m_Loop->RunForMs(0);
    PumpUntil([] { return false; }, 200);

    Type(*m_Client, XKB_KEY_dead_grave);
    Type(*m_Client, XKB_KEY_m);
    m_Client->Sync();
    const std::string typed = "Key m\xCC\x80";
    // Waits for both effects: the text in the field and the release at the window owner.
    EXPECT_TRUE(PumpUntil([&] { return field.GetText() == typed && !keyLog.keys.empty(); }));
    EXPECT_EQ(field.GetText(), typed);
    // The press is consumed by the field, so the release is the only key the window hears.
    ASSERT_EQ(keyLog.keys.size(), 1u);
    const CViewEvent& release = keyLog.keys[0];
    EXPECT_EQ(release.m_Type, EViewEventType::KeyUp);
    EXPECT_EQ(release.m_Key, EKey::Character);
    EXPECT_EQ(release.m_Character, 0u);
    // The release carries the letter and U+0300, the combining grave, as two code points.
    EXPECT_EQ(std::vector<char32_t>(release.m_Text.begin(), release.m_Text.end()),
              (std::vector<char32_t>{U'm', 0x300}));

    // The display shows what the desktop drew: the field with both characters, the accent drawn
    // (the field with the letter alone, caret at the same place, looks different).
    m_Desktop->Display();
    EXPECT_TRUE(PumpUntil([&] { return ShowsItsPixels(*m_Window); }));
    SavePicture(*m_Window, "x11-composed-text-field.png");
    const xcb_window_t id = m_Presenter->GetXWindow(*m_Window);
    const std::vector<std::uint32_t> withAccent = m_Client->GetImage(id, 200, 100);
    // The same text without the accent must give different pixels, which proves the accent was
    // drawn.
    field.SetText("Key m");
    m_Desktop->Display();
    EXPECT_TRUE(PumpUntil([&] { return ShowsItsPixels(*m_Window); }));
    EXPECT_NE(m_Client->GetImage(id, 200, 100), withAccent);
    // The owner and the field are locals, while the window belongs to the fixture and outlives
    // them, so both are detached first.
    m_Window->SetOwner(nullptr);
    field.GetView().RemoveFromSuperview();
}

TEST_F(X11PresenterTest, SlowSecondClickIsASingleClick)
{
    ShowWithKeyboard();
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    Click(*m_Client, 1);
    m_Client->Sync();
    // Waits for the first click to finish before the pause starts, so the pause separates two
    // clicks.
    PumpUntil([&] { return std::count(m_Log.begin(), m_Log.end(), "A up L c1 (10,10) b0 m0") == 1; });
    // usleep takes microseconds: the double-click interval plus 100 ms, times 1000.
    usleep((CClickCounter::kDoubleClickIntervalMs + 100) * 1000);
    Click(*m_Client, 1);
    m_Client->Sync();
    // The second click is counted c1 again, so the line occurs twice.
    EXPECT_TRUE(PumpUntil([&] { return std::count(m_Log.begin(), m_Log.end(), "A up L c1 (10,10) b0 m0") == 2; }));
}

// A window whose last reference goes while it is shown leaves the display; another one shows.
TEST_F(X11PresenterTest, WindowThatGoesLeavesTheDisplay)
{
    // A second window, apart from the fixture's.
    CDesktopWindow* passing = CDesktopWindow::Create({300, 300, 60, 40}, m_Desktop.get());
    passing->Show(true);
    const xcb_window_t id = WaitUntilShown(*passing);
    ASSERT_NE(id, 0u);
    // This drops the last reference while the window is still shown.
    passing->Release();
    // A new window opened right after shows that the presenter keeps working.
    CDesktopWindow* next = CDesktopWindow::Create({300, 300, 60, 40}, m_Desktop.get());
    next->Show(true);
    EXPECT_TRUE(PumpUntil([&] { return !m_Client->IsViewable(id); }));
    EXPECT_NE(WaitUntilShown(*next), 0u);
    next->Release();
}

// A modal run and a tracking pass keep hearing the display and keep it drawn.
TEST_F(X11PresenterTest, ModalAndTrackingRunsKeepInputAndDrawing)
{
    // ShowWithKeyboard gives the X window id used for the pixel reads.
    const xcb_window_t id = ShowWithKeyboard();
    m_Client->MovePointer(ScreenX(20), ScreenY(20));
    // The same click and redraw run once in each mode.
    for (const ERunLoopMode mode : {ERunLoopMode::Modal, ERunLoopMode::Tracking}) {
        m_Log.clear();
        Click(*m_Client, 1);
        m_Client->Sync();
        // RunUntil runs only the given mode, so a click heard here proves the display is still
        // served in that mode.
        EXPECT_TRUE(m_Loop->RunUntil(
            [&] { return std::count(m_Log.begin(), m_Log.end(), "A up L c1 (10,10) b0 m0") == 1; }, mode, kWaitMs));
        // Each mode gets its own colour, so the pixel check cannot pass on the previous round's
        // picture.
        Owner("A").m_Color = mode == ERunLoopMode::Modal ? 0xFF00A0FF : 0xFF804000;
        m_Window->GetContentView()->GetSubviews()[0]->SetNeedsDisplay();
        // One pass in the mode draws the marked view.
        m_Loop->RunOnce(mode);
        EXPECT_TRUE(m_Loop->RunUntil(
            [&] { return m_Client->GetImage(id, 200, 100) == HeadlessPixels(m_Window->GetSurface()); }, mode, kWaitMs));
        // Slow enough that the next click is a single one again.
        usleep((CClickCounter::kDoubleClickIntervalMs + 50) * 1000);
    }
}

TEST_F(X11PresenterTest, CloseBoxClosesTheWindow)
{
    const xcb_window_t id = WaitUntilShown(*m_Window);
    ASSERT_NE(id, 0u);
    // The message a window manager sends when the close box is used: WM_PROTOCOLS carrying
    // WM_DELETE_WINDOW.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    const auto atom = [&](const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                m_Client->Get(),
                xcb_intern_atom(m_Client->Get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply->atom;
    };
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    // With no propagation and no event mask, the event goes to the client that created the window,
    // which is the presenter.
    xcb_send_event(m_Client->Get(), 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    m_Client->Sync();
    // The window must both report itself closed and leave the display.
    EXPECT_TRUE(PumpUntil([&] { return m_Window->IsClosed(); }));
    EXPECT_TRUE(PumpUntil([&] { return !m_Client->IsViewable(id); }));
}

TEST_F(X11PresenterTest, AWindowDestroyedByAnotherClientCloses)
{
    const xcb_window_t id = WaitUntilShown(*m_Window);
    ASSERT_NE(id, 0u);
    // The test's connection destroys the presenter's window, as any other client could.
    xcb_destroy_window(m_Client->Get(), id);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return m_Window->IsClosed(); }));
}

TEST_F(X11PresenterTest, FocusMakesTheWindowKey)
{
    const xcb_window_t id = WaitUntilShown(*m_Window);
    ASSERT_FALSE(m_Window->IsKey());
    // Focus on the window makes it the key window.
    xcb_set_input_focus(m_Client->Get(), XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return m_Window->IsKey(); }));
    // Moving the focus to the root leaves the desktop with no key window.
    xcb_set_input_focus(m_Client->Get(), XCB_INPUT_FOCUS_PARENT, m_Client->Root(), XCB_CURRENT_TIME);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return m_Desktop->GetKeyWindow() == nullptr; }));
}

TEST_F(X11PresenterTest, ResizeOnTheDisplayResizesTheWindow)
{
    const xcb_window_t id = WaitUntilShown(*m_Window);
    const std::uint32_t size[] = {300, 150};
    // The server resizes the window directly, as if the user had done it.
    xcb_configure_window(m_Client->Get(), id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return m_Window->GetSize().width == 300 && m_Window->GetSize().height == 150; }));
    // And the new part is drawn on the display.
    EXPECT_TRUE(PumpUntil([&] {
        // Checking the surface's width first keeps the pixel comparison from matching the old
        // 200-wide surface.
        return m_Window->GetSurface() != nullptr && cairo_image_surface_get_width(m_Window->GetSurface()) == 300 &&
               m_Client->GetImage(id, 300, 150) == HeadlessPixels(m_Window->GetSurface());
    }));
}

// Another client makes the window 16384 by 16384: the window, its pixels and the window on the
// display stay within the screen; shrunk again, the pixels shrink with it.
TEST_F(X11PresenterTest, HugeSizeFromAnotherClientStaysWithinTheScreen)
{
    const xcb_window_t id = WaitUntilShown(*m_Window);
    const std::uint32_t huge[] = {16384, 16384};
    xcb_configure_window(m_Client->Get(), id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, huge);
    m_Client->Sync();
    // The cap: the size of the screen the presenter reports.
    const Zephal::Core::C2DSize screen{m_Presenter->GetScreenWidth(), m_Presenter->GetScreenHeight()};
    const auto surfaceSize = [&] {
        cairo_surface_t* surface = m_Window->GetSurface();
        // A window with no surface counts as size zero.
        return surface == nullptr ? Zephal::Core::C2DSize()
                                  : Zephal::Core::C2DSize(cairo_image_surface_get_width(surface),
                                                          cairo_image_surface_get_height(surface));
    };
    int x = 0, y = 0, width = 0, height = 0;
    // The window, its surface and the server's window must all end at the screen size. On failure
    // the message prints the sizes seen.
    EXPECT_TRUE(PumpUntil([&] {
        return m_Window->GetSize() == screen && surfaceSize() == screen &&
               m_Client->GetGeometry(id, x, y, width, height) && width == screen.width && height == screen.height;
    })) << m_Window->GetSize().width
        << " x " << m_Window->GetSize().height << ", on the display " << width << " x " << height;
    // Shrinking again shows the cap does not stick.
    const std::uint32_t small[] = {300, 150};
    xcb_configure_window(m_Client->Get(), id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, small);
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return surfaceSize() == Zephal::Core::C2DSize(300, 150); }));
    EXPECT_TRUE(PumpUntil([&] { return m_Client->GetImage(id, 300, 150) == HeadlessPixels(m_Window->GetSurface()); }));
}

// What the window tells of its frame changes: the run loop's mode then, and the sizes.
class CFrameRecorder : public IWindowOwner
{
public:
    // Reads the loop's mode on each frame change.
    explicit CFrameRecorder(CRunLoop& loop) : m_Loop(loop) {}
    void OnWindowFrameChanged(CDesktopWindow& window) override
    {
        // The mode current while the window reports the change.
        m_Modes.push_back(m_Loop.GetCurrentMode());
        // The size the window holds at that change.
        m_Sizes.push_back(window.GetSize());
    }
    CRunLoop& m_Loop;
    std::vector<ERunLoopMode> m_Modes;
    std::vector<Zephal::Core::C2DSize> m_Sizes;
};

// A live resize by the user: each size reaches the window in a tracking pass, where the
// default-mode timers wait, and a run of sizes comes to the last one.
TEST_F(X11PresenterTest, LiveResizeRunsInTrackingModeToTheLastSize)
{
    const xcb_window_t id = WaitUntilShown(*m_Window);
    CFrameRecorder recorder(*m_Loop);
    m_Window->SetOwner(&recorder);
    // Twenty sizes, 210 to 400 wide in steps of 10, are queued with no sync in between so they
    // arrive together.
    for (std::uint32_t width = 210; width <= 400; width += 10) {
        const std::uint32_t size[] = {width, 120};
        xcb_configure_window(m_Client->Get(), id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    }
    m_Client->Sync();
    EXPECT_TRUE(PumpUntil([&] { return m_Window->GetSize() == Zephal::Core::C2DSize(400, 120); }));
    m_Window->SetOwner(nullptr);
    ASSERT_FALSE(recorder.m_Modes.empty());
    // Every frame change must have come in tracking mode.
    EXPECT_EQ(std::count(recorder.m_Modes.begin(), recorder.m_Modes.end(), ERunLoopMode::Tracking),
              static_cast<long>(recorder.m_Modes.size()));
    // Coalesced: fewer changes than sizes given, ending at the last.
    EXPECT_LT(recorder.m_Sizes.size(), 20u);
    // The run must end at the last size asked for.
    EXPECT_EQ(recorder.m_Sizes.back(), Zephal::Core::C2DSize(400, 120));
    EXPECT_TRUE(PumpUntil([&] { return m_Client->GetImage(id, 400, 120) == HeadlessPixels(m_Window->GetSurface()); }));
}

TEST_F(X11PresenterTest, TenThousandQueuedMovesEndAtTheLastPlace)
{
    WaitUntilShown(*m_Window);
    // i % 40 and (i / 40) % 40 keep each point from 11 to 50 in the window, and so inside A.
    for (int i = 0; i < 10000; ++i)
        m_Client->MovePointer(ScreenX(11 + i % 40), ScreenY(11 + (i / 40) % 40));
    // The last move is window (58, 58), which A hears as (48, 48).
    m_Client->MovePointer(ScreenX(58), ScreenY(58));
    m_Client->Sync();
    const std::string last = "A move (48,48) b0 m0";
    // The move must be the log's last line. The long wait allows for 10000 queued events.
    EXPECT_TRUE(PumpUntil([&] { return !m_Log.empty() && m_Log.back() == last; }, 30000));
    const auto moves = std::count_if(m_Log.begin(), m_Log.end(),
                                     [](const std::string& line) { return line.find(" move ") != std::string::npos; });
    // Coalesced: one move a pass, not one for each event.
    EXPECT_LT(moves, 1000);
}

// Sizes and titles no display can take as they are.
struct CHostileCase
{
    // Becomes the suffix of the test's name.
    const char* name;
    C2DRectangle frame;
    std::string title;
    int width;  // -1: the screen's
    int height;
    // Expected value of both WM_NAME and _NET_WM_NAME.
    std::string shownTitle;
};

class X11HostileWindowTest : public X11PresenterTest, public ::testing::WithParamInterface<CHostileCase>
{
};

TEST_P(X11HostileWindowTest, IsCappedAndCut)
{
    CDesktopWindow* window = CDesktopWindow::Create(GetParam().frame, m_Desktop.get());
    window->SetTitle(GetParam().title.c_str());
    window->Show(true);
    const xcb_window_t id = WaitUntilShown(*window);
    ASSERT_NE(id, 0u);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_Client->GetGeometry(id, x, y, width, height));
    // A width or height of -1 in the case means the screen's.
    EXPECT_EQ(width, GetParam().width < 0 ? m_Presenter->GetScreenWidth() : GetParam().width);
    EXPECT_EQ(height, GetParam().height < 0 ? m_Presenter->GetScreenHeight() : GetParam().height);
    EXPECT_EQ(m_Client->GetProperty(id, "_NET_WM_NAME"), GetParam().shownTitle);
    EXPECT_EQ(m_Client->GetProperty(id, "WM_NAME"), GetParam().shownTitle);
    // The window is closed and released, and then must leave the display.
    window->Close();
    window->Release();
    EXPECT_TRUE(PumpUntil([&] { return !m_Client->IsViewable(id); }));
}

// Huge is capped to the screen. A 0 by 0 window shows as 1 by 1. A far-away origin keeps the size.
// A megabyte title is cut to kMaxPresentedTitleBytes, and the title with bytes that are not UTF-8
// is shown as the bytes listed.
const CHostileCase kHostileCases[] = {
    {"Huge", {0, 0, 16384, 16384}, "huge", -1, -1, "huge"},
    {"Empty", {10, 10, 0, 0}, "empty", 1, 1, "empty"},
    {"FarAway", {100000, -100000, 30, 20}, "far", 30, 20, "far"},
    {"MegabyteTitle", {10, 10, 40, 30}, std::string(1 << 20, 'x'), 40, 30, std::string(kMaxPresentedTitleBytes, 'x')},
    {"NotUtf8Title", {10, 10, 40, 30}, "caf\xE9 \xFF\xFE", 40, 30, "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"},
};

INSTANTIATE_TEST_SUITE_P(Windows, X11HostileWindowTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X11PresenterOpenTest, RefusesNoDisplayAndAnUnknownOne)
{
    CDesktopFixture fixture;
    std::string error;
    // An empty display name is refused with a reason.
    EXPECT_EQ(CX11Presenter::Open(*fixture.m_Desktop, "", error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(CX11Presenter::Open(*fixture.m_Desktop, ":32000", error), nullptr);
    // For an unknown display the reason names it.
    EXPECT_NE(error.find(":32000"), std::string::npos) << error;
    // A failed Open leaves the desktop with no presenter.
    EXPECT_EQ(fixture.m_Desktop->GetPresenter(), nullptr);
}

// A display that goes away while the window is shown: the desktop goes on headless.
TEST(X11LostDisplayTest, DesktopGoesOnHeadlessAndLogsOnce)
{
    // The test has its own Xvfb, since it kills the server.
    CXvfbProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    CDesktopFixture fixture;
    CDesktopView* a = fixture.AddView("A", {10, 10, 50, 50});
    fixture.Owner("A").m_LogsDraws = false;
    // An in-memory log is handed to Open so the test can count what the presenter logs.
    Zephal::CoreUtilities::CMemMessageLog log;
    std::unique_ptr<CX11Presenter> presenter =
        CX11Presenter::Open(*fixture.m_Desktop, server.GetDisplay(), error, &log);
    ASSERT_NE(presenter, nullptr) << error;
    CXClient client(server.GetDisplay());
    // Waits until the fixture's window is viewable on the server.
    fixture.m_Loop->RunUntil([&] {
        const xcb_window_t id = presenter->GetXWindow(*fixture.m_Window);
        return id != 0 && client.IsViewable(id);
    });
    ASSERT_NE(presenter->GetXWindow(*fixture.m_Window), 0u);

    server.Kill();
    // Once the server is killed, the presenter finds the loss as the loop runs and detaches.
    EXPECT_TRUE(fixture.m_Loop->RunUntil([&] { return !presenter->IsAttached(); }, ERunLoopMode::Default, kWaitMs));
    EXPECT_FALSE(presenter->GetLossReason().empty());
    EXPECT_EQ(fixture.m_Desktop->GetPresenter(), nullptr);
    // The desktop drops the presenter, and the window no longer has an X window.
    EXPECT_EQ(presenter->GetXWindow(*fixture.m_Window), 0u);

    // Headless as before: input arrives, passes draw, a new window opens; nothing more is logged.
    fixture.m_Log.clear();
    // Input posted headless at window (20, 20) reaches A at (10, 10).
    fixture.m_Desktop->PostMouseDown(*fixture.m_Window, {20, 20});
    a->SetNeedsDisplay();
    CDesktopWindow* other = CDesktopWindow::Create({0, 0, 30, 30}, fixture.m_Desktop.get());
    other->Show(true);
    fixture.m_Loop->RunForMs(100);
    EXPECT_EQ(fixture.m_Log,
              std::vector<std::string>({"A enter (10,10) b0 m0", "A move (10,10) b0 m0", "A down L c1 (10,10) b1 m0"}));
    EXPECT_EQ(PixelAt(fixture.m_Window->GetSurface(), 20, 20), 0xFFFF0000u);
    // Exactly one message, an error: the loss is logged once, and nothing after it logs again.
    EXPECT_EQ(log.GetAllMessagesCount(), 1);
    EXPECT_EQ(log.GetMessagesCount(Zephal::Core::IMessageLog::kError), 1);
    other->Release();
}

// The presenter may go before the desktop, or the desktop before the presenter.
TEST(X11PresenterLifetimeTest, DesktopGoingFirstLeavesThePresenterInert)
{
    std::string error;
    // The shared server, or one of this process if no fixture directory is set.
    const std::string display = SharedDisplay(error);
    ASSERT_FALSE(display.empty()) << error;
    auto fixture = std::make_unique<CDesktopFixture>();
    std::unique_ptr<CX11Presenter> presenter = CX11Presenter::Open(*fixture->m_Desktop, display, error);
    ASSERT_NE(presenter, nullptr) << error;
    // One pass maps the fixture's window.
    fixture->m_Loop->RunOnce();
    EXPECT_NE(presenter->GetXWindow(*fixture->m_Window), 0u);
    // Deliveries still waiting hold windows: they run before the desktop goes.
    fixture->m_Loop->RunUntil([&] { return fixture->m_Loop->GetPendingCallCount() == 0; }, ERunLoopMode::Default, 1000);
    // The desktop goes first. The presenter must notice it and detach.
    fixture.reset();
    EXPECT_FALSE(presenter->IsAttached());
    // Destroying the detached presenter must not touch the desktop that is gone.
    presenter.reset();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
