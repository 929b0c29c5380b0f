// The file panels on the display, played through XTest: the gestures that choose or cancel, a
// folder of 60 presets browsed with the wheel, the scroll bar and the keys, and the save panel's
// question before it replaces a file.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopList.h"
#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "X11ModalFixture.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

// The list's rows are 18 pixels from y = 57 of the panel; in the scratch folder: ../, sub/, C.WAV,
// a.wav, d.wav (b.txt is not a type it opens). The path field at the top; Ok the bottom right
// button, Cancel left of it.
constexpr int kListTop = 57;
constexpr int kRowHeight = 18;
const C2DPoint kFieldEnd{460, 28};

using CStage = std::function<void(class X11FilePanelTest&, CDesktopWindow&)>;

class X11FilePanelTest : public X11ModalTest
{
public:
    using X11ModalTest::m_Client;
    using X11ModalTest::m_Presenter;
    using X11ModalTest::SavePicture;

    void ClickButton(CDesktopWindow& panel, bool ok)
    {
        const C2DRectangle frame = panel.GetFrame();
        const int right = frame.width - kPanelPadding - kPanelButtonWidth / 2;
        ClickAt(panel, {ok ? right : right - 12 - kPanelButtonWidth, frame.height - kPanelPadding - 10});
    }
    void ClickRow(CDesktopWindow& panel, int row, int clicks = 1)
    {
        ClickAt(panel, {60, kListTop + row * kRowHeight + kRowHeight / 2}, clicks);
    }
    void TypeText(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            Type(*m_Client, *c == '.' ? XKB_KEY_period : static_cast<std::uint32_t>(*c));
        m_Client->Sync();
    }
    void Press(std::uint32_t keysym, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Type(*m_Client, keysym);
        m_Client->Sync();
    }
    void PressWithShift(std::uint32_t keysym, int times)
    {
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Shift_L, true));
        Press(keysym, times);
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Shift_L, false));
        m_Client->Sync();
    }

    // The panel once it shows its pixels and has the display's keyboard.
    CDesktopWindow* PanelWithKeyboard()
    {
        CDesktopWindow* panel = ShownPanel();
        return panel != nullptr && panel->IsKey() && HasXFocus(*panel) ? panel : nullptr;
    }
    // The question the panel asked, once it shows with the keyboard.
    CDesktopWindow* QuestionWithKeyboard(CDesktopWindow& panel)
    {
        for (CDesktopWindow* window : m_Desktop->GetWindows()) {
            if (window->GetTransientFor() == &panel && !window->IsClosed() && window->IsKey() &&
                ShowsItsPixels(*window) && HasXFocus(*window))
                return window;
        }
        return nullptr;
    }
    static CDesktopList& List(CDesktopWindow& panel)
    {
        for (CDesktopView* view : panel.GetContentView()->GetSubviews()) {
            if (auto* list = dynamic_cast<CDesktopList*>(view->GetOwner()))
                return *list;
        }
        throw std::logic_error("the panel has no list");
    }
    static std::string FieldText(CDesktopWindow& panel)
    {
        auto* field = dynamic_cast<CDesktopTextField*>(panel.GetContentView()->GetSubviews().at(0)->GetOwner());
        return field != nullptr ? field->GetText() : "(no field)";
    }

    // Runs a panel in the folder; each stage plays once the panel has the keyboard and the stage
    // before is 700 ms past (beyond a double click), or once the question shows for stages marked
    // so. A panel left open is closed after the wait, so that a fault never hangs the run.
    std::optional<std::string> Run(EFilePanelKind kind, const std::string& folder, const std::vector<CStage>& stages,
                                   const std::vector<std::string>& types, const std::vector<bool>& toQuestion = {})
    {
        std::size_t next = 0;
        auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        CDesktopWindow* shown = nullptr;
        CStepper stepper(
            *m_Loop,
            [&] {
                if (next == stages.size())
                    return OtherWindow() == nullptr;
                if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(700))
                    return false;
                CDesktopWindow* panel = PanelWithKeyboard();
                if (shown == nullptr)
                    shown = panel;
                const bool question = next < toQuestion.size() && toQuestion[next];
                CDesktopWindow* target = question && shown != nullptr ? QuestionWithKeyboard(*shown) : panel;
                if (target == nullptr)
                    return false;
                stages[next++](*this, *target);
                last = std::chrono::steady_clock::now();
                return false;
            },
            [&] {
                for (CDesktopWindow* window : m_Desktop->GetWindows())
                    if (window != m_Window)
                        window->Close();
            });
        CDesktopFilePanel panel(kind);
        panel.SetTitle(kind == EFilePanelKind::Save ? "Save Preset As" : "Open");
        panel.SetAllowedFileTypes(&types);
        const bool chosen = panel.RunModal(folder, "");
        EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone(); }));
        EXPECT_EQ(next, stages.size());
        return chosen ? std::optional<std::string>(panel.GetFileName()) : std::nullopt;
    }
};

struct CGestureCase
{
    const char* name;
    std::vector<CStage> stages;
    // The answer, relative to the folder; none when cancelled.
    std::optional<std::string> answer;
};

