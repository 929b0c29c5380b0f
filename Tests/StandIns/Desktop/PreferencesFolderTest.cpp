#include "Desktop/PreferencesFolder.h"

#include <memory>
#include <string>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Zephal::Desktop::GetPreferencesFolder;
using Zephal::Desktop::SetPreferencesFolderOverride;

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
    // The environment is not read.
    const char* previous = getenv("HOME");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("HOME", "/nowhere/else", 1);
    EXPECT_EQ(Folder(), home + ".config");
    if (previous != nullptr)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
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

}  // namespace
