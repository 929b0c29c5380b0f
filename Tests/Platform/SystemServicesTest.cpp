#include "Platform/SystemServices.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Services/PreferencesFolder.h"
#include "Desktop/Views/Desktop.h"
#include "Support/OpenerScript.h"
#include "Support/ScopedVariable.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

// The platform's opener goes through the desktop's, with a quick opener script of the test's own in
// place of xdg-open: the script logs its arguments, and the window's loop collects it.
class SystemServicesTest : public ::testing::Test
{
protected:
    SystemServicesTest() { Desktop::CAlertJournal::ForThisThread().Clear(); }
    ~SystemServicesTest() override { Desktop::CAlertJournal::ForThisThread().Clear(); }

    // Runs the thread's loop until the opener logged count starts and the loop collected them.
    bool WaitForRuns(std::size_t count)
    {
        const std::shared_ptr<Desktop::CRunLoop>& loop = Desktop::CDesktop::GetCurrent().GetRunLoop();
        return loop->RunUntil([&] { return m_Opener.GetRuns().size() == count && loop->GetChildCount() == 0; },
                              Desktop::ERunLoopMode::Default, 10000);
    }

    TestSupport::COpenerScript m_Opener{TestSupport::EOpenerKind::Quick};
    TestSupport::CScratchFolder m_Folder;
};

TEST_F(SystemServicesTest, EachTargetRunsTheOpenerOnceWithOneArgumentAndNothingElse)
{
    const std::string marker = m_Folder.Path("x");
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/My Documents/Orvane Manual.pdf", "/home/u/My Documents/Orvane Manual.pdf"},
        {"\"/home/u/quoted path.pdf\"", "/home/u/quoted path.pdf"},
        {"https://example.org/?plugin", "https://example.org/?plugin"},
        {"a\"; touch " + marker, "a\"; touch " + marker},
        {"$(touch " + marker + ")", "$(touch " + marker + ")"},
        {"`touch " + marker + "`", "`touch " + marker + "`"},
    };
    std::vector<std::string> expected;
    for (const auto& [target, argument] : cases) {
        EXPECT_TRUE(OpenDocument(target.c_str())) << target;
        expected.push_back("1 " + argument);
    }
    ASSERT_TRUE(WaitForRuns(std::size(cases)));
    // The openers run side by side: their order in the log is theirs.
    std::vector<std::string> logged;
    for (const TestSupport::COpenerScript::CRun& run : m_Opener.GetRuns())
        logged.push_back(std::to_string(run.argumentCount) + " " + run.target);
    std::sort(expected.begin(), expected.end());
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, expected);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(Desktop::CAlertJournal::ForThisThread().GetAlerts().empty());
}

TEST_F(SystemServicesTest, OptionLikeOrEmptyTargetsAreRefusedWithoutRunningTheOpener)
{
    for (const char* target : {"-e", "--version", "\"-e\"", "", "\"\""})
        EXPECT_FALSE(OpenDocument(target)) << target;
    EXPECT_FALSE(OpenDocument(nullptr));
    EXPECT_TRUE(WaitForRuns(0));
    EXPECT_TRUE(Desktop::CAlertJournal::ForThisThread().GetAlerts().empty());
}

// The answer is true once the opener runs: without one it is false, and the user is told.
TEST(SystemServicesOpenerTest, AnOpenerThatCannotStartIsFalseAndTold)
{
    Desktop::CAlertJournal::ForThisThread().Clear();
    TestSupport::COpenerScript opener(TestSupport::EOpenerKind::Missing);
    EXPECT_FALSE(OpenDocument("https://example.org/?plugin"));
    ASSERT_EQ(Desktop::CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    EXPECT_NE(Desktop::CAlertJournal::ForThisThread().GetAlerts()[0].m_Message.find("https://example.org/?plugin"),
              std::string::npos);
    Desktop::CAlertJournal::ForThisThread().Clear();
}

std::string TakeFolder()
{
    char* folder = reinterpret_cast<char*>(1);
    GetPreferencesFolder(&folder);
    std::unique_ptr<char[]> owned(folder);
    return folder != nullptr ? std::string(folder) : std::string("(null)");
}

TEST(PreferencesFolder, TheOverrideOrConfigOfTheHomeFromThePasswordDatabase)
{
    {
        TestSupport::CScopedVariable scratch(Desktop::kPreferencesFolderVariable, "/tmp/zephal-scratch-prefs");
        EXPECT_EQ(TakeFolder(), "/tmp/zephal-scratch-prefs");
        Desktop::SetPreferencesFolderOverride("/tmp/zephal-override");
        EXPECT_EQ(TakeFolder(), "/tmp/zephal-override");
        Desktop::SetPreferencesFolderOverride("");
        EXPECT_EQ(TakeFolder(), "(null)");
        Desktop::SetPreferencesFolderOverride(nullptr);
    }
    // Without an override, HOME or XDG_CONFIG_HOME: ".config" of the password entry's home.
    TestSupport::CScopedVariable scratch(Desktop::kPreferencesFolderVariable, nullptr);
    TestSupport::CScopedVariable home("HOME", nullptr);
    TestSupport::CScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    std::string expected = entry->pw_dir;
    if (expected.empty() || expected.back() != '/')
        expected += '/';
    EXPECT_EQ(TakeFolder(), expected + ".config");
    GetPreferencesFolder(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
