#pragma once

#include "Core/Command.h"
#include "Core/Ownership.h"

#include <atomic>
#include <pthread.h>

namespace Zephal::System {

// A thin wrapper around one POSIX thread that calls a plain entry function with an argument. The
// owner ends the body and joins the thread before destroying the object: destruction neither
// cancels nor joins.
class CThread
{
public:
    using Callback = int (*)(void*);

    CThread(Callback callback, void* argument, bool startNow);
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    virtual ~CThread();

    // Creates the thread; 0 on success. A second call starts a second thread whose handle replaces
    // the first.
    // The owner's thread; the system allocates the new thread.
    virtual int Start();
    // Requests cancellation of a started thread.
    // The owner's thread; no lock, no allocation.
    virtual int Cancel();
    // True when the calling thread is the started thread.
    // Any thread; no lock, no allocation.
    virtual bool IsCurrentThread() const;
    // With -1 waits until the thread has ended and returns the join status; any other value returns
    // ETIMEDOUT at once without waiting.
    // The owner's thread, never the started one; blocks; no allocation.
    virtual int Join(int timeoutMs);

    static pthread_t GetCurrentThreadHandle();
    static bool IsSameThread(pthread_t first, pthread_t second);
    static int JoinThread(pthread_t thread);

private:
    static void* ThreadMain(void* self);

    // Written by Start and by the new thread itself, so the body may ask at once.
    std::atomic<pthread_t> m_Thread{};
    std::atomic<bool> m_Started{false};
    void* m_Argument;
    Callback m_Callback;
};

// A thread whose body executes one command; the command is deleted with the thread object when
// owned (ownCommand == 1).
class CCommandThread : public CThread
{
public:
    CCommandThread(Core::ICommand* command, int ownCommand, bool startNow);
    ~CCommandThread() override;

    Core::ICommand* GetCommand() const { return m_Command.Get(); }

private:
    static int RunCommand(void* self);

    Core::TOwnership<Core::ICommand> m_Command;
};

}  // namespace Zephal::System