class X11FilePanelGestureTest : public X11FilePanelTest, public ::testing::WithParamInterface<CGestureCase>
{
};

TEST_P(X11FilePanelGestureTest, AnswersWhatTheUserChose)
{
    CScratchFolder folder;
    const auto answer = Run(EFilePanelKind::Open, folder.Path(), GetParam().stages, {"wav"});
    EXPECT_EQ(answer.has_value(), GetParam().answer.has_value());
    if (answer && GetParam().answer) {
        EXPECT_EQ(*answer, folder.Path() + "/" + *GetParam().answer);
    }
    ASSERT_EQ(CFilePanelScript::ForThisThread().GetShownPanels().size(), 1u);
    EXPECT_EQ(CFilePanelScript::ForThisThread().GetShownPanels()[0].m_Chosen, answer);
}

const CGestureCase kGestureCases[] = {
    {"ClickFileThenOk",
     {[](X11FilePanelTest& t, CDesktopWindow& w) {
         t.ClickRow(w, 3);
         t.ClickButton(w, true);
     }},
     "a.wav"},
    {"DownToAFileThenReturn",
     {[](X11FilePanelTest& t, CDesktopWindow&) {
         t.Press(XKB_KEY_Down, 4);
         t.Press(XKB_KEY_Return);
     }},
     "a.wav"},
    {"ALetterThenReturn",
     {[](X11FilePanelTest& t, CDesktopWindow&) {
         t.TypeText("d");
         t.Press(XKB_KEY_Return);
     }},
     "d.wav"},
    {"DoubleClickAFile", {[](X11FilePanelTest& t, CDesktopWindow& w) { t.ClickRow(w, 4, 2); }}, "d.wav"},
    {"DoubleClickTheSubFolderThenAFileInIt",
     {[](X11FilePanelTest& t, CDesktopWindow& w) { t.ClickRow(w, 1, 2); },
      [](X11FilePanelTest& t, CDesktopWindow& w) { t.ClickRow(w, 1, 2); }},
     "sub/e.wav"},
    {"ShiftTabToTheFieldTypeANameThenReturn",
     {[](X11FilePanelTest& t, CDesktopWindow&) {
         t.PressWithShift(XKB_KEY_Tab, 1);
         t.TypeText("a.wav");
         t.Press(XKB_KEY_Return);
     }},
     "a.wav"},
    // The name field selects as desktop fields do: typing replaces the name selected with Shift.
    {"SelectTheNameInTheFieldWithShiftAndTypeAnother",
     {[](X11FilePanelTest& t, CDesktopWindow& w) {
          t.ClickRow(w, 3);
          t.ClickAt(w, kFieldEnd);
      },
      [](X11FilePanelTest& t, CDesktopWindow&) {
          t.PressWithShift(XKB_KEY_Left, 5);
          t.TypeText("d.wav");
          t.Press(XKB_KEY_Return);
      }},
     "d.wav"},
    {"ClickFileThenCancel",
     {[](X11FilePanelTest& t, CDesktopWindow& w) {
         t.ClickRow(w, 3);
         t.ClickButton(w, false);
     }},
     std::nullopt},
    {"TabToCancelThenSpace",
     {[](X11FilePanelTest& t, CDesktopWindow&) {
         t.Press(XKB_KEY_Down, 4);
         t.Press(XKB_KEY_Tab);
         t.Press(XKB_KEY_space);
     }},
     std::nullopt},
    {"Escape", {[](X11FilePanelTest& t, CDesktopWindow&) { t.Press(XKB_KEY_Escape); }}, std::nullopt},
    {"CloseBox", {[](X11FilePanelTest& t, CDesktopWindow& w) { t.SendCloseBox(w); }}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Gestures, X11FilePanelGestureTest, ::testing::ValuesIn(kGestureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder of its own holding p00.preset, p01.preset ..., removed afterwards.
class CPresetFolder
{
public:
    explicit CPresetFolder(int count)
    {
        char pattern[] = "/tmp/x11presets-XXXXXX";
        m_Path = mkdtemp(pattern);
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/p%02d.preset", i);
            std::ofstream(m_Path + name) << "<Preset/>";
        }
    }
    CPresetFolder(const CPresetFolder&) = delete;
    CPresetFolder& operator=(const CPresetFolder&) = delete;
    ~CPresetFolder() { std::filesystem::remove_all(m_Path); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// An open panel over 60 presets: its list has the keys as it opens; two notches of the wheel
// scroll six rows; the scroll bar's thumb dragged to the middle of its track shows the middle rows;
// a click on a row there and Down twice highlight p30, with its path in the field; Return answers
// it. The picture shows the list scrolled to the middle, its focus ring and highlight.
TEST_F(X11FilePanelTest, AFolderOf60IsBrowsedWithTheWheelTheScrollBarAndTheKeys)
{
    CPresetFolder folder(60);
    std::vector<int> topRows;
    bool listHadTheKeys = false;
    std::string field;
    int highlight = -1;
    const auto answer = Run(EFilePanelKind::Open, folder.Path(),
                            {[&](X11FilePanelTest& t, CDesktopWindow& panel) {
                                 listHadTheKeys = panel.GetFirstResponder() == &List(panel).GetView();
                                 const C2DPoint over = panel.ConvertToScreen({200, 150});
                                 t.m_Client->MovePointer(over.x, over.y);
                                 Click(*t.m_Client, 5);
                                 Click(*t.m_Client, 5);
                                 t.m_Client->Sync();
                             },
                             [&](X11FilePanelTest& t, CDesktopWindow& panel) {
                                 CDesktopList& list = List(panel);
                                 topRows.push_back(list.GetTopRow());
                                 const C2DRectangle track = list.GetTrackRect();
                                 const C2DRectangle thumb = list.GetThumbRect();
                                 const C2DPoint grip = panel.ConvertToScreen(
                                     list.GetView().ConvertToWindow({thumb.x + thumb.width / 2, thumb.y + 4}));
                                 const int travel = track.height - thumb.height;
                                 const int target = track.y + travel / 2 + 4;
                                 t.m_Client->MovePointer(grip.x, grip.y);
                                 t.m_Client->Button(1, true);
                                 for (int step = 1; step <= 4; ++step)
                                     t.m_Client->MovePointer(grip.x, grip.y + (target - thumb.y - 4) * step / 4);
                                 t.m_Client->Button(1, false);
                                 t.m_Client->Sync();
                             },
                             [&](X11FilePanelTest& t, CDesktopWindow& panel) {
                                 topRows.push_back(List(panel).GetTopRow());
                                 t.ClickRow(panel, 5);
                             },
                             // Apart from the click: a window manager that takes presses first (to
                             // give the focus) lets keys typed at once pass them.
                             [&](X11FilePanelTest& t, CDesktopWindow&) { t.Press(XKB_KEY_Down, 2); },
                             [&](X11FilePanelTest& t, CDesktopWindow& panel) {
                                 highlight = List(panel).GetHighlight();
                                 topRows.push_back(List(panel).GetTopRow());
                                 field = FieldText(panel);
                                 t.SavePicture(panel, "x11-file-panel-60-middle.png");
                                 t.Press(XKB_KEY_Return);
                             }},
                            {"preset"});
    EXPECT_TRUE(listHadTheKeys);
    ASSERT_EQ(topRows.size(), 3u);
    EXPECT_EQ(topRows[0], 6);
    // 61 rows, 13 in sight: the middle of what the thumb travels shows row 24.
    EXPECT_NEAR(topRows[1], 24, 1);
    EXPECT_EQ(topRows[2], topRows[1]);
    EXPECT_EQ(highlight, 31);
    EXPECT_EQ(field, folder.Path() + "/p30.preset");
    EXPECT_EQ(answer, folder.Path() + "/p30.preset");
    EXPECT_TRUE(std::filesystem::is_regular_file(*answer));
}

// "p01" in a folder that holds p01.preset: the panel asks, in a question its window owns, before it
// answers. Return takes the question's default, Cancel, and the panel goes on with the keys; the
// second time Tab gives the keys to Replace and Space presses it. The picture shows the question.
TEST_F(X11FilePanelTest, TheSavePanelAsksBeforeItReplacesAFile)
{
    CPresetFolder folder(3);
    std::vector<std::uint32_t> questionServes;
    xcb_window_t panelId = 0;
    std::string fieldAfterCancel;
    const auto answer = Run(EFilePanelKind::Save, folder.Path(),
                            {[&](X11FilePanelTest& t, CDesktopWindow& panel) {
                                 panelId = t.m_Presenter->GetXWindow(panel);
                                 t.TypeText("p01");
                                 t.Press(XKB_KEY_Return);
                             },
                             [&](X11FilePanelTest& t, CDesktopWindow& question) {
                                 questionServes =
                                     t.m_Client->GetValues(t.m_Presenter->GetXWindow(question), "WM_TRANSIENT_FOR");
                                 t.SavePicture(question, "x11-file-panel-replace.png");
                                 t.Press(XKB_KEY_Return);
                             },
                             [&](X11FilePanelTest& t, CDesktopWindow& panel) {
                                 fieldAfterCancel = FieldText(panel);
                                 t.Press(XKB_KEY_Return);
                             },
                             [&](X11FilePanelTest& t, CDesktopWindow&) {
                                 t.Press(XKB_KEY_Tab);
                                 t.Press(XKB_KEY_space);
                             }},
                            {"preset"}, {false, true, false, true});
    EXPECT_EQ(questionServes, std::vector<std::uint32_t>{panelId});
    EXPECT_EQ(fieldAfterCancel, folder.Path() + "/p01");
    EXPECT_EQ(answer, folder.Path() + "/p01.preset");
    const std::vector<CAlert>& alerts = CAlertJournal::ForThisThread().GetAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].m_Title, "\u201Cp01.preset\u201D already exists.");
    EXPECT_FALSE(alerts[0].m_Confirmed);
    EXPECT_TRUE(alerts[1].m_Confirmed);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
