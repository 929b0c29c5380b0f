/*
 * Runs one worker thread that waits on m_Wake with a timeout taken from the timers, drains the
 * command queue and the fired timers in turn, and then rescans the timers. Send and Post queue
 * entries under the queue lock and signal m_Wake; Send then blocks on its own event, which the
 * worker sets after the run. Timers are records keyed by command; ScanTimers moves due records to
 * m_Fired, and RunNextFiredTimer marks the running one in m_Ticking so that StopTimer and Clear
 * can leave its freeing to the worker. On the worker, Start and Stop only flip m_Running;
 * elsewhere they go through the lifecycle lock.
 */
#include "Core/MessageLoop.h"

#include <algorithm>
#include <cxxabi.h>
#include <limits>
#include <vector>

namespace Zephal::System {

using Core::CAutoLock;
using Core::ICommand;
using Core::TCommand;

namespace {

// The loop whose worker is the calling thread.
thread_local const CMessageLoop* t_RunningLoop = nullptr;

}  // namespace

CMessageLoop::CMessageLoop()
    : m_Worker(new TCommand<CMessageLoop>(this, &CMessageLoop::Run), 1, false), m_TimerSerializer(this)
{
}

CMessageLoop::~CMessageLoop()
{
    Stop();
    Clear();
}

bool CMessageLoop::IsWorkerThread() const
{
    return t_RunningLoop == this;
}

void CMessageLoop::ExecuteGuarded(ICommand* command)
{
    // No exception leaves the worker; the loop goes on with the next command.
    try {
        command->Execute();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
}

bool CMessageLoop::Start()
{
    // The worker cannot start or join itself, so here only the loop flag is set again.
    if (IsWorkerThread()) {
        m_Running = true;
        return true;
    }
    std::lock_guard<std::mutex> lifecycle(m_LifecycleLock);
    // With a joinable worker that was stopped from inside a command, JoinWorker below first waits
    // for that old worker to end.
    if (m_Joinable && m_Running)
        return true;
    JoinWorker();
    m_Running = true;
    // If the worker fails to start, m_Running is reset and no join is recorded, yet true is still
    // returned.
    if (m_Worker.Start() != 0) {
        m_Running = false;
        return true;
    }
    m_Joinable = true;
    // Waiting for Run to set m_Started ensures that IsActive and the worker's thread-local marker
    // are set when Start returns.
    m_Started.Wait(-1);
    return true;
}

void CMessageLoop::Stop()
{
    if (IsWorkerThread()) {
        m_Running = false;
        m_Wake.Signal();
        return;
    }
    std::lock_guard<std::mutex> lifecycle(m_LifecycleLock);
    if (!m_Joinable)
        return;
    m_Running = false;
    // The signal wakes the worker from its timed wait so it sees m_Running false before the join.
    m_Wake.Signal();
    JoinWorker();
}

void CMessageLoop::JoinWorker()
{
    if (!m_Joinable)
        return;
    m_Worker.Join(-1);
    m_Joinable = false;
}

bool CMessageLoop::Send(ICommand* command, bool deleteAfter)
{
    if (IsWorkerThread()) {
        command->Execute();
        if (deleteAfter)
            delete command;
        return true;
    }
    // The event lives on this stack frame, which stays alive because the caller waits until the
    // worker sets it.
    CEvent done(false);
    {
        CAutoLock guard(m_QueueLock);
        m_Queue.push_back(CEntry{command, deleteAfter ? 1 : 0, &done});
    }
    m_Wake.Signal();
    done.Wait(-1);
    return true;
}

bool CMessageLoop::Post(ICommand* command, bool deleteAfter)
{
    {
        CAutoLock guard(m_QueueLock);
        m_Queue.push_back(CEntry{command, deleteAfter ? 1 : 0, nullptr});
    }
    m_Wake.Signal();
    return true;
}

// The record is allocated before the lock is taken; when the command already has a timer, that
// record is restarted with the new period and the fresh one is deleted.
void CMessageLoop::StartTimer(int periodMs, ICommand* command)
{
    auto* record = new CTimerRecord;
    record->period = record->watch.MsToTicks(periodMs);
    record->command = command;
    record->watch.Start();
    {
        std::lock_guard<std::mutex> guard(m_TimerLock);
        auto found = m_Timers.find(command);
        if (found == m_Timers.end()) {
            m_Timers.emplace(command, record);
            record = nullptr;
        } else {
            CTimerRecord* existing = found->second;
            existing->period = record->period;
            existing->watch.Start();
            // A pending tick of the old period is taken back, so it does not run early after the
            // restart.
            RemoveFromFired(existing);
        }
    }
    delete record;
    // Wakes the worker so it rescans the timers with the new period instead of sleeping on the old
    // timeout.
    m_Wake.Signal();
}

void CMessageLoop::StopTimer(ICommand*& command, bool deleteCommand)
{
    {
        std::unique_lock<std::mutex> guard(m_TimerLock);
        auto found = m_Timers.find(command);
        if (found != m_Timers.end()) {
            CTimerRecord* record = found->second;
            // The record leaves the fired list first, so RunNextFiredTimer cannot pick it up once
            // it is freed.
            RemoveFromFired(record);
            m_Timers.erase(found);
            DisposeRecord(record, guard);
        }
    }
    // The command is deleted and nulled through the reference even when no timer was found for it.
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
}

void CMessageLoop::RemoveFromFired(CTimerRecord* record)
{
    if (!record->fired)
        return;
    // A set fired flag means the record sits in m_Fired, so find does not return end.
    m_Fired.erase(std::find(m_Fired.begin(), m_Fired.end(), record));
    record->fired = false;
}

void CMessageLoop::DisposeRecord(CTimerRecord* record, std::unique_lock<std::mutex>& timerLock)
{
    if (record != m_Ticking) {
        delete record;
        return;
    }
    // Its tick runs: the worker frees the record once the tick has returned. A tick that stops its
    // own timer goes on at once; elsewhere the caller waits for the tick to end.
    record->removed = true;
    if (!IsWorkerThread())
        m_TickDone.wait(timerLock, [this, record] { return m_Ticking != record; });
}

void CMessageLoop::Clear()
{
    std::deque<CEntry> entries;
    {
        CAutoLock guard(m_QueueLock);
        entries.swap(m_Queue);
    }
    for (const CEntry& entry : entries) {
        if (entry.owned == 1)
            delete entry.command;
    }
    std::unique_lock<std::mutex> guard(m_TimerLock);
    std::vector<CTimerRecord*> records;
    for (auto& [command, record] : m_Timers)
        records.push_back(record);
    m_Timers.clear();
    m_Fired.clear();
    for (CTimerRecord* record : records)
        DisposeRecord(record, guard);
}

void CMessageLoop::Run()
{
    t_RunningLoop = this;
    m_Active = true;
    m_Started.Set();
    while (m_Running) {
        m_Wake.Wait(m_TimeoutMs);
        Drain();
        if (!m_Running)
            break;
        m_TimeoutMs = ScanTimers();
    }
    // Resetting m_Started makes a later Start wait for the new worker's signal.
    m_Started.Reset();
    m_Active = false;
    t_RunningLoop = nullptr;
}

// Each pass runs at most one command and one fired timer; with 3 queued commands and 2 fired
// timers the order is C1 T1 C2 T2 C3, and a pass that runs neither ends the drain.
void CMessageLoop::Drain()
{
    for (;;) {
        if (!m_Running)
            return;
        const bool ranCommand = RunNextCommand();
        if (RunNextFiredTimer())
            continue;
        if (!ranCommand)
            return;
    }
}

bool CMessageLoop::RunNextCommand()
{
    CEntry entry;
    {
        CAutoLock guard(m_QueueLock);
        if (m_Queue.empty())
            return false;
        entry = m_Queue.front();
        m_Queue.pop_front();
    }
    ExecuteGuarded(entry.command);
    // The sender may go on as soon as the event is set: it is not touched afterwards.
    if (entry.done != nullptr)
        entry.done->Set();
    if (entry.owned == 1)
        delete entry.command;
    return true;
}

bool CMessageLoop::RunNextFiredTimer()
{
    CTimerRecord* record = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_TimerLock);
        if (m_Fired.empty())
            return false;
        record = m_Fired.front();
        m_Fired.pop_front();
        record->fired = false;
        // Restarting the watch as the tick begins counts the next period from the start of this
        // tick.
        record->watch.Start();
        // Setting m_Ticking before the lock is released lets StopTimer see that this record is in
        // use.
        m_Ticking = record;
    }
    ExecuteGuarded(record->command);
    {
        std::lock_guard<std::mutex> guard(m_TimerLock);
        m_Ticking = nullptr;
        // A record that was stopped during its own tick is freed here, after the tick has
        // returned.
        if (record->removed)
            delete record;
    }
    m_TickDone.notify_all();
    return true;
}

