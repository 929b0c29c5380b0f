#pragma once
// Runs a piece of a test in a child process of its own and measures what it cost there: its CPU
// time and how far its resident memory grew, so that a test can bound what a hostile input may cost
// without its figures mixing with the rest of the test executable's.

#include <cstdint>
#include <functional>
#include <string>

namespace Zephal::TestSupport {

struct CChildRun
{
    bool finished = false;  // the body returned and the child exited normally
    int signal = 0;         // the signal that ended the child, or 0
    double cpuSeconds = 0;  // the child's CPU time, user and system
    // The most resident memory the child held beyond what it held when the body started.
    std::int64_t residentGrowthBytes = 0;
    std::string output;  // what the body returned
};

// Starts this test executable again, running only the test named (a test that calls RunAsChild),
// with argument for its body. The child is a new process, so that its memory holds nothing of this
// one's, and under AddressSanitizer its quarantine of freed blocks is kept small so that what it
// holds is what the body holds. A child still running after cpuLimitSeconds of CPU time is ended
// by the system (SIGXCPU, then SIGKILL).
CChildRun RunTestInChild(const char* testName, const std::string& argument, int cpuLimitSeconds);

// In a child started by RunTestInChild: runs body with the argument, hands its text and the growth
// of the resident memory to the parent, and ends the process (true is never returned).
// Outside such a child: false, and nothing runs. The body must not use GoogleTest's assertions
// (their failures would stay in the child); it describes what it found in its text instead.
bool RunAsChild(const std::function<std::string(const std::string& argument)>& body);

}  // namespace Zephal::TestSupport
