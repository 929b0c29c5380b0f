// The process's one table of temporary files lives in the desktop, which a host and the modules it
// loads share, and each copy of the core finds it there: a host's handler of the ending signals
// removes the files a module is saving as well as the host's own outputs.
#include "Desktop/Services/ProcessTemporaryFiles.h"

#include "Core/TemporaryFileTable.h"
#include "Core/WholeFileSave.h"

#include "Support/SignalledChild.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

namespace fs = std::filesystem;
namespace Desktop = Zephal::Desktop;
using Zephal::CoreUtilities::kProcessTemporaryFilesName;
using Zephal::CoreUtilities::ProcessTemporaryFiles;

// This executable's copy of the core is not the desktop's, as a module's is not.
TEST(ProcessTemporaryFilesTest, TheCoreFindsTheTableTheDesktopOffers)
{
    void* offered = ::dlsym(RTLD_DEFAULT, kProcessTemporaryFilesName);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(static_cast<void*>(&ProcessTemporaryFiles()), offered);
}

// The host's handler: the desktop's copy of the core walks the table.
extern "C" void RemoveThroughTheDesktopAndEnd(int signal)
{
    Desktop::RemoveRegisteredTemporariesForTheEnd();
    ::raise(signal);
}

// An output put in place through the desktop, as the host tool writes its outputs.
void WriteOutput(const std::string& folder, const std::string& text)
{
    std::string path = folder + "/.output-XXXXXX";
    int slot = -1;
    const int file = Desktop::MakeRegisteredTemporary(path, slot, [](char* name) { return ::mkstemp(name); });
    if (file < 0)
        return;
    const bool written = ::write(file, text.data(), text.size()) == ssize_t(text.size());
    ::close(file);
    if (!written || !Desktop::RenameRegisteredTemporary(slot, path.c_str(), (folder + "/out.csv").c_str()))
        Desktop::RemoveRegisteredTemporary(slot, path.c_str());
}

// In a child: one thread saves a large file whole through this executable's core, as a module
// saves its settings; another writes outputs through the desktop, as the host does; a third sleeps.
[[noreturn]] void SaveAndWriteForEver(const std::string& folder, const std::function<void()>& ready)
{
    ProcessTemporaryFiles();
    Zephal::TestSupport::HandleEndingSignals(RemoveThroughTheDesktopAndEnd);
    const std::string settings = folder + "/global.pref";
    const std::string large(1 << 18, 's');
    Zephal::CoreUtilities::SaveFileWhole(settings.c_str(), large.data(), large.size());
    WriteOutput(folder, "time_s,curve\n");
    std::thread([settings, large] {
        for (;;)
            Zephal::CoreUtilities::SaveFileWhole(settings.c_str(), large.data(), large.size());
    }).detach();
    Zephal::TestSupport::StartSleepingThread();
    ready();
    const std::string output(1 << 16, 'o');
    for (;;)
        WriteOutput(folder, output);
}

TEST(ProcessTemporaryFilesTest, TheHostsHandlerRemovesWhatTheModuleSavesAndItsOwnOutputs)
{
    std::mt19937 random(77);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    constexpr int kRounds = 60;
    constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int round = 0; round < kRounds; ++round) {
        Zephal::TestSupport::CScratchFolder folder;
        const int signal = kSignals[round % 3];
        const int ended = Zephal::TestSupport::EndChildBySignal(
            [&](const std::function<void()>& ready) { SaveAndWriteForEver(folder.GetPath(), ready); }, signal,
            std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(ended, signal) << "round " << round;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.GetPath()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names, (std::vector<std::string>{"global.pref", "out.csv"})) << "round " << round;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
