/*
 * Process helpers for tests that end work by a signal. EndChildBySignal forks, and a pipe carries
 * one byte from the child's ready() to the parent, which waits for that byte (or the child's end),
 * then sleeps the delay, signals and polls for the child's end. The other helpers are meant for
 * use inside such a child or around it.
 */
#include "Support/SignalledChild.h"

#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace Zephal::TestSupport {

// The thread loops forever and is detached, so it lasts until the process ends.
void StartSleepingThread()
{
    std::thread([] {
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }).detach();
}

int GoneProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void HandleEndingSignals(void (*handler)(int))
{
    // SA_RESETHAND puts the default back on entry, so a second such signal ends the process.
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::sigaction(signal, &action, nullptr);
}

int EndChildBySignal(const std::function<void(const std::function<void()>& ready)>& body, int signal,
                     std::chrono::microseconds delay)
{
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0)
        return -1;
    // Flushes stdio before forking so output still buffered in the parent is not written a second
    // time by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // The child leaves by _exit, skipping atexit handlers and static destructors: 4 when ready()
    // could not signal, 3 if body ever returns.
    if (child == 0) {
        ::close(channel[0]);
        for (const int ending : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(ending, SIG_DFL);
        const int readyPipe = channel[1];
        body([readyPipe] {
            if (::write(readyPipe, "r", 1) != 1 || ::close(readyPipe) != 0)
                ::_exit(4);
        });
        ::_exit(3);
    }
    ::close(channel[1]);
    char ready = 0;
    // The parent closed its copy of the write end first, so read returns 0 rather than blocking
    // when the child ends without calling ready(); started is then false and the signal goes at
    // once.
    const bool started = child > 0 && ::read(channel[0], &ready, 1) == 1;
    ::close(channel[0]);
    if (child < 0)
        return -1;
    if (started)
        std::this_thread::sleep_for(delay);
    ::kill(child, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every millisecond instead of blocking, so a child that ignores the signal can be
    // killed at the 20 s deadline.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Any normal exit, including codes 3 and 4, answers 0.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace Zephal::TestSupport
