#include "Desktop/Services/PreferencesFolder.h"

#include <memory>
#include <ostream>
#include <string>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Desktop::GetPreferencesFolder;
using Zephal::Desktop::SetPreferencesFolderOverride;

// Puts an environment variable back as it was when the object goes.
class CSavedVariable
{
public:
    explicit CSavedVariable(const char* name) : m_Name(name)
    {
        const char* value = getenv(name);
        m_Set = value != nullptr;
        m_Value = m_Set ? value : "";
    }
    ~CSavedVariable()
    {
        if (m_Set)
            setenv(m_Name.c_str(), m_Value.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    CSavedVariable(const CSavedVariable&) = delete;
    CSavedVariable& operator=(const CSavedVariable&) = delete;

private:
    std::string m_Name;
    std::string m_Value;
    bool m_Set = false;
};

std::string Folder()
{
    char* folder = nullptr;
    GetPreferencesFolder(folder);
    const std::unique_ptr<char[]> owned(folder);
    return folder == nullptr ? std::string("(null)") : std::string(folder);
}

std::string PasswordHome()
{
    const passwd* user = getpwuid(getuid());
    std::string home = user != nullptr ? user->pw_dir : "";
    if (home.empty() || home.back() != '/')
        home += '/';
    return home;
}

// One setting of the environment; null leaves a variable unset.
struct CFolderCase
{
    const char* m_Name;
    const char* m_ConfigHome;  // XDG_CONFIG_HOME
    const char* m_Home;        // HOME
    const char* m_Scratch;     // kPreferencesFolderVariable
    std::string m_Expected;    // "PASSWD/" stands for the password database's home folder
};

std::ostream& operator<<(std::ostream& out, const CFolderCase& folderCase)
{
    return out << folderCase.m_Name;
}

class PreferencesFolderRuleTest : public ::testing::TestWithParam<CFolderCase>
{
};

// The XDG rule: an absolute XDG_CONFIG_HOME, else .config in an absolute HOME, else in the password
// database's home folder; the scratch folder of test runs before all of them.
TEST_P(PreferencesFolderRuleTest, FollowsTheXdgRule)
{
    const CFolderCase& folderCase = GetParam();
    CSavedVariable savedConfig("XDG_CONFIG_HOME");
    CSavedVariable savedHome("HOME");
    CSavedVariable savedScratch(Zephal::Desktop::kPreferencesFolderVariable);
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    set("XDG_CONFIG_HOME", folderCase.m_ConfigHome);
    set("HOME", folderCase.m_Home);
    set(Zephal::Desktop::kPreferencesFolderVariable, folderCase.m_Scratch);
    std::string expected = folderCase.m_Expected;
    if (expected.rfind("PASSWD/", 0) == 0)
        expected = PasswordHome() + expected.substr(7);
    EXPECT_EQ(Folder(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesFolderRuleTest,
    ::testing::Values(CFolderCase{"ConfigHomeFirst", "/tmp/xdg", "/tmp/home", nullptr, "/tmp/xdg"},
                      CFolderCase{"HomeWithoutConfigHome", nullptr, "/tmp/home", nullptr, "/tmp/home/.config"},
                      CFolderCase{"HomeWithASlash", nullptr, "/tmp/home/", nullptr, "/tmp/home/.config"},
                      CFolderCase{"EmptyConfigHomeIsUnset", "", "/tmp/home", nullptr, "/tmp/home/.config"},
                      CFolderCase{"RelativeConfigHomeIsIgnored", "xdg", "/tmp/home", nullptr, "/tmp/home/.config"},
                      CFolderCase{"PasswordDatabaseLast", nullptr, nullptr, nullptr, "PASSWD/.config"},
                      CFolderCase{"EmptyHomeIsUnset", nullptr, "", nullptr, "PASSWD/.config"},
                      CFolderCase{"RelativeHomeIsIgnored", nullptr, "home", nullptr, "PASSWD/.config"},
                      CFolderCase{"ScratchFolderBeforeAll", "/tmp/xdg", "/tmp/home", "/tmp/scratch", "/tmp/scratch"},
                      CFolderCase{"EmptyScratchIsUnset", "/tmp/xdg", "/tmp/home", "", "/tmp/xdg"}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// Every test process points the per-user folder at a scratch folder of its own, before any test
// runs, and a module loaded into the process sees it through the environment.
TEST(PreferencesFolderTest, TestProcessesUseAScratchFolder)
{
    const char* scratch = getenv(Zephal::Desktop::kPreferencesFolderVariable);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(std::string(scratch).rfind("/tmp/", 0), 0u) << scratch;
    EXPECT_EQ(Folder(), scratch);
    CSavedVariable saved(Zephal::Desktop::kPreferencesFolderVariable);
    setenv(Zephal::Desktop::kPreferencesFolderVariable, "/tmp/elsewhere", 1);
    EXPECT_EQ(Folder(), "/tmp/elsewhere");
}

TEST(PreferencesFolderTest, TestsPointItElsewhereOrNowhere)
{
    SetPreferencesFolderOverride("/tmp/prefs");
    EXPECT_EQ(Folder(), "/tmp/prefs");
    SetPreferencesFolderOverride("");
    EXPECT_EQ(Folder(), "(null)");
    SetPreferencesFolderOverride(nullptr);
    EXPECT_NE(Folder(), "(null)");
    EXPECT_NE(Folder(), "/tmp/prefs");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
