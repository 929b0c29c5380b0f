/*
 * Tests the modal windows the desktop opens on a live X display: alerts, the alert for an opener
 * that cannot start, and a save file panel. Each test arms a CStepper on the fixture's run loop,
 * with a second callable that closes the modal windows. Its step function waits until the modal
 * window shows its pixels, and mostly until it holds the keyboard, then reads what the server has
 * for it and plays a gesture through the test client. Once the modal call returns, the test checks
 * the thread's alert journal or file panel script and that the window left the display.
 */
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "Desktop/Controls/OpenDocument.h"
#include "Support/OpenerScript.h"
#include "Support/ScopedVariable.h"
#include "X11ModalFixture.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

// The gestures that end an alert, played once it shows.
struct CAlertCase
{
    const char* name;
    // The gesture gets the fixture as its base class and the shown alert; the cases cast it back
    // to X11AlertTest to reach ClickOk and Press.
    std::function<void(X11ModalTest&, CDesktopWindow&)> answer;
};

class X11AlertTest : public X11ModalTest, public ::testing::WithParamInterface<CAlertCase>
{
public:
    // The OK button: the bottom right corner of the alert.
    void ClickOk(CDesktopWindow& alert)
    {
        const C2DRectangle frame = alert.GetFrame();
        // Aims at the button's centre: the padding plus half the button's width in from the
        // frame's right edge, and the same with its height from the bottom.
        ClickAt(alert, {frame.width - kPanelPadding - kPanelButtonWidth / 2,
                        frame.height - kPanelPadding - kPanelButtonHeight / 2});
    }
    void Press(std::uint32_t keysym)
    {
        Type(*m_Client, keysym);
        m_Client->Sync();
    }
    using X11ModalTest::SendCloseBox;
};

TEST_P(X11AlertTest, ShowsTitleAndTextUntilAnswered)
{
    // A default-mode timer (the analyser's spectra) stays silent while the alert runs.
    int ticks = 0;
    CDelegateCommandForTest tick([&] { ++ticks; });
    // Due one period from now and repeating with the same period, so the clock advance below makes
    // it due at once.
    m_Loop->AddTimer(m_Loop->Now() + 50'000'000u, 50'000'000u, &tick);
    std::string shownTitle;
    int ticksWhileShown = -1;
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* alert = ShownPanel();
            if (alert == nullptr)
                return false;
            // Keys reach the alert once the display gave it the keyboard.
            if (!alert->IsKey())
                return false;
            shownTitle = m_Client->GetProperty(m_Presenter->GetXWindow(*alert), "_NET_WM_NAME");
            // With the clock well past the timer's due time, one modal-mode pass must still not
            // run it, so ticksWhileShown must stay 0; it stays -1 if the alert never showed.
            m_Clock.AdvanceMs(500);
            m_Loop->RunOnce(ERunLoopMode::Modal);
            ticksWhileShown = ticks;
            if (std::string(GetParam().name) == "OkButton")
                SavePicture(*alert, "x11-alert.png");
            // Returning true ends the steps; the gesture's events are handled as the alert's modal
            // run goes on.
            GetParam().answer(*this, *alert);
            return true;
        },
        [&] { GiveUp(); });
    // Blocks in the alert's modal run until the played gesture ends it.
    ShowErrorMessageBox(nullptr, "The skin could not be read: line 12 has an element that is never closed.",
                        "Skin Parsing Error");
    EXPECT_TRUE(stepper.IsDone());
    EXPECT_EQ(shownTitle, "Skin Parsing Error");
    EXPECT_EQ(ticksWhileShown, 0);
    ASSERT_EQ(CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    EXPECT_EQ(CAlertJournal::ForThisThread().GetAlerts()[0].m_Style, EAlertStyle::Critical);
    // Gone from the display, and the timers run again.
    EXPECT_TRUE(PumpUntil([&] { return OtherWindow() == nullptr; }));
    // 60 more on the clock and one pass in the default mode must now fire the timer that was held
    // back.
    m_Clock.AdvanceMs(60);
    m_Loop->RunOnce();
    EXPECT_GT(ticks, 0);
}

const CAlertCase kAlertCases[] = {
    {"OkButton", [](X11ModalTest& test, CDesktopWindow& alert) { static_cast<X11AlertTest&>(test).ClickOk(alert); }},
    {"Return", [](X11ModalTest& test, CDesktopWindow&) { static_cast<X11AlertTest&>(test).Press(XKB_KEY_Return); }},
    {"Escape", [](X11ModalTest& test, CDesktopWindow&) { static_cast<X11AlertTest&>(test).Press(XKB_KEY_Escape); }},
    {"CloseBox",
     [](X11ModalTest& test, CDesktopWindow& alert) { static_cast<X11AlertTest&>(test).SendCloseBox(alert); }},
};