// Returns the wait in ms for the next Wake: -1 when there are no timers, 0 when a fired record is
// waiting.
int CMessageLoop::ScanTimers()
{
    constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
    std::lock_guard<std::mutex> guard(m_TimerLock);
    const std::uint64_t scanStart = CPreciseCPUWatch::Now();
    std::uint64_t due = kNone;
    for (auto& [command, record] : m_Timers) {
        std::uint64_t remaining = 0;
        const std::uint64_t elapsed = record->watch.GetElapsedTicks();
        if (record->fired) {
            remaining = 0;
        } else if (elapsed >= record->period) {
            // Due: its watch stays at zero while it waits in the fired list.
            const std::uint64_t now = CPreciseCPUWatch::Now();
            record->watch.SetStart(now);
            record->watch.SetStop(now);
            record->watch.SetRunning(false);
            record->fired = true;
            m_Fired.push_back(record);
        } else {
            remaining = record->period - elapsed;
        }
        // Each remaining time is shifted to scanStart by the time the scan took to reach it; for
        // example, remaining 70 ticks reached 5 ticks into the scan gives due 75, and a scan of 10
        // ticks in total leaves a wait of 65.
        due = std::min(due, remaining + (CPreciseCPUWatch::Now() - scanStart));
    }
    if (!m_Fired.empty())
        due = 0;
    if (due == kNone)
        return -1;
    const std::uint64_t spent = CPreciseCPUWatch::Now() - scanStart;
    const std::uint64_t wait = due > spent ? due - spent : 0;
    CPreciseCPUWatch timeBase;
    // The tick count converted to ms is clamped to int's range.
    return static_cast<int>(std::min<std::int64_t>(timeBase.TicksToMs(wait), std::numeric_limits<int>::max()));
}

}  // namespace Zephal::System
