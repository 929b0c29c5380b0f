#include "Desktop/Loop/RunLoopInvoker.h"

#include "Core/CriticalSection.h"
#include "Core/Event.h"

#include <set>

namespace Zephal::Desktop {

using Core::CAutoLock;
using Core::ICommand;

namespace {

// One Send or Post until it has run or been dropped.
struct CInvocation
{
    ICommand* command;
    bool owned;
    System::CEvent* done;
};

}  // namespace

// What the invoker shares with the calls it has handed to the loop, which may outlive it.
struct CRunLoopInvoker::CShared
{
    // Held while an invocation runs and while pending ones are dropped (recursive: a running
    // command may itself send, post or cancel).
    System::CCriticalSection execution;
    std::mutex pendingLock;
    std::set<CInvocation*> pending;

    // Takes the invocation out of the pending set; false when it was dropped already.
    bool Claim(CInvocation* invocation)
    {
        std::lock_guard<std::mutex> guard(pendingLock);
        return pending.erase(invocation) != 0;
    }

    static void Finish(CInvocation* invocation)
    {
        if (invocation->owned)
            delete invocation->command;
        invocation->command = nullptr;
        if (invocation->done != nullptr)
            invocation->done->Set();
        invocation->done = nullptr;
    }
};

namespace {

// The call the loop runs for one invocation; it owns the invocation record.
class CPerform : public ICommand
{
public:
    CPerform(std::shared_ptr<CRunLoopInvoker::CShared> shared, CInvocation* invocation)
        : m_Shared(std::move(shared)), m_Invocation(invocation)
    {
    }
    ~CPerform() override
    {
        // Destroyed unrun by the loop: drop the invocation like a cancellation.
        if (m_Shared->Claim(m_Invocation))
            CRunLoopInvoker::CShared::Finish(m_Invocation);
        delete m_Invocation;
    }
    void Execute() override
    {
        CAutoLock guard(m_Shared->execution);
        if (!m_Shared->Claim(m_Invocation))
            return;
        // Finished also when the command throws, so a waiting Send always returns.
        struct CFinish
        {
            CInvocation* invocation;
            ~CFinish() { CRunLoopInvoker::CShared::Finish(invocation); }
        } finish{m_Invocation};
        if (m_Invocation->command != nullptr)
            m_Invocation->command->Execute();
    }

private:
    std::shared_ptr<CRunLoopInvoker::CShared> m_Shared;
    CInvocation* m_Invocation;
};

}  // namespace

CRunLoopInvoker::CRunLoopInvoker(std::shared_ptr<CRunLoop> loop)
    : m_Shared(std::make_shared<CShared>()), m_Loop(std::move(loop))
{
}

CRunLoopInvoker::~CRunLoopInvoker()
{
    CancelPending();
}

void CRunLoopInvoker::SetRunLoop(std::shared_ptr<CRunLoop> loop)
{
    std::lock_guard<std::mutex> guard(m_LoopLock);
    m_Loop = std::move(loop);
}

bool CRunLoopInvoker::Send(ICommand* command, bool deleteAfter)
{
    return Issue(command, deleteAfter, true);
}

bool CRunLoopInvoker::Post(ICommand* command, bool deleteAfter)
{
    return Issue(command, deleteAfter, false);
}

bool CRunLoopInvoker::Issue(ICommand* command, bool deleteAfter, bool wait)
{
    // The loop stays locked until the invocation is pending, so that a SetRunLoop(null) followed by
    // CancelPending (a window closing) never misses a call that another thread is issuing.
    std::unique_lock<std::mutex> loopGuard(m_LoopLock);
    const std::shared_ptr<CRunLoop> loop = m_Loop;
    if (!loop) {
        loopGuard.unlock();
        if (deleteAfter)
            delete command;
        return false;
    }
    // A Send on the loop's own thread runs before it returns.
    if (wait && loop->IsLoopThread()) {
        loopGuard.unlock();
        if (command != nullptr)
            command->Execute();
        if (deleteAfter)
            delete command;
        return true;
    }
    System::CEvent done(false);
    auto* invocation = new CInvocation{command, deleteAfter, wait ? &done : nullptr};
    {
        std::lock_guard<std::mutex> guard(m_Shared->pendingLock);
        m_Shared->pending.insert(invocation);
    }
    loopGuard.unlock();
    loop->PerformCall(new CPerform(m_Shared, invocation));
    if (wait)
        done.Wait(-1);
    return true;
}

void CRunLoopInvoker::CancelPending()
{
    CAutoLock guard(m_Shared->execution);
    std::set<CInvocation*> dropped;
    {
        std::lock_guard<std::mutex> pendingGuard(m_Shared->pendingLock);
        dropped.swap(m_Shared->pending);
    }
    for (CInvocation* invocation : dropped)
        CShared::Finish(invocation);
}

std::size_t CRunLoopInvoker::GetPendingCount() const
{
    std::lock_guard<std::mutex> guard(m_Shared->pendingLock);
    return m_Shared->pending.size();
}

}  // namespace Zephal::Desktop
