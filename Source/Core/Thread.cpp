/*
 * CThread starts one POSIX thread that runs ThreadMain, which records its own handle and calls the
 * stored callback with the stored argument. CCommandThread supplies a callback that executes its
 * owned or borrowed command. Start and ThreadMain both write the handle and the started flag, so
 * whichever runs first makes IsCurrentThread, Cancel and Join usable.
 */
#include "Core/Thread.h"

#include <cerrno>
#include <cxxabi.h>

namespace Zephal::System {

CThread::CThread(Callback callback, void* argument, bool startNow) : m_Argument(argument), m_Callback(callback)
{
    if (startNow)
        Start();
}

CThread::~CThread()
{
    m_Callback = nullptr;
}

int CThread::Start()
{
    pthread_t thread;
    const int status = pthread_create(&thread, nullptr, &CThread::ThreadMain, this);
    if (status == 0) {
        m_Thread = thread;
        m_Started = true;
    }
    return status;
}

int CThread::Cancel()
{
    return m_Started ? pthread_cancel(m_Thread.load()) : ESRCH;
}

bool CThread::IsCurrentThread() const
{
    return m_Started && pthread_equal(m_Thread.load(), pthread_self()) != 0;
}

int CThread::Join(int timeoutMs)
{
    if (timeoutMs != -1)
        return ETIMEDOUT;
    return m_Started ? pthread_join(m_Thread.load(), nullptr) : ESRCH;
}

pthread_t CThread::GetCurrentThreadHandle()
{
    return pthread_self();
}

bool CThread::IsSameThread(pthread_t first, pthread_t second)
{
    return pthread_equal(first, second) != 0;
}

int CThread::JoinThread(pthread_t thread)
{
    return pthread_join(thread, nullptr);
}

void* CThread::ThreadMain(void* self)
{
    auto* thread = static_cast<CThread*>(self);
    if (thread == nullptr || thread->m_Callback == nullptr)
        return nullptr;
    thread->m_Thread = pthread_self();
    thread->m_Started = true;
    // No exception leaves the thread; cancellation's forced unwinding must pass through.
    try {
        // The callback's int result is dropped; the thread's exit value is always null.
        thread->m_Callback(thread->m_Argument);
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
    return nullptr;
}

CCommandThread::CCommandThread(Core::ICommand* command, int ownCommand, bool startNow)
    : CThread(&CCommandThread::RunCommand, this, false), m_Command(command, ownCommand)
{
    if (startNow)
        Start();
}

CCommandThread::~CCommandThread() = default;

int CCommandThread::RunCommand(void* self)
{
    auto* thread = static_cast<CCommandThread*>(self);
    if (Core::ICommand* command = thread->m_Command.Get())
        command->Execute();
    return 0;
}

}  // namespace Zephal::System
