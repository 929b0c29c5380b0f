/*
 * Parameterised scenarios drive the window-side timer provider and the thread invoker on one run
 * loop whose manual clock starts at 1000 ms. Each scenario gets a fresh rig, acts on it, and
 * compares the journal with the expected one. The journal records runs as "name@ms" and deletions
 * as "~name", so it checks run order and ownership together. A separate test covers a loop that
 * goes away with invocations still queued.
 */
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Platform/OSXThreadInvoker.h"
#include "Platform/OSXTimerProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::ERunLoopMode;

// Clock units per millisecond. Now() divided by this gives the whole milliseconds journalled, so a
// 10 ms tick after the start reads "tick@1010".
constexpr std::uint64_t kMs = 1000000;

// A loop of the test thread on a manual clock, with the window-side timer provider and invoker,
// and a journal of what commands did ("tick@1010", "~name" on deletion).
class CTimerInvokerRig
{
public:
    // The loop reads time only from the manual clock, so time moves only as the loop runs for a
    // given span.
    CTimerInvokerRig() { loop->SetClock(&clock); }

    // A command that writes name@time each time it runs, then its extra body, and ~name when
    // deleted.
    class CJournalCommand : public Core::ICommand
    {
    public:
        CJournalCommand(CTimerInvokerRig& rig, std::string name, std::function<void()> body = nullptr)
            : m_Rig(rig), m_Name(std::move(name)), m_Body(std::move(body))
        {
        }
        // Deletion is journalled as well. Commands refer back to the rig, so each one must be
        // deleted while the rig lives.
        ~CJournalCommand() override { m_Rig.journal.push_back("~" + m_Name); }
        void Execute() override
        {
            m_Rig.journal.push_back(m_Name + "@" + std::to_string(m_Rig.loop->Now() / kMs));
            if (m_Body)
                m_Body();
        }

    private:
        CTimerInvokerRig& m_Rig;
        std::string m_Name;
        std::function<void()> m_Body;
    };

    // Returns a new command owned by whoever ends up deleting it: a provider or invoker given
    // delete rights, or the scenario itself.
    Core::ICommand* Command(std::string name, std::function<void()> body = nullptr)
    {
        return new CJournalCommand(*this, std::move(name), std::move(body));
    }
    void RunMs(std::uint64_t ms, ERunLoopMode mode = ERunLoopMode::Default) { loop->RunForMs(ms, mode); }

    Desktop::CManualClock clock{1000 * kMs};
    std::shared_ptr<Desktop::CRunLoop> loop = std::make_shared<Desktop::CRunLoop>();
    COSXTimerProvider timers{loop};
    COSXThreadInvoker invoker{loop};
    std::vector<std::string> journal;
};

// One scenario of timers or invocations and the journal it must leave.
struct CScenario
{
    const char* name;
    std::function<void(CTimerInvokerRig&)> run;
    std::vector<std::string> journal;
};

class OSXTimerInvokerTest : public ::testing::TestWithParam<CScenario>
{
};

TEST_P(OSXTimerInvokerTest, LeavesTheExpectedJournal)
{
    CTimerInvokerRig rig;
    GetParam().run(rig);
    EXPECT_EQ(rig.journal, GetParam().journal);
}

