// Two processes save one settings file a thousand times each while this one reads it: every read
// parses and is one whole saved version, never an empty, cut or mixed file. A process ended while it
// saves leaves the file whole, and nothing beside it once its handler of the ending signals has run
// or the next save has swept what a killed one left.
#include "Core/XmlDataObject.h"

#include "Core/TemporaryFileTable.h"
#include "Core/WholeFileSave.h"

#include "Support/SignalledChild.h"
#include "helpers/SettingsVersion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#ifndef ZEPHAL_SETTINGS_SAVER
#define ZEPHAL_SETTINGS_SAVER ""
#endif

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::CoreUtilities::SaveFileWhole;
using Zephal::Serialization::CXmlDataObject;
namespace fs = std::filesystem;

constexpr int kWriters = 3;  // the two savers, and the first version this test saves
constexpr int kRounds = 1000;

// A folder in memory when the machine has one, so that a thousand flushes to the disk do not make
// the test slow; the renames are the same.
fs::path MakeFolder(const std::string& name = "whole_save")
{
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path folder = base / ("zephal_" + name + "_" + std::to_string(::getpid()));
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

// Large enough that a saver spends most of its time with its new file beside the old one.
constexpr size_t kLargeSettingsBytes = 1 << 20;

std::string LargeVersion(unsigned round)
{
    return std::string(kLargeSettingsBytes, static_cast<char>('a' + round % 26));
}

bool IsWholeLargeVersion(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(kLargeSettingsBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    return text.size() == kLargeSettingsBytes && text.find_first_not_of(text.front()) == std::string::npos;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// What a program's handler of the ending signals does with the process's temporary files.
extern "C" void RemoveSavesAndEnd(int signal)
{
    Zephal::CoreUtilities::ProcessTemporaryFiles().RemoveAllForTheEnd();
    ::raise(signal);
}

// In a child process: two threads save the large file without end, and a third only sleeps, so
// that a signal may find a saver inside a step, between steps, or neither.
[[noreturn]] void SaveForEver(const std::string& path, const std::function<void()>& ready, void (*handler)(int))
{
    Zephal::CoreUtilities::ProcessTemporaryFiles();
    if (handler != nullptr)
        Zephal::TestSupport::HandleEndingSignals(handler);
    // Made once, so that the savers spend their time saving. A save that fails once the handler has
    // removed its new file is of no account: the process is ending.
    static const std::string versions[] = {LargeVersion(0), LargeVersion(1)};
    const auto save = [path](unsigned round) {
        const std::string& text = versions[round % 2];
        return SaveFileWhole(path.c_str(), text.data(), text.size());
    };
    if (!save(0))
        ::_exit(5);
    std::thread([save] {
        for (unsigned round = 1;; ++round)
            save(round);
    }).detach();
    Zephal::TestSupport::StartSleepingThread();
    ready();
    for (unsigned round = 1;; ++round)
        save(round);
}

TEST(WholeFileSaveProcessesTest, AnEndingSignalLeavesTheFileWholeAndNothingBesideIt)
{
    const fs::path folder = MakeFolder("ending_saves");
    const std::string path = (folder / "global.pref").string();
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    constexpr int kSignalRounds = 100;
    for (int round = 0; round < kSignalRounds; ++round) {
        const int signal = round % 3 == 0 ? SIGINT : SIGTERM;
        const int ended = Zephal::TestSupport::EndChildBySignal(
            [&](const std::function<void()>& ready) { SaveForEver(path, ready, RemoveSavesAndEnd); }, signal,
            std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(ended, signal) << "round " << round;
        ASSERT_EQ(Names(folder), std::vector<std::string>{"global.pref"}) << "round " << round;
        ASSERT_TRUE(IsWholeLargeVersion(path)) << "round " << round;
    }
    fs::remove_all(folder);
}

// Killed outright, a saver leaves its new file behind; the next save, by this process or another,
// removes it.
TEST(WholeFileSaveProcessesTest, WhatAKilledSaverLeftTheNextSaveSweeps)
{
    const fs::path folder = MakeFolder("killed_saves");
    const std::string path = (folder / "global.pref").string();
    std::mt19937 random(4096);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    constexpr int kMaxKillRounds = 100;
    size_t left = 0;
    for (int round = 0; round < kMaxKillRounds && left == 0; ++round) {
        const int ended = Zephal::TestSupport::EndChildBySignal(
            [&](const std::function<void()>& ready) { SaveForEver(path, ready, nullptr); }, SIGKILL,
            std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(ended, SIGKILL) << "round " << round;
        ASSERT_TRUE(IsWholeLargeVersion(path)) << "round " << round;
        left = Names(folder).size() - 1;
    }
    ASSERT_GT(left, 0u) << "no killed saver left a file in " << kMaxKillRounds << " rounds";
    const std::string text = LargeVersion(7);
    ASSERT_TRUE(SaveFileWhole(path.c_str(), text.data(), text.size()));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"global.pref"});
    EXPECT_TRUE(IsWholeLargeVersion(path));
    fs::remove_all(folder);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
