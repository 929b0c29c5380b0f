#pragma once

#include <string>
#include <vector>

namespace Zephal::Desktop {

class CRunLoop;

// Starts a program given as an argument vector (program first) and leaves it running: nothing
// waits for it to end.
class IProgramRunner
{
public:
    // 0 once the program runs, else the error number that says why it could not be started. Its
    // process goes to the loop, which collects it once it has ended. Called on the loop's thread;
    // allocates; never waits for the program.
    virtual int Start(const std::vector<std::string>& arguments, CRunLoop& loop) = 0;
    virtual ~IProgramRunner() = default;
};

// The runner that starts programs: posix_spawn of the executable named by an absolute path (EINVAL
// for any other), never through a shell, with no signal blocked or ignored in the program whatever
// the caller's thread holds. A program that is missing or cannot be executed is reported as the
// error of its start.
class CSpawnProgramRunner : public IProgramRunner
{
public:
    int Start(const std::vector<std::string>& arguments, CRunLoop& loop) override;
};

// A runner for tests: keeps every argument vector it is given, runs nothing, answers m_Error.
class CRecordingProgramRunner : public IProgramRunner
{
public:
    int Start(const std::vector<std::string>& arguments, CRunLoop& loop) override;

    std::vector<std::vector<std::string>> m_Calls;
    int m_Error = 0;
};

// Makes runner the one the calling thread starts programs with (null restores the spawning
// runner). The runner is not owned and must outlive its use.
void SetProgramRunnerForThisThread(IProgramRunner* runner);
// The runner set for the calling thread, else the spawning one.
IProgramRunner& GetProgramRunnerForThisThread();

}  // namespace Zephal::Desktop
