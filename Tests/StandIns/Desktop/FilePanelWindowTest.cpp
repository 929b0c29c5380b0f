// The file panel's window played on the headless desktop by scripted input: the list takes the
// keys, choosing opens folders and answers only what the panel may answer, the save panel gives
// names their extension and asks before replacing a file.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopList.h"
#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/MessageBox.h"
#include "Support/TestFiles.h"
#include "support/ViewRecorder.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::TestSupport::CScratchFolder;

using CStep = std::function<void(CDesktopWindow&)>;

template <class TControl>
TControl* Find(CDesktopWindow& panel, const std::string& title = "")
{
    for (CDesktopView* view : panel.GetContentView()->GetSubviews()) {
        auto* control = dynamic_cast<TControl*>(view->GetOwner());
        if (control == nullptr)
            continue;
        if constexpr (std::is_same_v<TControl, CDesktopButton>) {
            if (control->GetTitle() != title)
                continue;
        }
        return control;
    }
    return nullptr;
}

CDesktopList& List(CDesktopWindow& panel)
{
    return *Find<CDesktopList>(panel);
}

CDesktopTextField& Field(CDesktopWindow& panel)
{
    return *Find<CDesktopTextField>(panel);
}

// A folder "presets" of 60 presets p00.preset ... p59.preset, a folder "sub" with one preset and a
// text file the panels do not list; a desktop (the fixture's window key) on which the panels play.
class FilePanelWindowTest : public ::testing::Test, public CDesktopFixture
{
protected:
    FilePanelWindowTest()
    {
        Script().Clear();
        CAlertJournal::ForThisThread().Clear();
        m_Window->MakeKey();
        for (int i = 0; i < 60; ++i)
            m_Scratch.Write("presets/" + Name(i), "<Preset/>");
        m_Scratch.Write("presets/sub/inner.preset", "<Preset/>");
        m_Scratch.Write("presets/notes.txt", "x");
        m_Folder = m_Scratch.Path("presets");
    }
    ~FilePanelWindowTest() override
    {
        Script().Clear();
        CAlertJournal::ForThisThread().Clear();
    }

    static CFilePanelScript& Script() { return CFilePanelScript::ForThisThread(); }
    static std::string Name(int i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d.preset", i);
        return name;
    }

    // Runs a panel of the kind in the folder, its user playing one step per call; the answer.
    std::optional<std::string> Run(EFilePanelKind kind, const std::string& folder, std::vector<CStep> steps,
                                   const std::vector<std::string>* types = &kPresetTypes)
    {
        std::size_t next = 0;
        Script().SetPanelUser([&](CDesktopWindow& panel) {
            if (next < steps.size())
                steps[next++](panel);
            return next < steps.size();
        });
        CDesktopFilePanel panel(kind);
        panel.SetAllowedFileTypes(types);
        const bool chosen = panel.RunModal(folder, "");
        EXPECT_EQ(next, steps.size()) << "steps left unplayed";
        EXPECT_EQ(chosen, !panel.GetFileName().empty());
        return chosen ? std::optional<std::string>(panel.GetFileName()) : std::nullopt;
    }
    const CShownFilePanel& Shown() const { return Script().GetShownPanels().back(); }

    void Keys(std::initializer_list<EKey> keys, unsigned modifiers = 0)
    {
        m_Desktop->PostModifiers(modifiers);
        for (EKey key : keys) {
            m_Desktop->PostKeyDown(key);
            m_Desktop->PostKeyUp(key);
        }
        m_Desktop->PostModifiers(0);
    }
    void Type(const char* text) { m_Desktop->PostTyping(text); }
    void ClickRow(CDesktopWindow& panel, int row, int clicks = 1)
    {
        CDesktopList& list = List(panel);
        const Zephal::Core::C2DRectangle box = list.GetRowRect(row);
        const C2DPoint at = list.GetView().ConvertToWindow({box.x + 20, box.y + box.height / 2});
        for (int click = 1; click <= clicks; ++click) {
            m_Desktop->PostMouseDown(panel, at, EMouseButton::Left, click);
            m_Desktop->PostMouseUp(panel, at, EMouseButton::Left, click);
        }
    }
    // The view with the panel's keys, by what it is.
    static std::string KeysAt(CDesktopWindow& panel)
    {
        CDesktopView* responder = panel.GetFirstResponder();
        IViewOwner* owner = responder != nullptr ? responder->GetOwner() : nullptr;
        if (auto* button = dynamic_cast<CDesktopButton*>(owner))
            return button->GetTitle();
        return dynamic_cast<CDesktopList*>(owner) != nullptr        ? "list"
               : dynamic_cast<CDesktopTextField*>(owner) != nullptr ? "field"
                                                                    : "none";
    }

