#pragma once

#include "Core/ThreadInvoker.h"
#include "Desktop/Loop/RunLoop.h"

#include <memory>
#include <mutex>

namespace Zephal::GUI {

// The thread invoker of every native window and widget. Its thread is the run loop of the target
// thread: each invocation is carried there by a callback object performed in every mode of the
// loop. Send waits until the invocation has run (at once when called on the target thread), Post
// returns at once. Without a thread both fail and an owned command is deleted at once.
// Invocations still pending when CancelPending runs, or when the invoker goes away, are dropped:
// owned commands are deleted unrun, and a Send waiting for one returns.
// Locks: a pending lock around the pending set and an execution lock held while an invocation
// runs or pending ones are dropped; both recursive, the execution lock always taken first.
class COSXThreadInvoker : public System::IThreadInvoker
{
public:
    using CThread = std::shared_ptr<Desktop::CRunLoop>;

    // The thread is kept as given; null for none yet.
    explicit COSXThreadInvoker(CThread thread);
    COSXThreadInvoker(const COSXThreadInvoker&) = delete;
    COSXThreadInvoker& operator=(const COSXThreadInvoker&) = delete;
    // CancelPending.
    ~COSXThreadInvoker() override;

    // Any thread; allocates one invocation and takes both of the invoker's locks briefly.
    bool Send(Core::ICommand* command, bool owned) override;
    bool Post(Core::ICommand* command, bool owned) override;

    // Later invocations go to this thread; null makes them fail. The target thread.
    void SetThread(CThread thread);
    // Drops every pending invocation; one running on another thread finishes first. The target
    // thread (a running command may call it on its own).
    void CancelPending();
    std::size_t GetPendingCount() const;

    struct CallbackStruct;
    class CShared;

private:
    bool Issue(Core::ICommand* command, bool owned, bool wait);

    std::shared_ptr<CShared> m_Shared;
    mutable std::mutex m_ThreadLock;
    CThread m_Thread;
};

}  // namespace Zephal::GUI
