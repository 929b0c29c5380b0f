/*
 * Replaces timers and cross-thread calls with parts that do nothing on their own. Timers sit in a
 * list and run only on TickAll, and posted commands wait in a queue until RunPosted. Public
 * counters record how often each entry point was called, so tests can check registrations and
 * deliveries.
 */
#include "Support/FakeThreading.h"

#include <algorithm>

namespace Zephal::TestSupport {

using Zephal::Core::ICommand;

void CManualTimerProvider::StartTimer(int periodMs, ICommand* command)
{
    ++starts;
    // Starting a command already registered only changes its period, so each command has at most
    // one entry.
    for (CTimer& timer : timers) {
        if (timer.command == command) {
            timer.period = periodMs;
            return;
        }
    }
    timers.push_back(CTimer{periodMs, command});
}

void CManualTimerProvider::StopTimer(ICommand*& command, bool deleteCommand)
{
    ++stops;
    // Copied first, because deleting nulls the caller's pointer that the reference aliases. Every
    // entry of that command goes, and the stop is counted even when none existed.
    ICommand* key = command;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [key](const CTimer& t) { return t.command == key; }),
                 timers.end());
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
}

void CManualTimerProvider::TickAll()
{
    // A snapshot, since a command may start or stop timers while it runs and so reshape the
    // vector. Timers started during the tick wait for the next one.
    std::vector<ICommand*> commands;
    for (const CTimer& timer : timers)
        commands.push_back(timer.command);
    for (ICommand* command : commands) {
        if (Has(command))
            command->Execute();
    }
}

bool CManualTimerProvider::Has(const ICommand* command) const
{
    return std::any_of(timers.begin(), timers.end(), [command](const CTimer& t) { return t.command == command; });
}

int CManualTimerProvider::PeriodOf(const ICommand* command) const
{
    for (const CTimer& timer : timers) {
        if (timer.command == command)
            return timer.period;
    }
    return -1;
}

CQueueInvoker::~CQueueInvoker()
{
    // Owned commands still queued are deleted without running.
    DropPosted();
}

bool CQueueInvoker::Send(ICommand* command, bool deleteAfter)
{
    ++sends;
    command->Execute();
    if (deleteAfter)
        delete command;
    return true;
}

bool CQueueInvoker::Post(ICommand* command, bool deleteAfter)
{
    ++posts;
    posted.emplace_back(command, deleteAfter);
    return true;
}

int CQueueInvoker::RunPosted()
{
    std::deque<std::pair<ICommand*, bool>> batch;
    // Swapped out, so commands posted while this batch runs stay queued for the next call.
    batch.swap(posted);
    for (auto& [command, owned] : batch) {
        command->Execute();
        if (owned)
            delete command;
    }
    return static_cast<int>(batch.size());
}

void CQueueInvoker::DropPosted()
{
    for (auto& [command, owned] : posted) {
        if (owned)
            delete command;
    }
    posted.clear();
}

void CCountingCommand::Execute()
{
    ++runs;
    if (action != nullptr)
        action->Execute();
}

}  // namespace Zephal::TestSupport
