// Two processes save one settings file a thousand times each while this one reads it: every read
// parses and is one whole saved version, never an empty, cut or mixed file.
#include "Core/XmlDataObject.h"

#include "helpers/SettingsVersion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#ifndef ZEPHAL_SETTINGS_SAVER
#define ZEPHAL_SETTINGS_SAVER ""
#endif

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CXmlDataObject;
namespace fs = std::filesystem;

constexpr int kWriters = 3;  // the two savers, and the first version this test saves
constexpr int kRounds = 1000;

// A folder in memory when the machine has one, so that a thousand flushes to the disk do not make
// the test slow; the renames are the same.
fs::path MakeFolder()
{
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path folder = base / ("zephal_whole_save_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

pid_t StartSaver(const std::string& path, int writer)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string writerText = std::to_string(writer);
        const std::string rounds = std::to_string(kRounds);
        ::execl(ZEPHAL_SETTINGS_SAVER, ZEPHAL_SETTINGS_SAVER, path.c_str(), writerText.c_str(), rounds.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Whether the child has ended, with its exit status in status.
bool Ended(pid_t child, int& status)
{
    int raw = 0;
    if (::waitpid(child, &raw, WNOHANG) != child)
        return false;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}

TEST(WholeFileSaveProcessesTest, ConcurrentSavesNeverShowAReaderAPartialFile)
{
    const fs::path folder = MakeFolder();
    const std::string path = (folder / "global.pref").string();
    {
        CXmlDataObject first("GlobalSettings");
        Zephal::TestSupport::WriteSettingsVersion(first, 2, 0);
        ASSERT_TRUE(first.SaveFile(path.c_str()));
    }
    const pid_t savers[] = {StartSaver(path, 0), StartSaver(path, 1)};
    int status[] = {-1, -1};
    bool ended[] = {false, false};
    int reads = 0;
    int bad = 0;
    std::string firstBad;
    while (!(ended[0] && ended[1])) {
        for (int i = 0; i < 2; ++i)
            ended[i] = ended[i] || Ended(savers[i], status[i]);
        CXmlDataObject read("GlobalSettings");
        ++reads;
        if (!read.LoadFile(path.c_str()) || !Zephal::TestSupport::IsSavedSettingsVersion(read, kWriters, kRounds)) {
            std::error_code error;
            if (bad++ == 0)
                firstBad =
                    "read " + std::to_string(reads) + " (" + std::to_string(fs::file_size(path, error)) + " bytes)";
        }
    }
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0);
    RecordProperty("reads", reads);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first: " << firstBad;
    // The file holds the last version of one of the savers, and nothing else is left in the folder.
    CXmlDataObject last("GlobalSettings");
    ASSERT_TRUE(last.LoadFile(path.c_str()));
    int round = -1;
    EXPECT_TRUE(last.ReadInt("round", round));
    EXPECT_EQ(round, kRounds - 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
