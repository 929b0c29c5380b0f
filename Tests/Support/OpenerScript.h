#pragma once
// A document opener of the test's own, started in place of the desktop's while the object lives:
// the thread's program runner hands every start to the desktop's spawning runner with the program
// replaced, so that the real start, its errors and the collection of the process are what a test
// sees.

#include "Desktop/Services/ProgramRunner.h"
#include "Support/TestFiles.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace Zephal::TestSupport {

enum class EOpenerKind
{
    // A script that logs its start, then stays, as an opener that keeps a browser in the
    // foreground does, until Release (or kSlowOpenerLimitSeconds).
    Slow,
    // A script that logs its start and ends at once.
    Quick,
    // No program at the path.
    Missing,
    // A file that may not be executed.
    NotExecutable,
};

constexpr int kSlowOpenerLimitSeconds = 20;

class COpenerScript : public Desktop::IProgramRunner
{
public:
    explicit COpenerScript(EOpenerKind kind);
    COpenerScript(const COpenerScript&) = delete;
    COpenerScript& operator=(const COpenerScript&) = delete;
    // Releases the slow runs, waits for those not yet collected, and gives the thread the spawning
    // runner back.
    ~COpenerScript() override;

    int Start(const std::vector<std::string>& arguments, Desktop::CRunLoop& loop) override;

    // Lets every slow run end.
    void Release();

    // One start as the script logged it: its process, how many arguments it had and the first.
    struct CRun
    {
        pid_t pid = 0;
        int argumentCount = 0;
        std::string target;
    };
    // The starts logged so far, in order.
    std::vector<CRun> GetRuns() const;
    const std::string& GetProgram() const { return m_Program; }

private:
    CScratchFolder m_Folder;
    std::string m_Program;
    std::string m_Log;
    std::string m_Release;
};

// The state letter of a process as /proc shows it ('Z' for a zombie), or 0 when there is none.
char ProcessState(pid_t pid);

}  // namespace Zephal::TestSupport
