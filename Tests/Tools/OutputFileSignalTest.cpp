// An ending signal may arrive at any moment of an output's life, on any thread of the tool: making a
// temporary output and registering it for removal, and removing it (or renaming it into place) and
// releasing it, are single steps for the signal handler, so no temporary file is ever left behind.
#include "orvane-host/OutputFile.h"

#include "Support/SignalledChild.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

namespace fs = std::filesystem;

// In a child process: outputs made, written, committed or dropped without end, two at a time, as a
// render with curves and a state does. A second thread only sleeps, so that the kernel may run the
// handler there while the first thread is inside a step.
[[noreturn]] void MakeOutputsForEver(const std::string& folder, const std::function<void()>& ready)
{
    OrvaneHost::RemoveTemporaryOutputsOnSignals();
    Zephal::TestSupport::StartSleepingThread();
    for (unsigned round = 0;; ++round) {
        try {
            OrvaneHost::COutputFile curves(folder + "/c.csv", {});
            OrvaneHost::COutputFile state(folder + "/s.state", {});
            curves.Write("time_s,curve\n");
            state.Write("ORVSTATE");
            if (round % 2 == 0)
                curves.Commit();
        } catch (...) {
            ::_exit(3);
        }
        // The parent's clock starts once outputs are being made.
        if (round == 0)
            ready();
    }
}

std::vector<std::string> TemporaryOutputs(const std::string& folder)
{
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".orvane-host-", 0) == 0)
            left.push_back(entry.path().filename().string());
    }
    return left;
}

TEST(OutputFileSignalTest, ASignalAtAnyMomentLeavesNoTemporaryOutput)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2000);
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        Zephal::TestSupport::CScratchFolder folder;
        const int signal = round % 3 == 0 ? SIGINT : SIGTERM;
        const int ended = Zephal::TestSupport::EndChildBySignal(
            [&](const std::function<void()>& ready) { MakeOutputsForEver(folder.GetPath(), ready); }, signal,
            std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(ended, signal) << "round " << round;
        const std::vector<std::string> left = TemporaryOutputs(folder.GetPath());
        ASSERT_TRUE(left.empty()) << "round " << round << ": " << left.front();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
