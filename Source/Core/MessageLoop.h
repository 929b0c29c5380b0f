#pragma once

#include "Core/CriticalSection.h"
#include "Core/Event.h"
#include "Core/PreciseCPUWatch.h"
#include "Core/Thread.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"
#include "Core/TimerSerializer.h"
#include "Core/WaitableEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace Zephal::System {

// A worker thread that runs commands sent or posted from any thread and periodic timers, one at a
// time: queued commands in queue order, alternating with due timers so that neither starves.
//
// Locks: the queue lock guards the command queue; the timer lock guards the timer table, the fired
// list, every record and the record whose tick runs. Commands and ticks run with no lock held, so a
// tick may start and stop timers, its own included. Stopping a timer whose tick runs on the worker
// waits, off the worker, until the tick has returned; the worker frees such a record afterwards.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider
{
public:
    CMessageLoop();
    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;
    // Stops and joins the worker (unless called on it), then deletes queued commands that it owns
    // without running them and destroys the timer records. No Send may still be waiting.
    ~CMessageLoop() override;

    // Starts the worker and returns once its loop runs. Called on the worker after a Stop from
    // inside a command, it withdraws that Stop; called elsewhere after such a Stop, it first waits
    // for the old worker to end. Always true.
    // Any thread; takes the lifecycle lock and may wait; the first call creates the worker.
    bool Start();
    // The worker leaves its loop after the current command; pending commands and timers are kept
    // for a later Start. Off the worker, returns once the worker has ended.
    // Any thread; takes the lifecycle lock and, off the worker, waits for it; no allocation.
    void Stop();

    // Runs the command on the worker: at once when called there, else queued, and returns only
    // after it has run (a loop that does not run holds the caller until a later Start).
    // Any thread; takes the queue lock, allocates a queue entry and waits for the run.
    bool Send(Core::ICommand* command, bool deleteAfter) override;
    // Any thread; takes the queue lock and allocates a queue entry; does not wait.
    bool Post(Core::ICommand* command, bool deleteAfter) override;

    // The first tick comes one period after the call; later ticks one period after the previous
    // tick began. A late timer fires once: missed ticks are not made up.
    // Any thread; takes the timer lock and allocates the timer's record.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // Removes the command's timer; a tick of it running on the worker finishes first.
    // Any thread; takes the timer lock, frees the record and, off the worker, may wait for a tick.
    void StopTimer(Core::ICommand*& command, bool deleteCommand) override;

    // A timer provider on this loop's thread for many clients sharing one timer.
    // Any thread; the serializer itself is used on the worker only.
    CTimerSerializer& GetTimerSerializer() { return m_TimerSerializer; }

    // Deletes every queued command that the loop owns without running it, and every timer record.
    // Any thread; takes both locks and frees.
    void Clear();

    // Any thread; no lock, no allocation.
    bool IsActive() const { return m_Active.load(); }
    // True on the worker thread, while it runs this loop.
    // Any thread; no lock, no allocation.
    bool IsWorkerThread() const;

private:
    struct CEntry
    {
        Core::ICommand* command;
        int owned;
        CEvent* done;
    };

    struct CTimerRecord
    {
        CPreciseCPUWatch watch;
        std::uint64_t period = 0;
        Core::ICommand* command = nullptr;
        bool fired = false;
        bool removed = false;
    };

    void Run();
    void Drain();
    bool RunNextCommand();
    bool RunNextFiredTimer();
    int ScanTimers();
    void RemoveFromFired(CTimerRecord* record);
    // Frees a record already taken out of the table; called with the timer lock held.
    void DisposeRecord(CTimerRecord* record, std::unique_lock<std::mutex>& timerLock);
    void JoinWorker();
    static void ExecuteGuarded(Core::ICommand* command);

    CCriticalSection m_QueueLock;
    std::deque<CEntry> m_Queue;
    std::unordered_map<Core::ICommand*, CTimerRecord*> m_Timers;
    std::deque<CTimerRecord*> m_Fired;
    std::mutex m_TimerLock;
    std::condition_variable m_TickDone;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_Active{false};
    CWaitableEvent m_Wake;
    CEvent m_Started;
    CCommandThread m_Worker;
    int m_TimeoutMs = -1;
    CTimerSerializer m_TimerSerializer;

    // Serialises Start, Stop and destruction made off the worker.
    std::mutex m_LifecycleLock;
    bool m_Joinable = false;
    // The record whose tick the worker runs (timer lock).
    CTimerRecord* m_Ticking = nullptr;
};

}  // namespace Zephal::System
