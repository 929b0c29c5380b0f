#include "Desktop/Services/ProgramRunner.h"

#include "Desktop/Loop/RunLoop.h"

#include <cerrno>
#include <csignal>

#include <spawn.h>

extern char** environ;

namespace Zephal::Desktop {

namespace {

IProgramRunner*& ThreadRunner()
{
    thread_local IProgramRunner* runner = nullptr;
    return runner;
}

// The attributes that give the program the default handling of every signal and block none: a
// host may ignore or block signals on the thread that starts it, and the program must not inherit
// that.
class CSpawnAttributes
{
public:
    CSpawnAttributes()
    {
        posix_spawnattr_init(&m_Attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_Attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&m_Attributes, &signals);
        posix_spawnattr_setflags(&m_Attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    CSpawnAttributes(const CSpawnAttributes&) = delete;
    CSpawnAttributes& operator=(const CSpawnAttributes&) = delete;
    ~CSpawnAttributes() { posix_spawnattr_destroy(&m_Attributes); }

    const posix_spawnattr_t* Get() const { return &m_Attributes; }

private:
    posix_spawnattr_t m_Attributes;
};

}  // namespace

int CSpawnProgramRunner::Start(const std::vector<std::string>& arguments, CRunLoop& loop)
{
    if (arguments.empty() || arguments[0].empty() || arguments[0][0] != '/')
        return EINVAL;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const CSpawnAttributes attributes;
    pid_t child = 0;
    // The C library reports a program that cannot be executed (missing, not executable) here.
    const int error = posix_spawn(&child, argv[0], nullptr, attributes.Get(), argv.data(), environ);
    if (error != 0)
        return error;
    loop.AdoptChild(child);
    return 0;
}

int CRecordingProgramRunner::Start(const std::vector<std::string>& arguments, CRunLoop&)
{
    m_Calls.push_back(arguments);
    return m_Error;
}

void SetProgramRunnerForThisThread(IProgramRunner* runner)
{
    ThreadRunner() = runner;
}

IProgramRunner& GetProgramRunnerForThisThread()
{
    // Stateless: one serves every thread.
    static CSpawnProgramRunner spawner;
    return ThreadRunner() != nullptr ? *ThreadRunner() : spawner;
}

}  // namespace Zephal::Desktop
