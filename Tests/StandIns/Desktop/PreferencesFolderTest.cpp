#include "Desktop/PreferencesFolder.h"

#include <memory>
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

TEST(PreferencesFolderTest, TheUsersConfigFolderFromThePasswordDatabase)
{
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    std::string home = user->pw_dir;
    if (home.empty() || home.back() != '/')
        home += '/';
    // HOME is not read; the test run's scratch folder is put aside for the check.
    CSavedVariable savedHome("HOME");
    CSavedVariable savedScratch(Zephal::Desktop::kPreferencesFolderVariable);
    setenv("HOME", "/nowhere/else", 1);
    unsetenv(Zephal::Desktop::kPreferencesFolderVariable);
    EXPECT_EQ(Folder(), home + ".config");
    setenv(Zephal::Desktop::kPreferencesFolderVariable, "", 1);
    EXPECT_EQ(Folder(), home + ".config");
}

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
