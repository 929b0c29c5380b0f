#include "Platform/SystemServices.h"
#include "Desktop/Services/OpenDocument.h"
#include "Desktop/Services/PreferencesFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

namespace fs = std::filesystem;

// Runs a stand-in opener script in place of the desktop's opener, without a shell between: the
// script writes how many arguments it got and the first one to a log.
class CScriptOpener : public Desktop::IProgramRunner
{
public:
    explicit CScriptOpener(const fs::path& folder) : m_Script(folder / "opener"), m_Log(folder / "log")
    {
        std::ofstream(m_Script) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << m_Log.string() << "'\n";
        fs::permissions(m_Script, fs::perms::owner_all);
    }
    bool Run(const std::vector<std::string>& arguments) override
    {
        std::vector<std::string> replaced = arguments;
        EXPECT_EQ(replaced.at(0), Desktop::kDocumentOpenerPath);
        replaced[0] = m_Script.string();
        return Desktop::CSpawnProgramRunner().Run(replaced);
    }
    std::vector<std::string> LogLines() const
    {
        std::ifstream in(m_Log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    fs::path m_Script;
    fs::path m_Log;
};

class SystemServicesTest : public ::testing::Test
{
protected:
    SystemServicesTest()
    {
        m_Folder = fs::temp_directory_path() / ("zephal-open-" + std::to_string(getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        m_Opener = std::make_unique<CScriptOpener>(m_Folder);
        Desktop::SetProgramRunnerForThisThread(m_Opener.get());
    }
    ~SystemServicesTest() override
    {
        Desktop::SetProgramRunnerForThisThread(nullptr);
        fs::remove_all(m_Folder);
    }

    fs::path m_Folder;
    std::unique_ptr<CScriptOpener> m_Opener;
};

TEST_F(SystemServicesTest, EachTargetRunsTheOpenerOnceWithOneArgumentAndNothingElse)
{
    const std::string marker = (m_Folder / "x").string();
    struct CCase
    {
        std::string target;
        std::string argument;
    };
    const CCase cases[] = {
        {"/home/u/My Documents/Orvane Manual.pdf", "/home/u/My Documents/Orvane Manual.pdf"},
        {"\"/home/u/quoted path.pdf\"", "/home/u/quoted path.pdf"},
        {"https://example.org/?plugin", "https://example.org/?plugin"},
        {"a\"; touch " + marker, "a\"; touch " + marker},
        {"$(touch " + marker + ")", "$(touch " + marker + ")"},
        {"`touch " + marker + "`", "`touch " + marker + "`"},
    };
    std::vector<std::string> expected;
    for (const CCase& c : cases) {
        EXPECT_TRUE(OpenDocument(c.target.c_str())) << c.target;
        expected.push_back("1|" + c.argument);
    }
    EXPECT_EQ(m_Opener->LogLines(), expected);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SystemServicesTest, OptionLikeOrEmptyTargetsAreRefusedWithoutRunningTheOpener)
{
    for (const char* target : {"-e", "--version", "\"-e\"", "", "\"\""})
        EXPECT_FALSE(OpenDocument(target)) << target;
    EXPECT_FALSE(OpenDocument(nullptr));
    EXPECT_TRUE(m_Opener->LogLines().empty());
}

// An environment variable set or unset for one test, restored afterwards.
class CScopedVariable
{
public:
    CScopedVariable(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~CScopedVariable()
    {
        if (m_Old)
            setenv(m_Name.c_str(), m_Old->c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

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
        CScopedVariable scratch(Desktop::kPreferencesFolderVariable, "/tmp/zephal-scratch-prefs");
        EXPECT_EQ(TakeFolder(), "/tmp/zephal-scratch-prefs");
        Desktop::SetPreferencesFolderOverride("/tmp/zephal-override");
        EXPECT_EQ(TakeFolder(), "/tmp/zephal-override");
        Desktop::SetPreferencesFolderOverride("");
        EXPECT_EQ(TakeFolder(), "(null)");
        Desktop::SetPreferencesFolderOverride(nullptr);
    }
    // Without an override, HOME or XDG_CONFIG_HOME: ".config" of the password entry's home.
    CScopedVariable scratch(Desktop::kPreferencesFolderVariable, nullptr);
    CScopedVariable home("HOME", nullptr);
    CScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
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
