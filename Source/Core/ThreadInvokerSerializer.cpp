/*
 * Posted commands wait in a deque under m_QueueLock until the timer provider calls Execute, which
 * flushes them on the provider's thread. m_Active gates both the tick registration and the flush
 * loop. Flush and ClearQueue both take m_FlushLock before m_QueueLock, so a discard waits for a
 * running flush and the lock order never inverts.
 */
#include "Core/ThreadInvokerSerializer.h"

namespace Zephal::System {

using Core::CAutoLock;
using Core::ICommand;

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* provider, int periodMs)
    : m_Provider(provider), m_Target(target), m_Period(periodMs)
{
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
    ClearQueue();
}

bool CThreadInvokerSerializer::Send(ICommand* command, bool deleteAfter)
{
    return m_Target->Send(command, deleteAfter);
}

bool CThreadInvokerSerializer::Post(ICommand* command, bool deleteAfter)
{
    CAutoLock guard(m_QueueLock);
    m_Queue.push_back(CHeld{command, deleteAfter ? 1 : 0});
    return true;
}

void CThreadInvokerSerializer::Start()
{
    m_Active = true;
    m_Provider->StartTimer(m_Period, this);
}

void CThreadInvokerSerializer::Stop()
{
    m_Active = false;
    // The conversion to the private ICommand base is made here, where it is accessible, and names
    // the same object that Start registered.
    ICommand* self = this;
    m_Provider->StopTimer(self, false);
}

void CThreadInvokerSerializer::SetRefreshTime(int ms)
{
    if (ms == m_Period)
        return;
    m_Period = ms;
    if (m_Active) {
        Stop();
        Start();
    }
}

void CThreadInvokerSerializer::Release(const CHeld& held)
{
    if (held.owned == 1)
        delete held.command;
}

void CThreadInvokerSerializer::ClearQueue()
{
    CAutoLock flushGuard(m_FlushLock);
    std::deque<CHeld> discarded;
    {
        CAutoLock guard(m_QueueLock);
        discarded.swap(m_Queue);
    }
    // Deleted outside the queue lock, so Post is not held up while commands are freed.
    for (const CHeld& held : discarded)
        Release(held);
}

void CThreadInvokerSerializer::Flush()
{
    CAutoLock flushGuard(m_FlushLock);
    while (m_Active) {
        CHeld held;
        {
            CAutoLock guard(m_QueueLock);
            if (m_Queue.empty())
                break;
            held = m_Queue.front();
            m_Queue.pop_front();
        }
        // Run outside the queue lock so the command may Post. Anything it posts runs in this same
        // flush, because the queue is checked again on each pass.
        if (held.command != nullptr)
            held.command->Execute();
        Release(held);
    }
}

}  // namespace Zephal::System
