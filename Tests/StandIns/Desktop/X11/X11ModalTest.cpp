#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "Desktop/Controls/OpenDocument.h"
#include "Support/OpenerScript.h"
#include "Support/ScopedVariable.h"
#include "X11Fixture.h"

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

class X11ModalTest : public X11PresenterTest
{
public:
    void SetUp() override
    {
        X11PresenterTest::SetUp();
        WaitUntilShown(*m_Window);
        CAlertJournal::ForThisThread().Clear();
        CFilePanelScript::ForThisThread().Clear();
    }

    // The window the desktop opened besides the fixture's, null for none.
    CDesktopWindow* OtherWindow() const
    {
        for (CDesktopWindow* window : m_Desktop->GetWindows()) {
            if (window != m_Window && !window->IsClosed())
                return window;
        }
        return nullptr;
    }

    // The other window once it shows its pixels on the display, else null.
    CDesktopWindow* ShownPanel()
    {
        CDesktopWindow* panel = OtherWindow();
        return panel != nullptr && ShowsItsPixels(*panel) && m_Presenter->GetXWindow(*panel) != 0 ? panel : nullptr;
    }

    void ClickAt(CDesktopWindow& window, const C2DPoint& point, int clicks = 1)
    {
        const C2DPoint screen = window.ConvertToScreen(point);
        m_Client->MovePointer(screen.x, screen.y);
        for (int i = 0; i < clicks; ++i)
            Click(*m_Client, 1);
        m_Client->Sync();
    }

    void SendCloseBox(CDesktopWindow& window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_Presenter->GetXWindow(window);
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        xcb_send_event(m_Client->Get(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        m_Client->Sync();
    }

    void GiveUp()
    {
        if (CDesktopWindow* panel = OtherWindow())
            panel->Close();
    }

    // Whether the display gives the window's X window the keyboard (keys typed now reach it).
    bool HasXFocus(CDesktopWindow& window)
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(m_Client->Get(), xcb_get_input_focus(m_Client->Get()), nullptr), &std::free);
        return focus != nullptr && focus->focus == m_Presenter->GetXWindow(window);
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                m_Client->Get(),
                xcb_intern_atom(m_Client->Get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply != nullptr ? reply->atom : 0;
    }
};

// The gestures that end an alert, played once it shows.
struct CAlertCase
{
    const char* name;
    std::function<void(X11ModalTest&, CDesktopWindow&)> answer;
};

class X11AlertTest : public X11ModalTest, public ::testing::WithParamInterface<CAlertCase>
{
public:
    // The OK button: the bottom right corner of the alert.
    void ClickOk(CDesktopWindow& alert)
    {
        const C2DRectangle frame = alert.GetFrame();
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
            m_Clock.AdvanceMs(500);
            m_Loop->RunOnce(ERunLoopMode::Modal);
            ticksWhileShown = ticks;
            if (std::string(GetParam().name) == "OkButton")
                SavePicture(*alert, "x11-alert.png");
            GetParam().answer(*this, *alert);
            return true;
        },
        [&] { GiveUp(); });
    ShowErrorMessageBox(nullptr, "The skin could not be read: line 12 has an element that is never closed.",
                        "Skin Parsing Error");
    EXPECT_TRUE(stepper.IsDone());
    EXPECT_EQ(shownTitle, "Skin Parsing Error");
    EXPECT_EQ(ticksWhileShown, 0);
    ASSERT_EQ(CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    EXPECT_EQ(CAlertJournal::ForThisThread().GetAlerts()[0].m_Style, EAlertStyle::Critical);
    // Gone from the display, and the timers run again.
    EXPECT_TRUE(PumpUntil([&] { return OtherWindow() == nullptr; }));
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
                ClickAt(*alert, {20, frame.height - 20});
                stage = 1;
                return false;
            }
            if (stage < 20) {
                ++stage;
                return false;
            }
            SavePicture(*alert, "x11-alert-long.png");
            ClickAt(*alert, {frame.width - kPanelPadding - kPanelButtonWidth / 2,
                             frame.height - kPanelPadding - kPanelButtonHeight / 2});
            return true;
        },
        [&] { GiveUp(); });
    ShowWarningMessageBox(nullptr, message.c_str(), "Too long");
    EXPECT_TRUE(stepper.IsDone());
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
    m_Window->MakeKey();
    const xcb_window_t main = WaitUntilShown(*m_Window);
    const xcb_window_t second = WaitUntilShown(*other);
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
        EXPECT_EQ(served, std::vector<std::uint32_t>{test.served});
        m_Window->MakeKey();
    }
    other->Close();
}

