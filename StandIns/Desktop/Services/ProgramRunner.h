#pragma once

#include <string>
#include <vector>

namespace Zephal::Desktop {

// Runs a program given as an argument vector (program first) and answers whether it exited with
// status 0. The desktop's own runner starts the program directly, never through a shell.
class IProgramRunner
{
public:
    // Called on the caller's thread; blocks until the program ends; allocates.
    virtual bool Run(const std::vector<std::string>& arguments) = 0;
    virtual ~IProgramRunner() = default;
};

// The runner that starts programs (posix_spawn, the executable named by an absolute path).
class CSpawnProgramRunner : public IProgramRunner
{
public:
    bool Run(const std::vector<std::string>& arguments) override;
};

// A runner for tests: keeps every argument vector it is given, runs nothing, answers m_Result.
class CRecordingProgramRunner : public IProgramRunner
{
public:
    bool Run(const std::vector<std::string>& arguments) override;

    std::vector<std::vector<std::string>> m_Calls;
    bool m_Result = true;
};

// Makes runner the one OpenDocument uses on the calling thread (null restores the spawning
// runner). The runner is not owned and must outlive its use.
void SetProgramRunnerForThisThread(IProgramRunner* runner);

// The desktop's document opener.
constexpr const char* kDocumentOpenerPath = "/usr/bin/xdg-open";

// Asks the desktop to open a file or a web address with the application registered for it: runs
// xdg-open with the target as its single argument, without a shell, and answers true when it exited
// with status 0. A target enclosed in double quotes loses them; an empty target, or one starting
// with '-' (which the opener would take for an option), is refused (false).
// Called on the caller's thread; blocks until the opener returns.
bool OpenDocument(const char* target);

}  // namespace Zephal::Desktop
