/*
 * Tests the file open and save dialogs against the thread's scripted file panel. Each test queues
 * a choice or a cancel, or installs a panel user that types into the window, then runs a dialog.
 * It then checks the path handed back and the journal of shown panels. The fixture clears the
 * script and forgets the last panel folder both before and after each test, so no queued answer or
 * remembered folder carries over, and it points HOME at a scratch folder. Parametrised tables
 * cover the default-extension rule and where the panel starts.
 */
#include "Platform/FileDialog.h"
#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Views/Desktop.h"
#include "Support/ScopedVariable.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Zephal::GUI::Dialogs {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::CFilePanelScript;
using Desktop::CShownFilePanel;

// The panels of the thread scripted; the user's home is a scratch folder and no panel was used yet.
class FileDialogTest : public ::testing::Test
{
protected:
    FileDialogTest()
    {
        Script().Clear();
        Desktop::ForgetLastPanelFolder();
    }
    ~FileDialogTest() override
    {
        Script().Clear();
        Desktop::ForgetLastPanelFolder();
    }
    static CFilePanelScript& Script() { return CFilePanelScript::ForThisThread(); }
    // Returns the most recent panel, so a dialog must have run first; back() of an empty journal
    // is undefined.
    static const CShownFilePanel& LastPanel() { return Script().GetShownPanels().back(); }

    TestSupport::CScratchFolder m_Home;
    // Declared after m_Home, whose path it needs when it is constructed.
    TestSupport::CScopedVariable m_HomeVariable{"HOME", m_Home.GetPath().c_str()};
};

// What the user chose, under which default extension, and the path the caller receives.
struct CChoiceCase
{
    const char* name;
    const char* defaultExtension;
    // An empty chosen means the panel is cancelled; an empty received means Run must report no
    // confirmation and a null result.
    std::optional<std::string> chosen;
    std::optional<std::string> received;
};

class FileDialogChoiceTest : public FileDialogTest, public ::testing::WithParamInterface<CChoiceCase>
{
};

TEST_P(FileDialogChoiceTest, TheCallerReceivesThePathWithTheDefaultExtensionRule)
{
    const CChoiceCase& c = GetParam();
    if (c.chosen)
        Script().QueueChoice(*c.chosen);
    else
        Script().QueueCancel();
    CFileSaveDialog dialog;
    dialog.SetDefaultExtension(c.defaultExtension);
    // A non-null sentinel that points at the dialog itself, so a Run that leaves the result
    // untouched is caught instead of looking like a null answer.
    char* result = reinterpret_cast<char*>(&dialog);  // must be overwritten
    const bool confirmed = dialog.Run(nullptr, &result);
    // The caller owns the returned buffer and releases it with delete[]; releasing a null does
    // nothing.
    std::unique_ptr<char[]> owned(result);
    ASSERT_EQ(confirmed, c.received.has_value());
    if (c.received)
        EXPECT_STREQ(result, c.received->c_str());
    else
        EXPECT_EQ(result, nullptr);
}

// A dot anywhere in the path counts as an extension. '/home/x/My.Presets/My' finds the folder's
// dot and gets nothing added, while '/home/x/Presets/My' has no dot and becomes 'My.preset'. An
// empty answer counts as a cancel.
const CChoiceCase kChoices[] = {
    {"CancelGivesNull", "preset", std::nullopt, std::nullopt},
    {"NameWithoutDotGetsTheExtension", "preset", "/home/x/Presets/My", "/home/x/Presets/My.preset"},
    {"NameWithAnExtensionIsKept", "preset", "/home/x/Presets/My.old", "/home/x/Presets/My.old"},
    {"ADotInAFolderNameCounts", "preset", "/home/x/My.Presets/My", "/home/x/My.Presets/My"},
    {"EmptyDefaultExtensionChangesNothing", "", "/home/x/Presets/My", "/home/x/Presets/My"},
    {"NullDefaultExtensionChangesNothing", nullptr, "/home/x/Presets/My", "/home/x/Presets/My"},
    {"AnEmptyAnswerIsNoChoice", "preset", "", std::nullopt},
};

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Choices, FileDialogChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// A name typed into the save panel's window: the panel gives it the caller's extension, looking at
// the name alone, and the dialog's own rule, which looks at the whole path, then finds a '.' and
// adds nothing: the caller receives one extension, also in a folder whose name holds a dot.
TEST_F(FileDialogTest, ThePanelsExtensionAndTheDialogsRuleAddOneExtension)
{
    // Worked cases: 'My.old' typed in Presets arrives as 'My.old.preset', because the panel looks
    // only at the name. 'My.preset' is left as it is.
    const struct
    {
        const char* folder;
        const char* typed;
        const char* received;
    } cases[] = {
        {"My.Presets", "My", "My.Presets/My.preset"},
        {"Presets", "My", "Presets/My.preset"},
        {"Presets", "My.old", "Presets/My.old.preset"},
        {"Presets", "My.preset", "Presets/My.preset"},
    };
    Desktop::CDesktop& desktop = Desktop::CDesktop::GetCurrent();
    for (const auto& c : cases) {
        // Writing a keep file makes the folder exist under the scratch home before the panel opens
        // there.
        const std::string folder = m_Home.Write(std::string(c.folder) + "/keep", "");
        // On the first call only, std::exchange flips typed to true and the name is typed with
        // Return to confirm it; later calls type nothing.
        Script().SetPanelUser([&, typed = false](Desktop::CDesktopWindow&) mutable {
            if (!std::exchange(typed, true))
                desktop.PostTyping((std::string(c.typed) + "\r").c_str());
            return false;
        });
        CFileSaveDialog dialog;
        dialog.AddFileType("Presets Files (*.preset)", "preset");
        dialog.SetDefaultExtension("preset");
        // The trailing slash makes the panel start in the folder with no file preselected.
        dialog.SetInitialPath((m_Home.GetPath() + "/" + c.folder + "/").c_str());
        char* result = nullptr;
        ASSERT_TRUE(dialog.Run(nullptr, &result)) << c.typed;
        std::unique_ptr<char[]> owned(result);
        EXPECT_EQ(std::string(result), m_Home.GetPath() + "/" + c.received);
    }
}