TEST(X11HeadlessAlertTest, HeadlessAlertReturnsAtOnce)
{
    CDesktopFixture fixture;
    CAlertJournal::ForThisThread().Clear();
    ShowInformationMessageBox(nullptr, "text", "title");
    EXPECT_EQ(CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    EXPECT_EQ(fixture.m_Desktop->GetWindows().size(), 1u);
    CAlertJournal::ForThisThread().Clear();
}

// A folder of the test's own: sub/, a.wav, b.txt, C.WAV.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        char pattern[] = "/tmp/x11panel-XXXXXX";
        m_Path = mkdtemp(pattern);
        std::filesystem::create_directory(m_Path + "/sub");
        for (const char* name : {"a.wav", "b.txt", "C.WAV"})
            std::ofstream(m_Path + "/" + name) << "x";
    }
    ~CScratchFolder() { std::filesystem::remove_all(m_Path); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// The list's rows are 18 pixels from y = 57 of the panel; rows: .., sub, C.WAV, a.wav (b.txt is
// not a type it opens). Ok is the bottom right button, Cancel left of it.
constexpr int kListTop = 57;
constexpr int kRowHeight = 18;

C2DPoint RowPoint(int row)
{
    return {60, kListTop + row * kRowHeight + kRowHeight / 2};
}

struct CFilePanelCase
{
    const char* name;
    std::function<void(X11ModalTest&, CDesktopWindow&)> play;
    // The answer, relative to the folder; none when cancelled.
    std::optional<std::string> answer;
};

class X11FilePanelTest : public X11ModalTest, public ::testing::WithParamInterface<CFilePanelCase>
{
public:
    void ClickButton(CDesktopWindow& panel, bool ok)
    {
        const C2DRectangle frame = panel.GetFrame();
        const int right = frame.width - kPanelPadding - kPanelButtonWidth / 2;
        ClickAt(panel, {ok ? right : right - 12 - kPanelButtonWidth, frame.height - kPanelPadding - 10});
    }
    void ClickRow(CDesktopWindow& panel, int row, int clicks = 1) { ClickAt(panel, RowPoint(row), clicks); }
    void TypeText(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            Type(*m_Client, *c == '.' ? XKB_KEY_period : static_cast<std::uint32_t>(*c));
        m_Client->Sync();
    }
    void Press(std::uint32_t keysym)
    {
        Type(*m_Client, keysym);
        m_Client->Sync();
    }
    void PressWithShift(std::uint32_t keysym, int times)
    {
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Shift_L, true));
        for (int i = 0; i < times; ++i)
            Type(*m_Client, keysym);
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Shift_L, false));
        m_Client->Sync();
    }
};

TEST_P(X11FilePanelTest, AnswersWhatTheUserChose)
{
    CScratchFolder folder;
    CDesktopFilePanel panel(EFilePanelKind::Open);
    panel.SetTitle("Open Audio File");
    const std::vector<std::string> types{"wav"};
    panel.SetAllowedFileTypes(&types);
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* shown = ShownPanel();
            if (shown == nullptr || !shown->IsKey())
                return false;
            if (std::string(GetParam().name) == "ClickFileThenOk")
                SavePicture(*shown, "x11-file-panel.png");
            GetParam().play(*this, *shown);
            return true;
        },
        [&] { GiveUp(); });
    const bool chosen = panel.RunModal(folder.Path(), "");
    EXPECT_TRUE(stepper.IsDone());
    ASSERT_EQ(chosen, GetParam().answer.has_value());
    if (chosen) {
        EXPECT_EQ(panel.GetFileName(), folder.Path() + "/" + *GetParam().answer);
    }
    ASSERT_EQ(CFilePanelScript::ForThisThread().GetShownPanels().size(), 1u);
    EXPECT_EQ(CFilePanelScript::ForThisThread().GetShownPanels()[0].m_Chosen.has_value(), chosen);
    EXPECT_TRUE(PumpUntil([&] { return OtherWindow() == nullptr; }));
    CFilePanelScript::ForThisThread().Clear();
}