const CScenario kScenarios[] = {
    {"FirstTickOnePeriodAfterTheStart",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* tick = rig.Command("tick");
         rig.timers.StartTimer(10, tick);
         // Running 25 ms reaches 1025, so there are two ticks, at 1010 and 1020. StopTimer with
         // true then deletes the command.
         rig.RunMs(25);
         rig.timers.StopTimer(tick, true);
     },
     {"tick@1010", "tick@1020", "~tick"}},
    {"ARestartReTimesTheNextTick",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* tick = rig.Command("tick");
         rig.timers.StartTimer(10, tick);
         rig.RunMs(5);
         // Restarting at 1005 with a 30 ms period moves the next tick to 1035. Running to 1045
         // gives that single tick.
         rig.timers.StartTimer(30, tick);
         rig.RunMs(40);
         rig.timers.StopTimer(tick, true);
     },
     {"tick@1035", "~tick"}},
    {"StopWithDeleteAndNoTimerDeletesAndNulls",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* idle = rig.Command("idle");
         // StopTimer takes the pointer by reference. Even with no timer running, false leaves it
         // alone and true deletes the command and nulls the pointer.
         rig.timers.StopTimer(idle, false);
         rig.journal.push_back(idle != nullptr ? "kept" : "nulled");
         rig.timers.StopTimer(idle, true);
         rig.journal.push_back(idle != nullptr ? "kept" : "nulled");
     },
     {"kept", "~idle", "nulled"}},
    {"APeriodOfZeroOrLessFiresOnce",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* once = rig.Command("once");
         Core::ICommand* negative = rig.Command("negative");
         // Periods of 0 and -5 each fire once at the start time and stay registered afterwards.
         rig.timers.StartTimer(0, once);
         rig.timers.StartTimer(-5, negative);
         rig.RunMs(100);
         // The entries stay until stopped.
         rig.journal.push_back(rig.timers.HasTimer(once) && rig.timers.HasTimer(negative) ? "kept" : "gone");
         rig.timers.StopTimer(once, true);
         rig.timers.StopTimer(negative, true);
     },
     {"once@1000", "negative@1000", "kept", "~once", "~negative"}},
    {"ACommandStopsItsOwnTimer",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* self = nullptr;
         self = rig.Command("self", [&rig, &self] {
             // The command is passed through a copy so that StopTimer works on that local rather
             // than self. With false the command survives, and the scenario deletes it.
             Core::ICommand* own = self;
             rig.timers.StopTimer(own, false);
         });
         rig.timers.StartTimer(10, self);
         rig.RunMs(50);
         delete self;
     },
     {"self@1010", "~self"}},
    {"NoTickInModalOrTrackingMode",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* tick = rig.Command("tick");
         rig.timers.StartTimer(10, tick);
         // 60 ms pass in modal and tracking modes with no tick. The default pass then fires one
         // late tick at 1060, not several.
         rig.RunMs(30, ERunLoopMode::Modal);
         rig.RunMs(30, ERunLoopMode::Tracking);
         // The late tick fires once back in the default mode.
         rig.RunMs(5);
         rig.timers.StopTimer(tick, true);
     },
     {"tick@1060", "~tick"}},
    {"DestroyingTheProviderStopsItsTimersAndDeletesNothing",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* tick = rig.Command("tick");
         {
             COSXTimerProvider local(rig.loop);
             // Destroying the provider stops its timer after one tick but does not delete the
             // command, so the scenario deletes it.
             local.StartTimer(10, tick);
             rig.RunMs(10);
         }
         rig.RunMs(50);
         rig.journal.push_back(rig.loop->GetTimerCount() == 0 ? "none" : "left");
         delete tick;
     },
     {"tick@1010", "none", "~tick"}},
    {"WithoutALoopNothingStartsAndTheCommandStays",
     [](CTimerInvokerRig& rig) {
         // With no loop, StartTimer does nothing, a null command is accepted silently, and
         // StopTimer with true still deletes.
         COSXTimerProvider inert(nullptr);
         Core::ICommand* tick = rig.Command("tick");
         inert.StartTimer(10, tick);
         inert.StartTimer(10, nullptr);
         rig.RunMs(50);
         inert.StopTimer(tick, true);
     },
     {"~tick"}},
    {"SendOnTheOwnThreadRunsBeforeItReturns",
     [](CTimerInvokerRig& rig) {
         // A Send on the loop's own thread runs and deletes the owned command before returning
         // true.
         const bool sent = rig.invoker.Send(rig.Command("sent"), true);
         rig.journal.push_back(sent ? "returned true" : "returned false");
     },
     {"sent@1000", "~sent", "returned true"}},
    {"PostRunsOnALaterPass",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* kept = rig.Command("kept");
         // The two posts run in order on the next pass. Only the owned one is deleted, and the
         // null post adds nothing.
         rig.invoker.Post(rig.Command("owned"), true);
         rig.invoker.Post(kept, false);
         rig.invoker.Post(nullptr, true);
         rig.journal.push_back("posted");
         rig.loop->RunOnce();
         rig.journal.push_back(rig.invoker.GetPendingCount() == 0 ? "none pending" : "pending");
         delete kept;
     },
     {"posted", "owned@1000", "~owned", "kept@1000", "none pending", "~kept"}},
    {"CancelPendingDeletesOwnedCommandsOnly",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* kept = rig.Command("kept");
         rig.invoker.Post(rig.Command("owned"), true);
         rig.invoker.Post(kept, false);
         // Cancelling deletes owned commands at once and leaves kept for the scenario. The
         // following pass runs nothing.
         rig.invoker.CancelPending();
         rig.journal.push_back("cancelled");
         // The late performs find nothing to run.
         rig.loop->RunOnce();
         rig.journal.push_back("performed");
         delete kept;
     },
     {"~owned", "cancelled", "performed", "~kept"}},
    {"AfterSetThreadNullPostFailsAndTheOwnedCommandIsGone",
     [](CTimerInvokerRig& rig) {
         rig.invoker.SetThread(nullptr);
         // While detached, Post refuses and deletes the owned command at once. After re-attaching,
         // posts work again.
         const bool posted = rig.invoker.Post(rig.Command("late"), true);
         rig.journal.push_back(posted ? "posted" : "refused");
         rig.invoker.SetThread(rig.loop);
         rig.invoker.Post(rig.Command("again"), true);
         rig.loop->RunOnce();
     },
     {"~late", "refused", "again@1000", "~again"}},
    {"ACommandMayCancelAndPostFromItsOwnRun",
     [](CTimerInvokerRig& rig) {
         rig.invoker.Post(rig.Command("first",
                                      [&rig] {
                                          // Cancelling from inside first's run deletes second
                                          // before first itself is deleted. third, posted
                                          // afterwards, runs on the next pass.
                                          rig.invoker.CancelPending();
                                          rig.invoker.Post(rig.Command("third"), true);
                                      }),
                          true);
         rig.invoker.Post(rig.Command("second"), true);
         rig.loop->RunOnce();
         rig.loop->RunOnce();
     },
     {"first@1000", "~second", "~first", "third@1000", "~third"}},
    {"DestroyingTheInvokerDropsWhatWaits",
     [](CTimerInvokerRig& rig) {
         {
             COSXThreadInvoker local(rig.loop);
             // Destroying the invoker deletes what it still holds, so the later pass finds
             // nothing.
             local.Post(rig.Command("dropped"), true);
         }
         rig.loop->RunOnce();
         rig.journal.push_back("performed");
     },
     {"~dropped", "performed"}},
    {"PostsRunInEveryModeTimersOnlyInTheDefaultOne",
     [](CTimerInvokerRig& rig) {
         Core::ICommand* tick = rig.Command("tick");
         rig.timers.StartTimer(10, tick);
         rig.invoker.Post(rig.Command("modal"), true);
         // In modal mode the post runs at 1000, but the 10 ms timer does not fire at 1010 or 1020.
         rig.RunMs(20, ERunLoopMode::Modal);
         rig.timers.StopTimer(tick, true);
     },
     {"modal@1000", "~modal", "~tick"}},
};

// Each instance is named after its scenario.
INSTANTIATE_TEST_SUITE_P(Scenarios, OSXTimerInvokerTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop that goes away with invocations still queued drops them like a cancellation.
TEST(OSXThreadInvokerLoopGone, InvocationsOfALoopThatWentAreDropped)
{
    std::vector<std::string> journal;
    class CMark : public Core::ICommand
    {
    public:
        explicit CMark(std::vector<std::string>& journal) : m_Journal(journal) {}
        ~CMark() override { m_Journal.push_back("deleted"); }
        void Execute() override { m_Journal.push_back("ran"); }

    private:
        std::vector<std::string>& m_Journal;
    };
    auto loop = std::make_shared<Desktop::CRunLoop>();
    COSXThreadInvoker invoker(loop);
    invoker.Post(new CMark(journal), true);
    // Once the invoker is detached and the loop is released, the queued command is deleted without
    // running and nothing stays pending.
    invoker.SetThread(nullptr);
    loop.reset();
    EXPECT_EQ(journal, std::vector<std::string>{"deleted"});
    EXPECT_EQ(invoker.GetPendingCount(), 0u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
