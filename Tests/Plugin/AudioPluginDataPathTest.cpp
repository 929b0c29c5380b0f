/*
 * Checks how the plug-in path object turns a module file path and a preferences folder into its
 * data, skin, preset, manual, legal and settings paths. It also checks that the object creates
 * missing per-user settings folders with mode 0700 and leaves existing ones alone. Other tests
 * cover the free helpers that take the module name, that build the data folder or a settings path
 * into a buffer the caller frees, and that turn a skin path relative to the data folder and back.
 * Tests that move the working folder or set the preferences override restore them before their
 * checks.
 */
#include "Plugin/AudioPluginDataPath.h"
#include "Desktop/Services/PreferencesFolder.h"

#include "support/TextFiles.h"

#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::Plugin;
using Zephal::Testing::PathIn;
using Zephal::Testing::PermissionBits;
using Zephal::Testing::WriteTextFile;
using Zephal::TestSupport::CScratchFolder;
using Zephal::TestSupport::ReadTestFile;

// Takes a new[]-allocated C string from a helper, frees it with delete[] on return and gives back
// a copy, or "(null)" when the helper left no string.
std::string Taken(char* text)
{
    const std::unique_ptr<char[]> owned(text);
    return text == nullptr ? std::string("(null)") : std::string(text);
}

// A module at "/A/B/Name" gets the data folder "/A/B/Name data" beside it. Its settings file goes
// under the preferences folder, in a maker folder and then a folder named after the module.
TEST(AudioPluginDataPathTest, AModuleFileGivesTheSevenPaths)
{
    const CScratchFolder preferences;
    const CAudioPluginDllFilePaths paths("/A/B/Name", preferences.GetPath().c_str());
    const std::string user = PathIn(preferences, "Vellmar Audio/Name");
    EXPECT_STREQ(paths.GetModelFilePath(), "/A/B/Name data/Model/model.model");
    EXPECT_STREQ(paths.GetSharedModelFilePath(), "/A/B/Name data/Model/shared.model");
    EXPECT_STREQ(paths.GetManualFilePath(), "/A/B/Name data/manual.pdf");
    EXPECT_EQ(std::string(paths.GetGlobalSettingsFilePath()), user + "/global.pref");
    EXPECT_STREQ(paths.GetDefaultSkinFilePath(), "/A/B/Name data/Skins/default.xml");
    EXPECT_STREQ(paths.GetFactoryPresetsFilePath(), "/A/B/Name data/Presets/factory.presets");
    EXPECT_STREQ(paths.GetLegalFolderPath(), "/A/B/Name data/Legal");
    EXPECT_STREQ(paths.GetDataFolderPath(), "/A/B/Name data");
    // The two levels below the preferences folder exist now, private to the user.
    EXPECT_EQ(PermissionBits(PathIn(preferences, "Vellmar Audio")), 0700);
    EXPECT_EQ(PermissionBits(user), 0700);
    // The data folder path is only computed; nothing under /A/B is created.
    EXPECT_FALSE(std::filesystem::exists("/A/B/Name data"));
}

TEST(AudioPluginDataPathTest, TheModuleNameDropsOnlyTheLastExtension)
{
    EXPECT_STREQ(GetModuleName("/x/OrvaneMulti.so"), "OrvaneMulti");
    // Only the text after the last dot is dropped: "x.y.z" keeps "x.y", and a name without a dot
    // stays whole.
    EXPECT_STREQ(GetModuleName("/x/x.y.z"), "x.y");
    EXPECT_STREQ(GetModuleName("/x/Name"), "Name");
    // The data folder comes back in a buffer the caller frees. The trailing ".so" is replaced by "
    // data" in the same folder.
    EXPECT_EQ(Taken([] {
                  char* folder = nullptr;
                  GetPluginDataFolder("/opt/plugins/OrvaneMulti.so", folder);
                  return folder;
              }()),
              "/opt/plugins/OrvaneMulti data");
    const CScratchFolder preferences;
    // The same last-extension rule holds for the folder names the path object builds: "x.y.z"
    // gives "x.y data" and an "x.y" settings folder.
    const CAudioPluginDllFilePaths paths("/p/x.y.z", preferences.GetPath().c_str());
    EXPECT_STREQ(paths.GetDataFolderPath(), "/p/x.y data");
    EXPECT_EQ(std::string(paths.GetGlobalSettingsFilePath()), PathIn(preferences, "Vellmar Audio/x.y/global.pref"));
}