INSTANTIATE_TEST_SUITE_P(Answers, X11AlertTest, ::testing::ValuesIn(kAlertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A click beside the OK button does not end the alert; a message far too long for a screen is cut.
TEST_F(X11ModalTest, AlertIgnoresClicksBesideItsButtonAndCutsLongTexts)
{
    std::string message;
    // 20000 copies of "word " make 100000 characters, far more text than any screen's height can
    // hold.
    for (int i = 0; i < 20000; ++i)
        message += "word ";
    int stage = 0;
    C2DRectangle frame;
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* alert = ShownPanel();
            if (alert == nullptr)
                return false;
            frame = alert->GetFrame();
            if (stage == 0) {
                // 20 pixels from the left and bottom lands beside the OK button at the bottom
                // right. The next 19 steps let the loop handle the click; were the alert to end,
                // ShownPanel would stay null and the steps would never finish.
                ClickAt(*alert, {20, frame.height - 20});
                stage = 1;
                return false;
            }
            if (stage < 20) {
                ++stage;
                return false;
            }
            SavePicture(*alert, "x11-alert-long.png");
            // The click on the OK button's centre ends the alert.
            ClickAt(*alert, {frame.width - kPanelPadding - kPanelButtonWidth / 2,
                             frame.height - kPanelPadding - kPanelButtonHeight / 2});
            return true;
        },
        [&] { GiveUp(); });
    ShowWarningMessageBox(nullptr, message.c_str(), "Too long");
    EXPECT_TRUE(stepper.IsDone());
    // The cut frame fits the screen, yet still shows more than 200 pixels of text.
    EXPECT_LE(frame.height, m_Presenter->GetScreenHeight());
    EXPECT_GT(frame.height, 200);
}

// The window an alert serves on the display (its WM_TRANSIENT_FOR): the window the owner handle
// names, itself or by one of its views; else the key window. A handle of something else is never
// followed.
TEST_F(X11ModalTest, AnAlertServesTheWindowItsOwnerNamesElseTheKeyWindow)
{
    const auto other = TDesktopRef<CDesktopWindow>::Adopt(CDesktopWindow::Create({400, 60, 120, 80}, m_Desktop.get()));
    CDesktopView* otherView = CDesktopView::Create({10, 10, 20, 20});
    other->GetContentView()->AddSubview(otherView);
    otherView->Release();
    other->Show(true);
    // The fixture's window is made key so the cases without a usable owner must name it.
    m_Window->MakeKey();
    const xcb_window_t main = WaitUntilShown(*m_Window);
    const xcb_window_t second = WaitUntilShown(*other);
    // The address of an int is a handle to something that is not a window or view.
    int unrelated = 0;
    struct CCase
    {
        const char* name;
        const void* owner;
        xcb_window_t served;
    };
    const CCase cases[] = {
        {"the window", other->GetHandle(), second},
        {"a view of it", otherView->GetHandle(), second},
        {"none: the key window", nullptr, main},
        {"something else: the key window", &unrelated, main},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::uint32_t> served;
        CStepper stepper(
            *m_Loop,
            [&] {
                for (CDesktopWindow* window : m_Desktop->GetWindows()) {
                    if (window->GetStyle() != EWindowStyle::Titled || window->IsClosed() || !window->IsKey() ||
                        !ShowsItsPixels(*window))
                        continue;
                    // The alert's WM_TRANSIENT_FOR names the X window it serves; Return then ends
                    // the alert.
                    served = m_Client->GetValues(m_Presenter->GetXWindow(*window), "WM_TRANSIENT_FOR");
                    Type(*m_Client, XKB_KEY_Return);
                    m_Client->Sync();
                    return true;
                }
                return false;
            },
            [&] {
                for (CDesktopWindow* window : m_Desktop->GetWindows())
                    if (window->GetStyle() == EWindowStyle::Titled)
                        window->Close();
            });
        ShowErrorMessageBox(test.owner, "The preset could not be read.", "Load Preset Error");
        EXPECT_TRUE(stepper.IsDone());
        // Exactly one window id is expected: the server's X window for the case's window.
        EXPECT_EQ(served, std::vector<std::uint32_t>{test.served});
        // The alert took the key; the fixture's window gets it back for the next case.
        m_Window->MakeKey();
    }
    other->Close();
}