    static const std::vector<std::string> kPresetTypes;
    CScratchFolder m_Scratch;
    std::string m_Folder;
};

const std::vector<std::string> FilePanelWindowTest::kPresetTypes{"preset"};

// An open panel starts with the keys in its list (the parent, the folder, the sixty presets); End
// shows the last, typed letters find a name, the highlight's path stands in the field, and Return
// answers it.
TEST_F(FilePanelWindowTest, TheOpenPanelsListTakesTheKeysAndReturnAnswersItsHighlight)
{
    std::vector<std::string> seen;
    const auto answer = Run(EFilePanelKind::Open, m_Folder,
                            {[&](CDesktopWindow& panel) {
                                 seen.push_back(KeysAt(panel));
                                 CDesktopList& list = List(panel);
                                 EXPECT_EQ(list.GetRowCount(), 62);
                                 EXPECT_EQ(list.GetRow(0), "../");
                                 EXPECT_EQ(list.GetRow(1), "sub/");
                                 EXPECT_EQ(list.GetRow(61), "p59.preset");
                                 Keys({EKey::End});
                             },
                             [&](CDesktopWindow& panel) {
                                 CDesktopList& list = List(panel);
                                 EXPECT_EQ(list.GetHighlight(), 61);
                                 EXPECT_EQ(list.GetTopRow() + list.GetVisibleRowCount(), 62);
                                 EXPECT_EQ(Field(panel).GetText(), m_Folder + "/p59.preset");
                                 Type("p3");
                             },
                             [&](CDesktopWindow& panel) {
                                 EXPECT_EQ(List(panel).GetHighlight(), 32);
                                 Keys({EKey::Down});
                                 Type("\r");
                             }});
    EXPECT_EQ(seen, std::vector<std::string>{"list"});
    EXPECT_EQ(answer, m_Folder + "/p31.preset");
}

// Tab and Shift+Tab go round the list, the buttons and the field in reading order; Return presses
// Ok wherever the keys are, and Space the button with them.
TEST_F(FilePanelWindowTest, TabGoesRoundThePanelReturnPressesOkSpaceTheButtonWithTheKeys)
{
    std::vector<std::string> visited;
    auto answer = Run(EFilePanelKind::Open, m_Folder,
                      {[&](CDesktopWindow&) {
                           for (int i = 0; i < 4; ++i)
                               Keys({EKey::Tab});
                       },
                       [&](CDesktopWindow& panel) {
                           visited.push_back(KeysAt(panel));
                           Keys({EKey::Tab}, kShiftModifier);
                       },
                       [&](CDesktopWindow& panel) {
                           visited.push_back(KeysAt(panel));
                           Keys({EKey::Tab});
                           Keys({EKey::Down, EKey::Down, EKey::Down});
                           Keys({EKey::Tab});
                       },
                       [&](CDesktopWindow& panel) {
                           visited.push_back(KeysAt(panel));
                           Type("\r");
                       }});
    EXPECT_EQ(visited, (std::vector<std::string>{"list", "field", "Cancel"}));
    EXPECT_EQ(answer, m_Folder + "/p00.preset");

    answer = Run(EFilePanelKind::Open, m_Folder, {[&](CDesktopWindow&) {
                     Keys({EKey::Down, EKey::Tab});
                     Type(" ");
                 }});
    EXPECT_EQ(answer, std::nullopt);
}