TEST(AudioPluginDataPathTest, AnExistingPerUserFolderIsLeftAsItIs)
{
    const CScratchFolder preferences;
    const std::string user = PathIn(preferences, "Vellmar Audio/Name");
    WriteTextFile(user + "/global.pref", "<GlobalSettings/>");
    WriteTextFile(user + "/other.txt", "kept");
    // Modes that the constructor would not choose itself, so the checks below show that existing
    // folders keep their modes as well as their files.
    chmod(PathIn(preferences, "Vellmar Audio").c_str(), 0755);
    chmod(user.c_str(), 0750);
    const CAudioPluginDllFilePaths paths("/A/B/Name", preferences.GetPath().c_str());
    EXPECT_EQ(PermissionBits(PathIn(preferences, "Vellmar Audio")), 0755);
    EXPECT_EQ(PermissionBits(user), 0750);
    EXPECT_EQ(ReadTestFile(user + "/other.txt"), "kept");
    EXPECT_EQ(ReadTestFile(user + "/global.pref"), "<GlobalSettings/>");
}

TEST(AudioPluginDataPathTest, AMissingPreferencesFolderIsCreatedToo)
{
    const CScratchFolder scratch;
    const std::string preferences = PathIn(scratch, "config");
    const CAudioPluginDllFilePaths paths("/A/B/Name", preferences.c_str());
    EXPECT_EQ(PermissionBits(preferences), 0700);
    EXPECT_EQ(PermissionBits(preferences + "/Vellmar Audio/Name"), 0700);
}

// An XDG_CONFIG_HOME that names folders not made yet: all of them are made, or the settings
// would be lost at every save.
TEST(AudioPluginDataPathTest, AMissingPreferencesFolderIsCreatedWithItsParents)
{
    const CScratchFolder scratch;
    // Two missing levels and a double slash: every missing level is made with mode 0700, and the
    // settings path keeps the preferences text as given, double slash included.
    const std::string preferences = PathIn(scratch, "home/j.smith//config");
    const CAudioPluginDllFilePaths paths("/A/B/Name", preferences.c_str());
    EXPECT_EQ(PermissionBits(PathIn(scratch, "home")), 0700);
    EXPECT_EQ(PermissionBits(preferences), 0700);
    EXPECT_EQ(PermissionBits(preferences + "/Vellmar Audio/Name"), 0700);
    EXPECT_EQ(std::string(paths.GetGlobalSettingsFilePath()), preferences + "/Vellmar Audio/Name/global.pref");
}

TEST(AudioPluginDataPathTest, WithoutAPreferencesFolderNothingIsWrittenBesideTheWorkingFolder)
{
    const CScratchFolder scratch;
    // The working folder is moved into an empty scratch folder, so any relative write caused by a
    // missing preferences folder would show up there. It is put back before the checks.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(scratch.GetPath());
    const CAudioPluginDllFilePaths withoutFolder("/A/B/Name", nullptr);
    const CAudioPluginDllFilePaths withEmptyFolder("/A/B/Name", "");
    // Seeded with a non-null value, so the check below proves that MakeSettingsPath stores null
    // instead of leaving the pointer untouched.
    char* settings = reinterpret_cast<char*>(1);
    MakeSettingsPath(nullptr, "Vellmar Audio", "Name", settings);
    std::filesystem::current_path(working);

    // A null and an empty preferences folder both give an empty settings path, while the paths
    // under the data folder are still built.
    EXPECT_STREQ(withoutFolder.GetGlobalSettingsFilePath(), "");
    EXPECT_STREQ(withEmptyFolder.GetGlobalSettingsFilePath(), "");
    EXPECT_EQ(settings, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.GetPath()));
    EXPECT_STREQ(withoutFolder.GetDefaultSkinFilePath(), "/A/B/Name data/Skins/default.xml");
}

