#include "Desktop/Controls/OpenDocument.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Services/ProgramRunner.h"
#include "Desktop/Views/Desktop.h"
#include "Support/OpenerScript.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using Zephal::TestSupport::COpenerScript;
using Zephal::TestSupport::EOpenerKind;
using Zephal::TestSupport::ProcessState;

class CCall : public Zephal::Core::ICommand
{
public:
    explicit CCall(std::function<void()> body) : m_Body(std::move(body)) {}
    void Execute() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

// A desktop of the test's own on a manual clock; the thread's alerts start empty.
class OpenDocumentTest : public ::testing::Test
{
protected:
    OpenDocumentTest()
    {
        m_Loop->SetClock(&m_Clock);
        CAlertJournal::ForThisThread().Clear();
    }
    ~OpenDocumentTest() override { CAlertJournal::ForThisThread().Clear(); }

    const std::vector<CAlert>& Alerts() const { return CAlertJournal::ForThisThread().GetAlerts(); }
    // Runs the loop until its children are collected (or 10 s went by).
    bool CollectChildren()
    {
        return m_Loop->RunUntil([&] { return m_Loop->GetChildCount() == 0; }, ERunLoopMode::Default, 10000);
    }

    CManualClock m_Clock;
    std::shared_ptr<CRunLoop> m_Loop = std::make_shared<CRunLoop>();
    CDesktop m_Desktop{m_Loop};
};

class OpenDocumentTargetTest : public OpenDocumentTest
{
protected:
    OpenDocumentTargetTest() { SetProgramRunnerForThisThread(&m_Runner); }
    ~OpenDocumentTargetTest() override { SetProgramRunnerForThisThread(nullptr); }

