/*
 * Forks and re-executes the test executable for a single named test. The argument and the write
 * end of a pipe reach the new image through two environment variables. There RunAsChild runs the
 * body, writes an 8-byte resident growth followed by the body's text, and exits. The parent reads
 * the pipe to end of file, then reaps the child with wait4 to get its CPU time and how it ended.
 */
#include "Support/BoundedChild.h"

#include "Support/HeapFigures.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Zephal::TestSupport {

namespace {

constexpr const char* kArgumentVariable = "ZEPHAL_CHILD_ARGUMENT";
constexpr const char* kOutputVariable = "ZEPHAL_CHILD_OUTPUT";

// The most resident memory of this process image (VmHWM): unlike the rusage figure, it does not
// carry over the parent's from before the exec.
std::int64_t PeakResidentBytes()
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr)
        return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof line, file) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
            break;
    std::fclose(file);
    return std::int64_t(kilobytes) * 1024;
}

// A write of zero bytes counts as a failure, so the loop cannot spin; an interrupted write is
// retried.
bool WriteAll(int descriptor, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// In the forked child: the limits, the environment, then this executable again.
[[noreturn]] void StartChild(int output, const char* testName, const std::string& argument, int cpuLimitSeconds)
{
    // The soft limit is the seconds given and the hard limit is one second later, so SIGXCPU comes
    // first and the kill follows only if the child is still running.
    const rlimit cpu{rlim_t(cpuLimitSeconds), rlim_t(cpuLimitSeconds) + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    setenv(kArgumentVariable, argument.c_str(), 1);
    setenv(kOutputVariable, std::to_string(output).c_str(), 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Keeps whatever options the environment already held and appends its own.
    const std::string options = std::string(asan != nullptr ? asan : "") + ":quarantine_size_mb=8:detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    const std::string filter = std::string("--gtest_filter=") + testName;
    char* const arguments[] = {const_cast<char*>("child"), const_cast<char*>(filter.c_str()), nullptr};
    execv("/proc/self/exe", arguments);
    // Reached only when exec fails. _exit leaves the forked copy without running its atexit
    // handlers or flushing its stdio buffers.
    _exit(127);
}

}  // namespace

CChildRun RunTestInChild(const char* testName, const std::string& argument, int cpuLimitSeconds)
{
    CChildRun run;
    int channel[2] = {-1, -1};
    // Without a pipe the run is returned untouched, with finished false.
    if (pipe(channel) != 0)
        return run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        StartChild(channel[1], testName, argument, cpuLimitSeconds);
    }
    // The parent must drop its own copy of the write end; otherwise the read below would never see
    // end of file.
    close(channel[1]);
    std::string received;
    char buffer[4096];
    for (;;) {
        // When fork failed, nothing is read, and the run below returns with finished false.
        const ssize_t count = child > 0 ? read(channel[0], buffer, sizeof buffer) : 0;
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        received.append(buffer, std::size_t(count));
    }
    close(channel[0]);
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Needs a zero exit status and at least the 8 bytes of the figure. For example, 13 bytes
    // received give the growth from the first 8 and a 5-byte output.
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && received.size() >= sizeof(std::int64_t);
    if (run.finished) {
        // Copied rather than cast, since the string's data need not be aligned for an int64.
        std::memcpy(&run.residentGrowthBytes, received.data(), sizeof(std::int64_t));
        run.output = received.substr(sizeof(std::int64_t));
    }
    return run;
}

bool RunAsChild(const std::function<std::string(const std::string& argument)>& body)
{
    const char* argument = std::getenv(kArgumentVariable);
    const char* output = std::getenv(kOutputVariable);
    if (argument == nullptr || output == nullptr)
        return false;
    const int descriptor = std::atoi(output);
    // Growth runs from the resident size when the body starts to the image's peak, so memory held
    // before the body does not count.
    const std::int64_t start = ReadResidentBytes();
    const std::string text = body(argument);
    const std::int64_t growth = PeakResidentBytes() - start;
    const bool sent = WriteAll(descriptor, &growth, sizeof growth) && WriteAll(descriptor, text.data(), text.size());
    close(descriptor);
    // The process's own clean-up runs (its scratch folders go), not the rest of the test run.
    std::exit(sent ? 0 : 1);
}

}  // namespace Zephal::TestSupport
