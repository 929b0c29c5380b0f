/*
 * Carries ticks from an underlying provider's thread to an invoker's thread. Each client command
 * gets one adapter, which is registered with the underlying provider. The adapter's Execute posts
 * a CPostedTick to the invoker, and OnSyncTick then runs the client there. A delivered flag in
 * each adapter throttles posting while the last tick is still queued. A shared alive flag turns
 * ticks still queued after destruction into no-ops.
 */
#include "Core/TimerWithThreadSynchronization.h"

namespace Zephal::System {

using Core::CAutoLock;
using Core::ICommand;

namespace {

// The posted tick: calls OnSyncTick with the client, unless the synchroniser is gone.
class CPostedTick : public ICommand
{
public:
    using Tick = Core::TArgCommandWrapper<Core::TArgCommand<CTimerWithThreadSynchronization, ICommand*>>;

    CPostedTick(CTimerWithThreadSynchronization* owner, ICommand* client, std::shared_ptr<std::atomic<bool>> alive)
        : m_Tick(owner, &CTimerWithThreadSynchronization::OnSyncTick, client), m_Alive(std::move(alive))
    {
    }
    void Execute() override
    {
        // The shared_ptr keeps the flag readable after the synchroniser is gone; only while it is
        // true does m_Tick reach the owner.
        if (m_Alive->load())
            m_Tick.Execute();
    }

private:
    Tick m_Tick;
    std::shared_ptr<std::atomic<bool>> m_Alive;
};

}  // namespace

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    ICommand* client, CTimerWithThreadSynchronization* owner)
    : m_Client(client), m_Owner(owner)
{
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
    {
        CAutoLock guard(m_Lock);
        // m_Delivered starts true, so the first tick is posted; while that tick is pending, 16
        // ticks are dropped and the 17th is posted anyway.
        if (!m_Delivered && m_Skipped < kMaxSkippedTicks) {
            ++m_Skipped;
            return;
        }
        m_Delivered = false;
        m_Skipped = 0;
    }
    m_Owner->PostTick(m_Client);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::MarkDelivered()
{
    CAutoLock guard(m_Lock);
    m_Delivered = true;
}

int CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::GetSkipped()
{
    CAutoLock guard(m_Lock);
    return m_Skipped;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* underlying, IThreadInvoker* invoker)
    : m_Provider(underlying), m_Invoker(invoker), m_Alive(std::make_shared<std::atomic<bool>>(true))
{
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    // Cleared before the adapters go, so ticks still queued never call OnSyncTick.
    m_Alive->store(false);
    for (auto& [client, adapter] : m_Adapters)
        delete adapter;
}

void CTimerWithThreadSynchronization::StartTimer(int periodMs, ICommand* command)
{
    if (command == nullptr)
        return;
    // operator[] inserts a null entry for a new command, so a restarted command hands the same
    // adapter to the underlying provider again.
    CThreadSyncCommandAdapter*& adapter = m_Adapters[command];
    if (adapter == nullptr)
        adapter = new CThreadSyncCommandAdapter(command, this);
    m_Provider->StartTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::StopTimer(ICommand*& command, bool deleteCommand)
{
    auto found = m_Adapters.find(command);
    if (found != m_Adapters.end()) {
        ICommand* adapter = found->second;
        // Erased first, so a tick already posted finds no entry in OnSyncTick; the underlying
        // StopTimer deletes the adapter.
        m_Adapters.erase(found);
        m_Provider->StopTimer(adapter, true);
    }
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
}

void CTimerWithThreadSynchronization::PostTick(ICommand* client)
{
    m_Invoker->Post(new CPostedTick(this, client, m_Alive), true);
}

void CTimerWithThreadSynchronization::OnSyncTick(ICommand* client)
{
    if (client == nullptr)
        return;
    auto found = m_Adapters.find(client);
    if (found == m_Adapters.end())
        return;
    // Marked before the client runs, because the client may stop its timer, which deletes this
    // adapter.
    found->second->MarkDelivered();
    client->Execute();
}

}  // namespace Zephal::System