    CRecordingProgramRunner m_Runner;
};

TEST_F(OpenDocumentTargetTest, TheTargetIsTheOpenersOnlyArgumentWhateverItHolds)
{
    const char* targets[] = {
        "https://example.org/?a=1&b=2",
        "/tmp/a file with blanks.pdf",
        "x\"; rm -rf ~; echo \"",
        "$(touch /tmp/zephal-owned)",
        "`id`",
        "a'b|c>d",
    };
    for (const char* target : targets) {
        m_Runner.m_Calls.clear();
        EXPECT_TRUE(OpenDocument(target)) << target;
        ASSERT_EQ(m_Runner.m_Calls.size(), 1u) << target;
        EXPECT_EQ(m_Runner.m_Calls[0], (std::vector<std::string>{kDocumentOpenerPath, target})) << target;
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(OpenDocumentTargetTest, EnclosingQuotesAreDroppedAndBadTargetsRefusedWithoutAWord)
{
    EXPECT_TRUE(OpenDocument("\"/tmp/my file.txt\""));
    ASSERT_EQ(m_Runner.m_Calls.size(), 1u);
    EXPECT_EQ(m_Runner.m_Calls[0][1], "/tmp/my file.txt");

    m_Runner.m_Calls.clear();
    EXPECT_FALSE(OpenDocument(""));
    EXPECT_FALSE(OpenDocument("\"\""));
    EXPECT_FALSE(OpenDocument(nullptr));
    // The opener would read these as its options.
    EXPECT_FALSE(OpenDocument("-h"));
    EXPECT_FALSE(OpenDocument("--manual"));
    EXPECT_FALSE(OpenDocument("\"-h\""));
    EXPECT_TRUE(m_Runner.m_Calls.empty());
    EXPECT_TRUE(Alerts().empty());
}

// An opener that keeps running (as xdg-open does while a browser runs in the foreground) never
// holds up the window's thread: OpenDocument returns while it runs, the loop's timers fire and its
// posted calls run meanwhile, and once it ends the loop collects it: no zombie is left.
TEST_F(OpenDocumentTest, ASlowOpenerLeavesTheLoopTurningAndIsCollectedOnceItEnds)
{
    COpenerScript opener(EOpenerKind::Slow);
    int ticks = 0;
    int posted = 0;
    CCall tick([&] { ++ticks; });
    m_Loop->AddTimer(m_Clock.NowNs() + 10'000'000u, 10'000'000u, &tick);

    EXPECT_TRUE(OpenDocument("https://maker.example/?plugin"));
    ASSERT_TRUE(m_Loop->RunUntil([&] { return opener.GetRuns().size() == 1; }));
    const pid_t child = opener.GetRuns()[0].pid;
    EXPECT_EQ(opener.GetRuns()[0].target, "https://maker.example/?plugin");

    m_Loop->PerformCall(new CCall([&] { ++posted; }));
    m_Loop->RunForMs(50);
    EXPECT_EQ(posted, 1);
    EXPECT_GE(ticks, 5);
    // Still running, and the loop holds it to collect later.
    EXPECT_NE(ProcessState(child), 0);
    EXPECT_NE(ProcessState(child), 'Z');
    EXPECT_EQ(m_Loop->GetChildCount(), 1u);

    opener.Release();
    EXPECT_TRUE(CollectChildren());
    EXPECT_EQ(ProcessState(child), 0);
    errno = 0;
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(Alerts().empty());
}

// An opener that cannot be started at all is told to the user once, with the target (so that they
// can open it themselves) and the cause.
TEST_F(OpenDocumentTest, AnOpenerThatCannotStartIsToldInOneWarningNamingTheTargetAndTheCause)
{
    const struct
    {
        EOpenerKind kind;
        const char* cause;
    } cases[] = {
        {EOpenerKind::Missing, "No such file or directory"},
        {EOpenerKind::NotExecutable, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        CAlertJournal::ForThisThread().Clear();
        COpenerScript opener(c.kind);
        EXPECT_FALSE(OpenDocument("https://maker.example/?plugin"));
        ASSERT_EQ(Alerts().size(), 1u);
        const CAlert& alert = Alerts()[0];
        EXPECT_EQ(alert.m_Style, EAlertStyle::Warning);
        EXPECT_EQ(alert.m_Title, kOpenerFailedTitle);
        EXPECT_NE(alert.m_Message.find("\nhttps://maker.example/?plugin"), std::string::npos) << alert.m_Message;
        EXPECT_NE(alert.m_Message.find(c.cause), std::string::npos) << alert.m_Message;
        EXPECT_NE(alert.m_Message.find(kDocumentOpenerPath), std::string::npos) << alert.m_Message;
        EXPECT_EQ(m_Loop->GetChildCount(), 0u);
    }
}

// The runner's own error is what the user is told, for any runner.
TEST_F(OpenDocumentTargetTest, TheRunnersErrorIsTold)
{
    m_Runner.m_Error = EACCES;
    EXPECT_FALSE(OpenDocument("/tmp/manual.pdf"));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].m_Message.find("Permission denied"), std::string::npos);
    EXPECT_NE(Alerts()[0].m_Message.find("\n/tmp/manual.pdf"), std::string::npos);
}

TEST_F(OpenDocumentTest, TheSpawningRunnerStartsProgramsWithoutAShellAndHandsThemToTheLoop)
{
    CSpawnProgramRunner runner;
    EXPECT_EQ(runner.Start({"/bin/true"}, *m_Loop), 0);
    EXPECT_EQ(runner.Start({"/bin/false"}, *m_Loop), 0);  // started: its exit status is not waited for
    EXPECT_EQ(m_Loop->GetChildCount(), 2u);
    EXPECT_EQ(runner.Start({"/nonexistent/program"}, *m_Loop), ENOENT);
    EXPECT_EQ(runner.Start({"true"}, *m_Loop), EINVAL);  // only absolute paths: nothing is looked up
    EXPECT_EQ(runner.Start({}, *m_Loop), EINVAL);

    const std::string marker = "/tmp/zephal-spawn-marker-" + std::to_string(getpid());
    std::filesystem::remove(marker);
    EXPECT_EQ(
        runner.Start({"/bin/echo", "$(touch " + marker + ")", "`touch " + marker + "`", ";touch " + marker}, *m_Loop),
        0);
    EXPECT_TRUE(CollectChildren());
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// A host may block or ignore signals on the thread that opens a document; the opener (and the
// browser it starts) must not inherit that.
TEST_F(OpenDocumentTest, TheProgramStartsWithNoSignalBlockedOrIgnored)
{
    const std::string report = "/tmp/zephal-spawn-signals-" + std::to_string(getpid());
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
    struct sigaction ignore
    {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR2, &ignore, &old);
    const int error = CSpawnProgramRunner().Start(
        {"/bin/sh", "-c", "grep -E '^Sig(Blk|Ign)' /proc/self/status > " + report}, *m_Loop);
    sigaction(SIGUSR2, &old, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_EQ(error, 0);
    EXPECT_TRUE(CollectChildren());
    // The masks in hexadecimal, bit n for signal n + 1; the C library's own real-time signals (32 and
    // up) are not the host's to pass on.
    const std::string masks = Zephal::TestSupport::ReadTestFile(report);
    std::filesystem::remove(report);
    const std::size_t blockedAt = masks.find("SigBlk:\t");
    const std::size_t ignoredAt = masks.find("SigIgn:\t");
    ASSERT_NE(blockedAt, std::string::npos) << masks;
    ASSERT_NE(ignoredAt, std::string::npos) << masks;
    constexpr unsigned long long kStandardSignals = 0x7FFFFFFFull;
    EXPECT_EQ(std::stoull(masks.substr(blockedAt + 8, 16), nullptr, 16) & kStandardSignals, 0u) << masks;
    EXPECT_EQ(std::stoull(masks.substr(ignoredAt + 8, 16), nullptr, 16) & kStandardSignals, 0u) << masks;
}

// A child that someone else collected (a host's own SIGCHLD handling) is let go.
TEST_F(OpenDocumentTest, AChildCollectedElsewhereIsLetGo)
{
    ASSERT_EQ(CSpawnProgramRunner().Start({"/bin/true"}, *m_Loop), 0);
    EXPECT_EQ(m_Loop->GetChildCount(), 1u);
    EXPECT_GT(wait(nullptr), 0);
    m_Loop->RunOnce();
    EXPECT_EQ(m_Loop->GetChildCount(), 0u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
