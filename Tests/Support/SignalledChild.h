#pragma once
// Runs a piece of a test in a forked child (the same program and memory, no new start) and ends it
// by a signal at a moment of the test's choosing, to see what a process killed in the middle of its
// work leaves behind.

#include <chrono>
#include <functional>

namespace Zephal::TestSupport {

// Forks; the child finds SIGINT, SIGTERM, SIGHUP and SIGPIPE at their default (as a shell leaves
// them) and runs body, which calls ready() once its work is under way and never returns. The
// parent sends signal delay after ready() (at once when the child ended before it) and answers
// the signal that ended the child: 0 when it exited, -1 when it did not end within 20 s (it is
// then killed).
int EndChildBySignal(const std::function<void(const std::function<void()>& ready)>& body, int signal,
                     std::chrono::microseconds delay);

// In a child: starts a thread that only sleeps, so that a signal may be handled on a thread that is
// in no step of the work.
void StartSleepingThread();

// A process number that no process has: that of a child that has ended and been waited for.
int GoneProcessId();

// Makes SIGINT, SIGTERM, SIGHUP and SIGPIPE run handler, once (the default returns on entry), as a
// program that cleans up before it ends by the signal installs it.
void HandleEndingSignals(void (*handler)(int));

}  // namespace Zephal::TestSupport
