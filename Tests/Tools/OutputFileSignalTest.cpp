// An ending signal may arrive at any moment of an output's life, on any thread of the tool: making a
// temporary output and registering it for removal, and removing it (or renaming it into place) and
// releasing it, are single steps for the signal handler, so no temporary file is ever left behind.
#include "orvane-host/OutputFile.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

namespace fs = std::filesystem;

// In a child process: outputs made, written, committed or dropped without end, two at a time, as a
// render with curves and a state does. A second thread only sleeps, so that the kernel may run the
// handler there while the first thread is inside a step.
[[noreturn]] void MakeOutputsForEver(const std::string& folder, int readyPipe)
{
    // As a shell leaves them, even when the tests run with these ignored (a background job).
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, SIG_DFL);
    OrvaneHost::RemoveTemporaryOutputsOnSignals();
    std::thread([] {
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }).detach();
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
        if (round == 0 && (::write(readyPipe, "r", 1) != 1 || ::close(readyPipe) != 0))
            ::_exit(4);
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

// How the child ended: the signal that ended it, 0 for an exit, -1 when it had to be killed. The
// signal goes once the child says it is making outputs, after the delay.
int EndAfterSignal(pid_t child, int readyPipe, int signal, std::chrono::microseconds delay)
{
    char ready = 0;
    const bool started = ::read(readyPipe, &ready, 1) == 1;
    ::close(readyPipe);
    if (started)
        std::this_thread::sleep_for(delay);
    ::kill(child, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(OutputFileSignalTest, ASignalAtAnyMomentLeavesNoTemporaryOutput)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2000);
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        Zephal::TestSupport::CScratchFolder folder;
        const int signal = round % 3 == 0 ? SIGINT : SIGTERM;
        int ready[2] = {-1, -1};
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            MakeOutputsForEver(folder.GetPath(), ready[1]);
        }
        ::close(ready[1]);
        const int ended = EndAfterSignal(child, ready[0], signal, std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(ended, signal) << "round " << round;
        const std::vector<std::string> left = TemporaryOutputs(folder.GetPath());
        ASSERT_TRUE(left.empty()) << "round " << round << ": " << left.front();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
