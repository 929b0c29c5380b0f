#include "Desktop/Services/OpenDocument.h"

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Zephal::Desktop {

namespace {

IProgramRunner*& ThreadRunner()
{
    thread_local IProgramRunner* runner = nullptr;
    return runner;
}

// Callers that quoted a path with blanks for a shell keep working: one pair of enclosing quotes goes.
std::string Unquoted(const char* target)
{
    const size_t length = std::strlen(target);
    if (length >= 2 && target[0] == '"' && target[length - 1] == '"')
        return std::string(target + 1, length - 2);
    return target;
}

}  // namespace

bool CSpawnProgramRunner::Run(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty() || arguments[0][0] != '/')
        return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CRecordingProgramRunner::Run(const std::vector<std::string>& arguments)
{
    m_Calls.push_back(arguments);
    return m_Result;
}

void SetProgramRunnerForThisThread(IProgramRunner* runner)
{
    ThreadRunner() = runner;
}

bool OpenDocument(const char* target)
{
    if (target == nullptr)
        return false;
    const std::string document = Unquoted(target);
    // A leading '-' would be read as one of the opener's options.
    if (document.empty() || document[0] == '-')
        return false;
    CSpawnProgramRunner spawner;
    IProgramRunner* runner = ThreadRunner() != nullptr ? ThreadRunner() : &spawner;
    return runner->Run({kDocumentOpenerPath, document});
}

}  // namespace Zephal::Desktop