// Return right after opening, or on a folder's path, opens the folder and answers nothing; so do a
// double click on a folder and a typed folder path. A double click on a file answers it.
TEST_F(FilePanelWindowTest, FoldersOpenInTheListAndADoubleClickOnAFileAnswersIt)
{
    std::vector<std::string> fields;
    const auto answer = Run(EFilePanelKind::Open, m_Folder,
                            {[&](CDesktopWindow&) { Type("\r"); },
                             [&](CDesktopWindow& panel) {
                                 fields.push_back(Field(panel).GetText());
                                 EXPECT_EQ(List(panel).GetRowCount(), 62);
                                 ClickRow(panel, 1, 2);
                             },
                             [&](CDesktopWindow& panel) {
                                 fields.push_back(Field(panel).GetText());
                                 EXPECT_EQ(List(panel).GetRowCount(), 2);
                                 // The field takes the keys, its text all selected: a path typed
                                 // replaces it.
                                 Keys({EKey::Tab}, kShiftModifier);
                                 Type((m_Folder + "\r").c_str());
                             },
                             [&](CDesktopWindow& panel) {
                                 fields.push_back(Field(panel).GetText());
                                 EXPECT_EQ(List(panel).GetRowCount(), 62);
                                 ClickRow(panel, 1, 2);
                             },
                             [&](CDesktopWindow& panel) { ClickRow(panel, 1, 2); }});
    EXPECT_EQ(fields, (std::vector<std::string>{m_Folder + "/", m_Folder + "/sub/", m_Folder + "/"}));
    EXPECT_EQ(answer, m_Folder + "/sub/inner.preset");
    EXPECT_TRUE(Shown().m_Said.empty());
}

// The open panel answers only a regular file that is there and of its types (a pipe would keep its
// reader waiting); otherwise it says why in its window and stays open.
TEST_F(FilePanelWindowTest, TheOpenPanelSaysWhyItAnswersNoMissingFile)
{
    ASSERT_EQ(mkfifo((m_Folder + "/pipe.preset").c_str(), 0600), 0);
    const auto answer = Run(EFilePanelKind::Open, m_Folder,
                            {[&](CDesktopWindow&) {
                                 Keys({EKey::Tab}, kShiftModifier);
                                 Type("p99.preset\r");
                             },
                             [&](CDesktopWindow& panel) {
                                 EXPECT_EQ(Field(panel).GetText(), "p99.preset");
                                 Keys({EKey::Tab});
                                 Keys({EKey::Tab}, kShiftModifier);
                                 Type("notes.txt\r");
                             },
                             [&](CDesktopWindow&) {
                                 Keys({EKey::Tab});
                                 Keys({EKey::Tab}, kShiftModifier);
                                 Type("pipe.preset\r");
                             },
                             [&](CDesktopWindow&) { Type("\x1B"); }});
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(Shown().m_Said,
              (std::vector<std::string>{"There is no file \u201Cp99.preset\u201D in \u201C" + m_Folder + "\u201D.",
                                        "\u201Cnotes.txt\u201D is not of a type this panel opens.",
                                        "\u201Cpipe.preset\u201D is no file that can be opened."}));
}

struct CSaveCase
{
    const char* name;
    const char* folder;  // below the scratch folder
    const char* typed;   // after the folder the field shows
    const char* answer;  // below the folder
};

class FilePanelSaveTest : public FilePanelWindowTest, public ::testing::WithParamInterface<CSaveCase>
{
};

// The save panel gives a name without one of its extensions the first of them, looking at the file
// name alone: folders with dots in their names change nothing.
TEST_P(FilePanelSaveTest, ANameWithoutTheExtensionGetsIt)
{
    const CSaveCase& c = GetParam();
    std::filesystem::create_directories(m_Scratch.Path(c.folder) + "/sub");
    const std::string folder = m_Scratch.Path(c.folder);
    const auto answer = Run(EFilePanelKind::Save, folder, {[&](CDesktopWindow& panel) {
                                EXPECT_EQ(KeysAt(panel), "field");
                                EXPECT_EQ(Field(panel).GetText(), folder + "/");
                                Type(c.typed);
                                Type("\r");
                            }});
    EXPECT_EQ(answer, folder + "/" + c.answer);
}

const CSaveCase kSaveCases[] = {
    {"PlainName", "plain", "mine", "mine.preset"},
    {"FolderWithADot", "my.presets", "mine", "mine.preset"},
    {"HomeWithADot", "home/j.smith", "mine", "mine.preset"},
    {"NameWithTheExtension", "my.presets", "mine.preset", "mine.preset"},
    {"ExtensionInAnotherCase", "plain", "mine.PRESET", "mine.PRESET"},
    {"AnotherExtensionIsAPartOfTheName", "plain", "mine.txt", "mine.txt.preset"},
    {"NameEndingInADot", "plain", "mine.", "mine.preset"},
    {"NameInASubFolder", "my.presets", "sub/mine", "sub/mine.preset"},
};

