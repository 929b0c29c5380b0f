#include "Support/OpenerScript.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Zephal::TestSupport {

namespace {

// The script's log: one line per start, "<pid> <argument count> <first argument>".
std::string ScriptText(EOpenerKind kind, const std::string& log, const std::string& release)
{
    std::string text = "#!/bin/sh\nprintf '%s %s %s\\n' \"$$\" \"$#\" \"$1\" >> '" + log + "'\n";
    if (kind == EOpenerKind::Slow)
        text += "i=0\nwhile [ ! -e '" + release + "' ] && [ $i -lt " + std::to_string(kSlowOpenerLimitSeconds * 20) +
                " ]; do sleep 0.05; i=$((i+1)); done\n";
    return text;
}

}  // namespace

COpenerScript::COpenerScript(EOpenerKind kind)
    : m_Program(m_Folder.Path("opener")), m_Log(m_Folder.Path("log")), m_Release(m_Folder.Path("release"))
{
    if (kind != EOpenerKind::Missing)
        std::ofstream(m_Program) << ScriptText(kind, m_Log, m_Release);
    if (kind == EOpenerKind::Slow || kind == EOpenerKind::Quick)
        std::filesystem::permissions(m_Program, std::filesystem::perms::owner_all);
    Desktop::SetProgramRunnerForThisThread(this);
}

COpenerScript::~COpenerScript()
{
    Release();
    // The runs end before their folder goes (a test that ended early leaves none behind); those the
    // loop collected already are not this process's children any more.
    for (const CRun& run : GetRuns())
        waitpid(run.pid, nullptr, 0);
    Desktop::SetProgramRunnerForThisThread(nullptr);
}

int COpenerScript::Start(const std::vector<std::string>& arguments, Desktop::CRunLoop& loop)
{
    std::vector<std::string> replaced = arguments;
    if (!replaced.empty())
        replaced[0] = m_Program;
    return Desktop::CSpawnProgramRunner().Start(replaced, loop);
}

void COpenerScript::Release()
{
    std::ofstream(m_Release) << "go\n";
}

std::vector<COpenerScript::CRun> COpenerScript::GetRuns() const
{
    std::vector<CRun> runs;
    std::istringstream lines(ReadTestFile(m_Log));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        CRun run;
        fields >> run.pid >> run.argumentCount;
        fields.get();
        std::getline(fields, run.target);
        runs.push_back(run);
    }
    return runs;
}

char ProcessState(pid_t pid)
{
    // "<pid> (<name>) <state> ...": the name may hold blanks and parentheses, so the state follows
    // the last ')'.
    const std::string stat = ReadTestFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

}  // namespace Zephal::TestSupport
