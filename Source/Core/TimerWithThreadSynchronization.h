#pragma once

#include "Core/Command.h"
#include "Core/CriticalSection.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"

#include <atomic>
#include <memory>
#include <unordered_map>

namespace Zephal::System {

// Takes the ticks of an underlying provider on its thread and posts each client's tick to an
// invoker. While a posted tick has not run, up to 16 further ticks in a row are dropped; the 17th
// is posted anyway. StartTimer, StopTimer and the delivery of ticks happen on the invoker's thread.
class CTimerWithThreadSynchronization : public virtual ITimerProvider
{
public:
    static constexpr int kMaxSkippedTicks = 16;

    // The tick registered with the underlying provider for one client.
    class CThreadSyncCommandAdapter : public virtual Core::ICommand
    {
    public:
        CThreadSyncCommandAdapter(Core::ICommand* client, CTimerWithThreadSynchronization* owner);
        // The underlying provider's thread; takes the adapter's lock; posting allocates the tick.
        void Execute() override;
        // The invoker's thread; takes the adapter's lock; no allocation.
        void MarkDelivered();
        // Any thread; takes the adapter's lock; no allocation.
        int GetSkipped();

    private:
        Core::ICommand* m_Client;
        CTimerWithThreadSynchronization* m_Owner;
        bool m_Delivered = true;
        CCriticalSection m_Lock;
        int m_Skipped = 0;
    };

    CTimerWithThreadSynchronization(ITimerProvider* underlying, IThreadInvoker* invoker);
    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;
    // Deletes every adapter without calling the underlying provider: its owner ends the underlying
    // ticks first. Ticks already posted to the invoker do nothing when they arrive.
    ~CTimerWithThreadSynchronization() override;

    // The invoker's thread; allocates the client's adapter; the underlying provider may lock.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // The invoker's thread; frees the adapter; the underlying provider may lock and wait.
    void StopTimer(Core::ICommand*& command, bool deleteCommand) override;

    // Runs a posted tick on the invoker's thread: nothing when the client was stopped meanwhile.
    // The invoker's thread; takes the adapter's lock; no allocation.
    void OnSyncTick(Core::ICommand* client);

private:
    // The underlying provider's thread; allocates the posted tick and locks the invoker's queue.
    void PostTick(Core::ICommand* client);

    ITimerProvider* m_Provider;
    IThreadInvoker* m_Invoker;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> m_Adapters;
    // Cleared at destruction; posted ticks check it before they touch this object.
    std::shared_ptr<std::atomic<bool>> m_Alive;
};

}  // namespace Zephal::System
