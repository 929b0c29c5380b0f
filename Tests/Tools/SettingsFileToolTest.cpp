// The window command on a per-user folder where the global settings cannot be saved: the window
// opens all the same, what stands in the file's place is left alone, and the plug-in says once why
// it saved nothing.
#include "support/ToolProcess.h"

#include "Support/SignalledChild.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHostTests;
namespace fs = std::filesystem;

struct CSettingsCase
{
    const char* m_Name;
    // Puts something in the way of "global.pref" in the plug-in's per-user folder.
    std::function<void(const std::string& userFolder)> m_Prepare;
    const char* m_Cause;
    std::function<bool(const std::string& userFolder)> m_LeftAlone;
};

std::ostream& operator<<(std::ostream& out, const CSettingsCase& c)
{
    return out << c.m_Name;
}

// A scratch per-user folder with the plug-in's own folder in it, and a short window run on it.
struct CUserFolder
{
    Zephal::TestSupport::CScratchFolder m_Scratch;
    std::string m_Preferences = m_Scratch.Path("preferences");
    std::string m_Plugin = m_Preferences + "/Vellmar Audio/OrvaneMulti";

    CUserFolder() { fs::create_directories(m_Plugin); }
    CToolRun RunWindow() const
    {
        CToolRunOptions options;
        options.m_Folder = m_Scratch.GetPath();
        options.m_Environment = {{"ZEPHAL_PREFERENCES_FOLDER", m_Preferences}};
        return RunToolProcess(
            {"window", ZEPHAL_MODULE_PATH, "--tone", "1000", "--seconds", "0.1", "--png", "window.png"}, options);
    }
};

class SettingsFileToolTest : public ::testing::TestWithParam<CSettingsCase>
{
};

TEST_P(SettingsFileToolTest, TheWindowOpensAndTheFailedSaveIsReportedOnce)
{
    const CSettingsCase& c = GetParam();
    const CUserFolder folder;
    const std::string& userFolder = folder.m_Plugin;
    c.m_Prepare(userFolder);
    const CToolRun run = folder.RunWindow();
    ASSERT_FALSE(run.m_TimedOut) << "the window hung";
    EXPECT_EQ(run.m_Status, 0) << run.m_Err;
    EXPECT_TRUE(fs::exists(folder.m_Scratch.Path("window.png")));
    const std::string report = "The global settings were not saved to " + userFolder + "/global.pref: ";
    const size_t at = run.m_Err.find(report);
    ASSERT_NE(at, std::string::npos) << run.m_Err;
    EXPECT_EQ(run.m_Err.compare(at + report.size(), std::string(c.m_Cause).size(), c.m_Cause), 0) << run.m_Err;
    // The window saves more than once; the same failure is reported once.
    EXPECT_EQ(run.m_Err.find(report, at + 1), std::string::npos) << run.m_Err;
    EXPECT_TRUE(c.m_LeftAlone(userFolder));
}

INSTANTIATE_TEST_SUITE_P(
    InTheWay, SettingsFileToolTest,
    ::testing::Values(
        CSettingsCase{"Fifo", [](const std::string& user) { ::mkfifo((user + "/global.pref").c_str(), 0600); },
                      "a FIFO stands there",
                      [](const std::string& user) { return fs::is_fifo(user + "/global.pref"); }},
        CSettingsCase{"Folder", [](const std::string& user) { fs::create_directory(user + "/global.pref"); },
                      "a folder stands there",
                      [](const std::string& user) { return fs::is_directory(user + "/global.pref"); }},
        CSettingsCase{"LinkToAFullDevice",
                      [](const std::string& user) { fs::create_symlink("/dev/full", user + "/global.pref"); },
                      "a device stands there",
                      [](const std::string& user) { return fs::is_symlink(user + "/global.pref"); }}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// A run killed while the plug-in saved its global settings left the new file in the per-user
// folder; the next run's save removes it, and keeps one whose process still runs.
TEST(SettingsFileSweepTest, TheNextWindowRunSweepsWhatAKilledRunLeft)
{
    const CUserFolder folder;
    const auto temporaryOf = [&](int process) {
        return folder.m_Plugin + "/.global.pref." + std::to_string(process) + ".1234567890123.0.tmp";
    };
    const std::string stale = temporaryOf(Zephal::TestSupport::GoneProcessId());
    const std::string live = temporaryOf(::getpid());
    for (const std::string& path : {stale, live})
        std::ofstream(path) << "<GlobalSettings>";
    const CToolRun run = folder.RunWindow();
    ASSERT_FALSE(run.m_TimedOut) << "the window hung";
    EXPECT_EQ(run.m_Status, 0) << run.m_Err;
    EXPECT_TRUE(fs::is_regular_file(folder.m_Plugin + "/global.pref"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
