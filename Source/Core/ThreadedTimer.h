#pragma once

#include "Core/Enable.h"
#include "Core/MTEventProvider.h"
#include "Core/MessageLoop.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"
#include "Core/TimerWithThreadSynchronization.h"

namespace Zephal::System {

// A timer provider whose ticks are counted on a private message-loop thread and delivered on the
// thread of a given invoker. Enabled exactly while its loop's worker runs; timers stay registered
// while disabled.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable
{
public:
    CThreadedTimer(IThreadInvoker* invoker, bool enabled);
    CThreadedTimer(const CThreadedTimer&) = delete;
    CThreadedTimer& operator=(const CThreadedTimer&) = delete;
    ~CThreadedTimer() override;

    // The invoker's thread; allocates the client's adapter and locks the private loop's timers.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // The invoker's thread; locks the private loop's timers, may wait for a running tick; frees.
    void StopTimer(Core::ICommand*& command, bool deleteCommand) override;

    // Off stops and joins the private worker; on starts a new one.
    // The invoker's thread; locks, waits for the worker to end and may create a thread.
    void SetEnabled(bool on) override;
    // Any thread; no lock, no allocation.
    bool IsEnabled() const override { return m_Enabled; }
    // Any thread; the provider locks itself.
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnableChanged; }

private:
    CMessageLoop m_Loop;
    CTimerWithThreadSynchronization m_Synchronized;
    bool m_Enabled;
    CMTEventProvider m_EnableChanged;
};

}  // namespace Zephal::System