// Where the panel starts, for each initial path (a null folder: the user's home).
struct CStartCase
{
    const char* name;
    const char* initialPath;
    const char* folder;
    const char* file;
};

class FileDialogStartTest : public FileDialogTest, public ::testing::WithParamInterface<CStartCase>
{
};

TEST_P(FileDialogStartTest, ThePanelStartsInTheFolderWithTheFilePreselected)
{
    const CStartCase& c = GetParam();
    Script().QueueCancel();
    CFileOpenDialog dialog;
    dialog.SetInitialPath(c.initialPath);
    char* result = nullptr;
    EXPECT_FALSE(dialog.Run(nullptr, &result));
    ASSERT_EQ(Script().GetShownPanels().size(), 1u);
    // A null folder in the table stands for the scratch home with a trailing slash.
    EXPECT_EQ(LastPanel().m_Folder, c.folder != nullptr ? c.folder : m_Home.GetPath() + "/");
    EXPECT_EQ(LastPanel().m_File, c.file);
}

// The backslashes in '\\home\\x//Skins///my.xml' become slashes and the repeated slashes collapse.
// A bare name starts in the home folder with that name preselected.
const CStartCase kStarts[] = {
    {"FileInAFolder", "/home/x/Skins/my.xml", "/home/x/Skins/", "my.xml"},
    {"TrailingSlashPreselectsNoFile", "/home/x/Skins/", "/home/x/Skins/", ""},
    {"Normalised", "\\home\\x//Skins///my.xml", "/home/x/Skins/", "my.xml"},
    {"NoneSet", nullptr, nullptr, ""},
    {"BareName", "my.xml", nullptr, "my.xml"},
};

INSTANTIATE_TEST_SUITE_P(Starts, FileDialogStartTest, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDialogTest, ThePanelShowsTheTitleAndTypesAndBrowsesPackages)
{
    Script().QueueChoice("/home/x/Presets/a.preset");
    CFileOpenDialog dialog;
    dialog.SetTitle("Load Preset");
    dialog.AddFileType("Presets Files (*.preset)", "preset");
    // A type with a null extension is left out, and one with a null description keeps its
    // extension, which gives exactly preset and xml.
    dialog.AddFileType("ignored", nullptr);
    dialog.AddFileType(nullptr, "xml");
    char* result = nullptr;
    ASSERT_TRUE(dialog.Run(nullptr, &result));
    // Run's result is released with delete[], matching the owning pointers in the other tests.
    delete[] result;
    const CShownFilePanel& panel = LastPanel();
    EXPECT_EQ(panel.m_Kind, Desktop::EFilePanelKind::Open);
    EXPECT_EQ(panel.m_Title, "Load Preset");
    EXPECT_TRUE(panel.m_TypesRestricted);
    EXPECT_EQ(panel.m_Types, (std::vector<std::string>{"preset", "xml"}));
    EXPECT_TRUE(panel.m_PackagesBrowsable);
}

// Without a type every file may be chosen; a null title shows none.
TEST_F(FileDialogTest, WithoutTypesNothingIsRestrictedAndANullTitleIsEmpty)
{
    // Two cancels are queued, one for each dialog run below.
    Script().QueueCancel();
    Script().QueueCancel();
    CFileSaveDialog save;
    save.SetTitle("first");
    // The later null title replaces "first" and shows as empty.
    save.SetTitle(nullptr);
    CFileOpenDialog open;
    char* result = nullptr;
    EXPECT_FALSE(save.Run(nullptr, &result));
    EXPECT_FALSE(open.Run(nullptr, &result));
    ASSERT_EQ(Script().GetShownPanels().size(), 2u);
    EXPECT_EQ(Script().GetShownPanels()[0].m_Kind, Desktop::EFilePanelKind::Save);
    EXPECT_EQ(Script().GetShownPanels()[0].m_Title, "");
    for (const CShownFilePanel& panel : Script().GetShownPanels())
        EXPECT_FALSE(panel.m_TypesRestricted);
}

// With nothing scripted the panel is cancelled rather than waiting for ever.
TEST_F(FileDialogTest, AnUnscriptedPanelIsCancelled)
{
    CFileOpenDialog dialog;
    char* result = nullptr;
    EXPECT_FALSE(dialog.Run(nullptr, &result));
    EXPECT_EQ(result, nullptr);
    ASSERT_EQ(Script().GetShownPanels().size(), 1u);
    // The panel is still recorded in the journal, with no chosen path.
    EXPECT_FALSE(LastPanel().m_Chosen.has_value());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI::Dialogs
