#pragma once

#include "Core/Command.h"
#include "Core/CriticalSection.h"
#include "Core/RefreshTime.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"

#include <atomic>
#include <deque>

namespace Zephal::System {

// A thread invoker whose posted commands are collected and run in one batch at each tick of a
// timer provider; sent commands go straight to a target invoker. Any thread may post.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 private virtual Core::ICommand,
                                 public virtual Core::IRefreshTime
{
public:
    CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* provider, int periodMs);
    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;
    // Discards the queue (a flush in progress finishes first). The owner calls Stop before.
    ~CThreadInvokerSerializer() override;

    // Any thread; hands the command to the target invoker (its lock, allocation and wait).
    bool Send(Core::ICommand* command, bool deleteAfter) override;
    // Queues the command for the next flush; nothing is signalled.
    // Any thread but the audio thread; takes the queue lock and allocates a queue entry.
    bool Post(Core::ICommand* command, bool deleteAfter) override;

    // The provider's thread; registers the tick with the provider (may lock and allocate there).
    void Start();
    // Ends a flush in progress after its current command; the rest waits for a flush after Start.
    // The provider's thread; unregisters the tick (may lock and wait there); no allocation.
    void Stop();

    // The provider's thread; re-registers the tick (may lock and allocate there).
    void SetRefreshTime(int ms) override;
    // Any thread; no lock, no allocation.
    int GetRefreshTime() const override { return m_Period; }

    // Deletes every queued command that the serializer owns, without running any.
    // Any thread; takes the flush lock, then the queue lock; frees.
    void ClearQueue();
    // The name the skin window uses; our own code calls ClearQueue.
    // Any thread, as ClearQueue.
    [[deprecated("use ClearQueue")]] void DiscardPending() { ClearQueue(); }

    // Runs the queued commands in posting order (the provider's tick).
    // The provider's thread; takes the flush lock, and the queue lock per command; frees run commands.
    void Flush();

private:
    struct CHeld
    {
        Core::ICommand* command;
        int owned;
    };

    void Execute() override { Flush(); }
    static void Release(const CHeld& held);

    std::deque<CHeld> m_Queue;
    ITimerProvider* m_Provider;
    IThreadInvoker* m_Target;
    CCriticalSection m_QueueLock;
    CCriticalSection m_FlushLock;
    int m_Period;
    std::atomic<bool> m_Active{false};
};

}  // namespace Zephal::System