X11FilePanelTest& Panel(X11ModalTest& test)
{
    return static_cast<X11FilePanelTest&>(test);
}

const CFilePanelCase kFilePanelCases[] = {
    {"ClickFileThenOk",
     [](X11ModalTest& t, CDesktopWindow& w) {
         Panel(t).ClickRow(w, 3);
         Panel(t).ClickButton(w, true);
     },
     "a.wav"},
    {"TypeTheNameThenReturn",
     [](X11ModalTest& t, CDesktopWindow&) {
         Panel(t).TypeText("new.wav");
         Panel(t).Press(XKB_KEY_Return);
     },
     "new.wav"},
    // The name field selects as desktop fields do: typing replaces the name selected with Shift.
    {"SelectTheNameWithShiftAndTypeAnother",
     [](X11ModalTest& t, CDesktopWindow& w) {
         Panel(t).ClickRow(w, 3);
         Panel(t).PressWithShift(XKB_KEY_Left, 5);
         Panel(t).TypeText("b.wav");
         Panel(t).Press(XKB_KEY_Return);
     },
     "b.wav"},
    {"OpenTheSubFolderThenOk",
     [](X11ModalTest& t, CDesktopWindow& w) {
         Panel(t).ClickRow(w, 1, 2);
         Panel(t).ClickButton(w, true);
     },
     "sub/"},
    {"ClickFileThenCancel",
     [](X11ModalTest& t, CDesktopWindow& w) {
         Panel(t).ClickRow(w, 3);
         Panel(t).ClickButton(w, false);
     },
     std::nullopt},
    {"Escape", [](X11ModalTest& t, CDesktopWindow&) { Panel(t).Press(XKB_KEY_Escape); }, std::nullopt},
    {"CloseBox", [](X11ModalTest& t, CDesktopWindow& w) { t.SendCloseBox(w); }, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Gestures, X11FilePanelTest, ::testing::ValuesIn(kFilePanelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A document opener that cannot be started shows one alert on the display that names the target
// and the cause, until the user answers it.
TEST_F(X11ModalTest, AnOpenerThatCannotStartShowsOneAlertNamingTheTarget)
{
    Zephal::TestSupport::COpenerScript opener(Zephal::TestSupport::EOpenerKind::Missing);
    std::string shownTitle;
    bool showsItsPixels = false;
    CStepper stepper(
        *m_Loop,
        [&] {
            CDesktopWindow* alert = ShownPanel();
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
    EXPECT_FALSE(OpenDocument("https://maker.example/?plugin"));
    EXPECT_TRUE(stepper.IsDone());
    EXPECT_EQ(shownTitle, kOpenerFailedTitle);
    EXPECT_TRUE(showsItsPixels);
    ASSERT_EQ(CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    const std::string& message = CAlertJournal::ForThisThread().GetAlerts()[0].m_Message;
    EXPECT_NE(message.find("https://maker.example/?plugin"), std::string::npos) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_TRUE(PumpUntil([&] { return OtherWindow() == nullptr; }));
}

// Where a panel opens on the display when its caller names no folder: at home first, then in the
// folder of the path last chosen; a folder that is not there opens the same way, never at "/".
TEST_F(X11ModalTest, APanelWithoutAFolderOpensAtHomeThenWhereTheLastChoiceWas)
{
    CScratchFolder home;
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
                const auto* text =
                    dynamic_cast<CDesktopTextField*>(shown->GetContentView()->GetSubviews().at(0)->GetOwner());
                field = text != nullptr ? text->GetText() : "(no field)";
                SavePicture(*shown, picture);
                play(*shown);
                m_Client->Sync();
                return true;
            },
            [&] { GiveUp(); });
        CDesktopFilePanel panel(EFilePanelKind::Save);
        panel.RunModal(folder, "");
        EXPECT_TRUE(stepper.IsDone());
        EXPECT_TRUE(PumpUntil([&] { return OtherWindow() == nullptr; }));
        return field;
    };
    const auto escape = [&](CDesktopWindow&) { Type(*m_Client, XKB_KEY_Escape); };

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

    EXPECT_EQ(run("", "x11-file-panel-last-folder.png", escape), home.Path() + "/sub/");
    EXPECT_EQ(run("/no/such/folder/", "x11-file-panel-missing-folder.png", escape), home.Path() + "/sub/");
    ForgetLastPanelFolder();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