// With no display shown, the alert goes to the journal and returns without opening a window; the
// single window counted is the fixture's own.
TEST(X11HeadlessAlertTest, HeadlessAlertReturnsAtOnce)
{
    CDesktopFixture fixture;
    CAlertJournal::ForThisThread().Clear();
    ShowInformationMessageBox(nullptr, "text", "title");
    EXPECT_EQ(CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    EXPECT_EQ(fixture.m_Desktop->GetWindows().size(), 1u);
    CAlertJournal::ForThisThread().Clear();
}

// and the cause, until the user answers it.
TEST_F(X11ModalTest, AnOpenerThatCannotStartShowsOneAlertNamingTheTarget)
{
    // The scripted opener reports a missing program, so the opener fails to start and must raise
    // one alert.
    Zephal::TestSupport::COpenerScript opener(Zephal::TestSupport::EOpenerKind::Missing);
    std::string shownTitle;
    bool showsItsPixels = false;
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* alert = ShownPanel();
            // Typing must wait until the server, not only the desktop, gives the alert the
            // keyboard.
            if (alert == nullptr || !alert->IsKey() || !HasXFocus(*alert))
                return false;
            shownTitle = m_Client->GetProperty(m_Presenter->GetXWindow(*alert), "_NET_WM_NAME");
            showsItsPixels = ShowsItsPixels(*alert);
            SavePicture(*alert, "x11-opener-failed.png");
            Type(*m_Client, XKB_KEY_Return);
            m_Client->Sync();
            return true;
        },
        [&] { GiveUp(); });
    // Returns false once Return has ended the alert.
    EXPECT_FALSE(OpenDocument("https://maker.example/?plugin"));
    EXPECT_TRUE(stepper.IsDone());
    EXPECT_EQ(shownTitle, kOpenerFailedTitle);
    EXPECT_TRUE(showsItsPixels);
    ASSERT_EQ(CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    const std::string& message = CAlertJournal::ForThisThread().GetAlerts()[0].m_Message;
    EXPECT_NE(message.find("https://maker.example/?plugin"), std::string::npos) << message;
    // The message carries the target and the system's text for the missing file.
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_TRUE(PumpUntil([&] { return OtherWindow() == nullptr; }));
}

// Where a panel opens on the display when its caller names no folder: at home first, then in the
// folder of the path last chosen; a folder that is not there opens the same way, never at "/".
TEST_F(X11ModalTest, APanelWithoutAFolderOpensAtHomeThenWhereTheLastChoiceWas)
{
    CScratchFolder home;
    // HOME points at the scratch folder, and the remembered folder is forgotten, so the first
    // panel starts at home.
    const Zephal::TestSupport::CScopedVariable homeVariable("HOME", home.Path().c_str());
    ForgetLastPanelFolder();
    // Runs a panel from the folder; play acts on it once it shows. The text its path field showed.
    const auto run = [&](const std::string& folder, const char* picture,
                         const std::function<void(CDesktopWindow&)>& play) {
        std::string field;
        CStepper stepper(
            *m_Loop,
            [&] {
                CDesktopWindow* shown = ShownPanel();
                if (shown == nullptr || !shown->IsKey() || !HasXFocus(*shown))
                    return false;
                // The content view's first subview is taken as the path field; "(no field)" marks
                // any other view there.
                const auto* text =
                    dynamic_cast<CDesktopTextField*>(shown->GetContentView()->GetSubviews().at(0)->GetOwner());
                field = text != nullptr ? text->GetText() : "(no field)";
                SavePicture(*shown, picture);
                play(*shown);
                m_Client->Sync();
                return true;
            },
            [&] { GiveUp(); });
        // A save panel; an empty folder asks for the default place.
        CDesktopFilePanel panel(EFilePanelKind::Save);
        panel.RunModal(folder, "");
        EXPECT_TRUE(stepper.IsDone());
        EXPECT_TRUE(PumpUntil([&] { return OtherWindow() == nullptr; }));
        return field;
    };
    const auto escape = [&](CDesktopWindow&) { Type(*m_Client, XKB_KEY_Escape); };

    // The field shows home with a trailing slash; "sub/new" typed after it and Return choose
    // home/sub/new.
    EXPECT_EQ(run("", "x11-file-panel-home.png",
                  [&](CDesktopWindow&) {
                      // A name in sub/ typed after the folder the field shows, then Return.
                      for (std::uint32_t key : {XKB_KEY_s, XKB_KEY_u, XKB_KEY_b, XKB_KEY_slash, XKB_KEY_n, XKB_KEY_e,
                                                XKB_KEY_w, XKB_KEY_Return})
                          Type(*m_Client, key);
                  }),
              home.Path() + "/");
    const auto& shown = CFilePanelScript::ForThisThread().GetShownPanels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].m_Folder, home.Path() + "/");
    EXPECT_EQ(shown[0].m_Chosen, std::optional<std::string>(home.Path() + "/sub/new"));

    // The last choice lay in sub/, so a panel without a folder now opens there; Escape chooses
    // nothing.
    EXPECT_EQ(run("", "x11-file-panel-last-folder.png", escape), home.Path() + "/sub/");
    // A folder that is not there opens like no folder: at sub/, not at "/".
    EXPECT_EQ(run("/no/such/folder/", "x11-file-panel-missing-folder.png", escape), home.Path() + "/sub/");
    // Forgotten again so that later tests start at home.
    ForgetLastPanelFolder();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
