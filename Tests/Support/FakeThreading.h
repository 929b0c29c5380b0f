#pragma once

#include "Core/Command.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"

#include <deque>
#include <utility>
#include <vector>

namespace Zephal::TestSupport {

// A timer provider that records its timers and ticks them only when the test says so.
class CManualTimerProvider : public Zephal::System::ITimerProvider
{
public:
    struct CTimer
    {
        int period;
        Zephal::Core::ICommand* command;
    };

    void StartTimer(int periodMs, Zephal::Core::ICommand* command) override;
    void StopTimer(Zephal::Core::ICommand*& command, bool deleteCommand) override;

    // Ticks every registered timer once (a timer stopped by an earlier one is skipped).
    void TickAll();
    bool Has(const Zephal::Core::ICommand* command) const;
    int PeriodOf(const Zephal::Core::ICommand* command) const;

    std::vector<CTimer> timers;
    int starts = 0;
    int stops = 0;
};

// An invoker whose posted commands wait until the test runs them; Send runs at once.
class CQueueInvoker : public Zephal::System::IThreadInvoker
{
public:
    ~CQueueInvoker() override;

    bool Send(Zephal::Core::ICommand* command, bool deleteAfter) override;
    bool Post(Zephal::Core::ICommand* command, bool deleteAfter) override;

    // Runs the posted commands queued so far (in order); returns how many ran.
    int RunPosted();
    // Deletes the owned posted commands without running them.
    void DropPosted();

    std::deque<std::pair<Zephal::Core::ICommand*, bool>> posted;
    int sends = 0;
    int posts = 0;
};

// A command that counts its runs and may run an extra action.
class CCountingCommand : public Zephal::Core::ICommand
{
public:
    void Execute() override;
    int runs = 0;
    Zephal::Core::ICommand* action = nullptr;
};

}  // namespace Zephal::TestSupport