TEST(AudioPluginDataPathTest, TheModuleOfThisCodeAndThePreferencesFolderOfTheStandIn)
{
    const CScratchFolder preferences;
    Zephal::Desktop::SetPreferencesFolderOverride(preferences.GetPath().c_str());
    // Default-constructed, the object finds the module this code is linked into and takes the
    // preferences folder from the override. The override is cleared right after, so later tests
    // see none.
    const CAudioPluginDllFilePaths paths;
    char* user = nullptr;
    GetUserSettingsFolder("Maker", user);
    Zephal::Desktop::SetPreferencesFolderOverride(nullptr);

    // This code is linked into the test executable, so the module is the executable.
    char executable[4096] = {};
    // readlink does not add a terminator, so the buffer is zeroed and one byte is held back for
    // it. A result of 0 or -1 fails the test.
    ASSERT_GT(readlink("/proc/self/exe", executable, sizeof executable - 1), 0);
    const std::string module(executable);
    const std::string folder = module.substr(0, module.rfind('/'));
    EXPECT_EQ(std::string(paths.GetDataFolderPath()), folder + "/plugin_tests data");
    EXPECT_EQ(std::string(paths.GetGlobalSettingsFilePath()),
              PathIn(preferences, "Vellmar Audio/plugin_tests/global.pref"));
    // GetUserSettingsFolder builds the maker/module folder under the preferences folder and
    // creates it with mode 0700.
    EXPECT_EQ(Taken(user), PathIn(preferences, "Maker/plugin_tests"));
    EXPECT_EQ(PermissionBits(PathIn(preferences, "Maker/plugin_tests")), 0700);
}

// One rule for the window's preset state and the global settings: the data folder is a prefix only
// in its own letter case, and the stored form gives the same file back.
TEST(SkinPathTest, ASkinInsideTheDataFolderIsStoredRelativeToItLetterByLetter)
{
    const struct
    {
        const char* path;
        const char* folder;
        const char* stored;
        const char* readBack;
    } cases[] = {
        {"/d/Name data/Skins/x.xml", "/d/Name data", "Skins/x.xml", "/d/Name data/Skins/x.xml"},
        {"/d/Name data//Skins\\y.xml", "/d/Name data/", "Skins/y.xml", "/d/Name data/Skins/y.xml"},
        {"/d/name data/Skins/x.xml", "/d/Name data", "/d/name data/Skins/x.xml", "/d/name data/Skins/x.xml"},
        {"/D/Name data/Skins/x.xml", "/d/Name data", "/D/Name data/Skins/x.xml", "/D/Name data/Skins/x.xml"},
        {"/d/Name database/z.xml", "/d/Name data", "/d/Name database/z.xml", "/d/Name database/z.xml"},
        {"/elsewhere//skin.xml", "/d/Name data", "/elsewhere/skin.xml", "/elsewhere/skin.xml"},
        {"/d/Name data/Skins/x.xml", "", "/d/Name data/Skins/x.xml", "/d/Name data/Skins/x.xml"},
    };
    // Each case stores a skin path with MakeSkinPathRelative and reads it back with
    // MakeSkinPathAbsolute. Double slashes and backslashes become single slashes. The folder
    // matches only as a whole leading path part in its exact letter case, so "Name database" is
    // not inside "Name data". An empty folder keeps every path absolute.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        const Zephal::Core::CCharString stored = MakeSkinPathRelative(c.path, c.folder);
        EXPECT_STREQ(stored, c.stored);
        EXPECT_STREQ(MakeSkinPathAbsolute(stored, c.folder), c.readBack);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