INSTANTIATE_TEST_SUITE_P(Names, FilePanelSaveTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without types the save panel answers the name as typed.
TEST_F(FilePanelWindowTest, ASavePanelWithoutTypesAddsNoExtension)
{
    const auto answer = Run(EFilePanelKind::Save, m_Folder, {[&](CDesktopWindow&) { Type("mine\r"); }}, nullptr);
    EXPECT_EQ(answer, m_Folder + "/mine");
}

// Save on the field as it opens, a folder path ending in '/', an empty field and a missing folder
// answer nothing: a folder opens, the rest is said in the window; nothing is written.
TEST_F(FilePanelWindowTest, TheSavePanelNeverAnswersAFolderOrAnEmptyName)
{
    std::vector<std::size_t> rows;
    const auto answer =
        Run(EFilePanelKind::Save, m_Folder,
            {[&](CDesktopWindow&) { Type("\r"); },
             [&](CDesktopWindow& panel) {
                 rows.push_back(static_cast<std::size_t>(List(panel).GetRowCount()));
                 Type("sub/\r");
             },
             [&](CDesktopWindow& panel) {
                 rows.push_back(static_cast<std::size_t>(List(panel).GetRowCount()));
                 EXPECT_EQ(Field(panel).GetText(), m_Folder + "/sub/");
                 // Control+A and Backspace empty the field.
                 m_Desktop->PostModifiers(kControlModifier);
                 m_Desktop->PostKeyDown(EKey::Character, U'a');
                 m_Desktop->PostKeyUp(EKey::Character, U'a');
                 m_Desktop->PostModifiers(0);
                 Type("\x08\r");
             },
             [&](CDesktopWindow&) { Type("/no/such/folder/mine\r"); }, [&](CDesktopWindow&) { Type("\x1B"); }});
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(rows, (std::vector<std::size_t>{62, 2}));
    EXPECT_EQ(Shown().m_Said, (std::vector<std::string>{"Type a name for the file.",
                                                        "There is no folder \u201C/no/such/folder\u201D."}));
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/.preset"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/sub/.preset"));
}

// A name that is there already is answered only after the user's yes to the question, which the
// panel's window owns and whose default is Cancel; a double click on a file takes its name.
TEST_F(FilePanelWindowTest, TheSavePanelAsksBeforeReplacingAFile)
{
    CAlertJournal& journal = CAlertJournal::ForThisThread();
    journal.QueueAnswer(false);
    journal.QueueAnswer(true);
    std::vector<std::string> fields;
    const auto answer = Run(EFilePanelKind::Save, m_Folder,
                            {[&](CDesktopWindow&) { Type("p01\r"); },
                             [&](CDesktopWindow& panel) {
                                 fields.push_back(Field(panel).GetText());
                                 ClickRow(panel, 4, 2);
                             },
                             [&](CDesktopWindow& panel) {
                                 fields.push_back(Field(panel).GetText());
                                 Type("\r");
                             }});
    EXPECT_EQ(fields, (std::vector<std::string>{m_Folder + "/p01", m_Folder + "/p02.preset"}));
    EXPECT_EQ(answer, m_Folder + "/p02.preset");
    const std::vector<CAlert>& alerts = journal.GetAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].m_Title, "\u201Cp01.preset\u201D already exists.");
    EXPECT_EQ(alerts[0].m_Confirm, "Replace");
    EXPECT_FALSE(alerts[0].m_Confirmed);
    EXPECT_EQ(alerts[1].m_Title, "\u201Cp02.preset\u201D already exists.");
    EXPECT_TRUE(alerts[1].m_Confirmed);
    EXPECT_NE(alerts[1].m_Message.find("\u201Cpresets\u201D"), std::string::npos) << alerts[1].m_Message;
}

// Every file of a folder of 10,000 is listed and can be reached.
TEST_F(FilePanelWindowTest, EveryFileOfAFolderOf10000IsListed)
{
    const std::string big = m_Scratch.Path("big");
    std::filesystem::create_directories(big);
    for (int i = 0; i < 10000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/f%05d.preset", i);
        std::FILE* file = std::fopen((big + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    const auto answer = Run(EFilePanelKind::Open, big,
                            {[&](CDesktopWindow& panel) {
                                 EXPECT_EQ(List(panel).GetRowCount(), 10001);
                                 Keys({EKey::End});
                             },
                             [&](CDesktopWindow&) { Type("\r"); }});
    EXPECT_EQ(answer, big + "/f09999.preset");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
