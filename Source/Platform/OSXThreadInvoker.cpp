#include "Platform/OSXThreadInvoker.h"

#include "Core/CriticalSection.h"
#include "Core/Event.h"
#include "Core/Ownership.h"

#include <atomic>
#include <set>

namespace Zephal::GUI {

using Core::CAutoLock;
using Core::ICommand;

namespace {
class CCallbackObject;
}

// One invocation from Send or Post until it has run or been dropped.
struct COSXThreadInvoker::CallbackStruct
{
    CallbackStruct(ICommand* command, bool owned) : m_Command(command, owned ? 1 : 0) {}

    Core::TOwnership<ICommand> m_Command;
    CCallbackObject* m_CallbackObject = nullptr;
    // Set when the invocation ends, for a Send that waits on another thread.
    System::CEvent* m_Done = nullptr;
};

// What the invoker shares with its callback objects, which the loops may keep after it went.
class COSXThreadInvoker::CShared
{
public:
    // Runs the invocation the object carries, when it is still pending.
    void RunCallback(CCallbackObject& object);
    // Drops the object's invocation when it is still pending (the object goes unperformed).
    void DropCallback(CCallbackObject& object);
    void CancelPending();
    void AddPending(CallbackStruct* callback);
    std::size_t GetPendingCount();

private:
    // Ends an invocation taken out of the set: the object forgets it, an owned command is
    // deleted, a waiting Send is released.
    static void Finish(CallbackStruct* callback);
    // Out of the set, or null when the object's invocation is no longer pending. Under the pending
    // lock.
    CallbackStruct* Claim(CCallbackObject& object);

    System::CCriticalSection m_ExecutionLock;
    System::CCriticalSection m_PendingLock;
    std::set<CallbackStruct*> m_Pending;
};

namespace {

// The object performed on the target thread for one invocation; the loop deletes it once
// performed, or unperformed when the loop goes away.
class CCallbackObject : public ICommand
{
public:
    CCallbackObject(std::shared_ptr<COSXThreadInvoker::CShared> shared, COSXThreadInvoker::CallbackStruct* callback)
        : m_CallbackData(callback), m_Shared(std::move(shared))
    {
    }
    ~CCallbackObject() override { m_Shared->DropCallback(*this); }

    // The performed call: runs the invocation unless it was cancelled.
    void Execute() override { OnCallback(); }
    void OnCallback()
    {
        if (m_CallbackData.load() != nullptr)
            m_Shared->RunCallback(*this);
    }

    // Nil once the invocation has run or was cancelled.
    std::atomic<COSXThreadInvoker::CallbackStruct*> m_CallbackData;

private:
    std::shared_ptr<COSXThreadInvoker::CShared> m_Shared;
};

}  // namespace

COSXThreadInvoker::CallbackStruct* COSXThreadInvoker::CShared::Claim(CCallbackObject& object)
{
    CallbackStruct* callback = object.m_CallbackData.load();
    if (callback == nullptr || m_Pending.erase(callback) == 0)
        return nullptr;
    return callback;
}

void COSXThreadInvoker::CShared::Finish(CallbackStruct* callback)
{
    if (callback->m_CallbackObject != nullptr)
        callback->m_CallbackObject->m_CallbackData.store(nullptr);
    System::CEvent* done = callback->m_Done;
    delete callback;
    if (done != nullptr)
        done->Set();
}

void COSXThreadInvoker::CShared::RunCallback(CCallbackObject& object)
{
    CAutoLock execution(m_ExecutionLock);
    CallbackStruct* callback = nullptr;
    {
        CAutoLock pending(m_PendingLock);
        callback = Claim(object);
    }
    if (callback == nullptr)
        return;
    // Finished also when the command throws, so that a waiting Send always returns.
    struct CFinish
    {
        CallbackStruct* callback;
        ~CFinish() { Finish(callback); }
    } finish{callback};
    if (ICommand* command = callback->m_Command.Get())
        command->Execute();
}

void COSXThreadInvoker::CShared::DropCallback(CCallbackObject& object)
{
    if (object.m_CallbackData.load() == nullptr)
        return;
    CAutoLock execution(m_ExecutionLock);
    CallbackStruct* callback = nullptr;
    {
        CAutoLock pending(m_PendingLock);
        callback = Claim(object);
    }
    if (callback != nullptr)
        Finish(callback);
}

void COSXThreadInvoker::CShared::CancelPending()
{
    CAutoLock execution(m_ExecutionLock);
    std::set<CallbackStruct*> dropped;
    {
        CAutoLock pending(m_PendingLock);
        dropped.swap(m_Pending);
    }
    for (CallbackStruct* callback : dropped)
        Finish(callback);
}

void COSXThreadInvoker::CShared::AddPending(CallbackStruct* callback)
{
    CAutoLock pending(m_PendingLock);
    m_Pending.insert(callback);
}

std::size_t COSXThreadInvoker::CShared::GetPendingCount()
{
    CAutoLock pending(m_PendingLock);
    return m_Pending.size();
}

COSXThreadInvoker::COSXThreadInvoker(CThread thread)
    : m_Shared(std::make_shared<CShared>()), m_Thread(std::move(thread))
{
}

COSXThreadInvoker::~COSXThreadInvoker()
{
    CancelPending();
}

bool COSXThreadInvoker::Send(ICommand* command, bool owned)
{
    return Issue(command, owned, true);
}

bool COSXThreadInvoker::Post(ICommand* command, bool owned)
{
    return Issue(command, owned, false);
}

void COSXThreadInvoker::SetThread(CThread thread)
{
    std::lock_guard<std::mutex> guard(m_ThreadLock);
    m_Thread = std::move(thread);
}

void COSXThreadInvoker::CancelPending()
{
    m_Shared->CancelPending();
}

std::size_t COSXThreadInvoker::GetPendingCount() const
{
    return m_Shared->GetPendingCount();
}

bool COSXThreadInvoker::Issue(ICommand* command, bool owned, bool wait)
{
    // The thread stays locked until the invocation is pending, so that SetThread(null) followed
    // by CancelPending (a view going away) never misses one that another thread is issuing.
    std::unique_lock<std::mutex> threadGuard(m_ThreadLock);
    const CThread thread = m_Thread;
    if (!thread) {
        threadGuard.unlock();
        if (owned)
            delete command;
        return false;
    }
    // Performed at once when the target thread itself waits for it.
    const bool performNow = wait && thread->IsLoopThread();
    System::CEvent done(false);
    auto* callback = new CallbackStruct(command, owned);
    auto* object = new CCallbackObject(m_Shared, callback);
    callback->m_CallbackObject = object;
    if (wait && !performNow)
        callback->m_Done = &done;
    m_Shared->AddPending(callback);
    threadGuard.unlock();

    if (performNow) {
        object->OnCallback();
        delete object;
        return true;
    }
    thread->PerformCall(object);
    if (wait)
        done.Wait(-1);
    return true;
}

}  // namespace Zephal::GUI
