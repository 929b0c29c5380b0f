#pragma once

#include "Core/ThreadInvoker.h"
#include "Desktop/Loop/RunLoop.h"

#include <memory>
#include <mutex>

namespace Zephal::Desktop {

// The thread invoker of a run loop's thread (the main-thread invoker of windows and widgets). Send
// and Post hand the command to the loop as a call that runs in every mode; Send waits until it has
// run (at once when called on the loop's thread), Post returns at once. Without a loop both fail and
// an owned command is deleted at once. Calls not yet run when the invoker is destroyed, or when
// CancelPending is called, are dropped: their owned commands are deleted unrun, and a Send waiting
// for one returns.
class CRunLoopInvoker : public System::IThreadInvoker
{
public:
    explicit CRunLoopInvoker(std::shared_ptr<CRunLoop> loop);
    CRunLoopInvoker(const CRunLoopInvoker&) = delete;
    CRunLoopInvoker& operator=(const CRunLoopInvoker&) = delete;
    ~CRunLoopInvoker() override;

    bool Send(Core::ICommand* command, bool deleteAfter) override;
    bool Post(Core::ICommand* command, bool deleteAfter) override;

    // Later calls go to this loop; null makes them fail. Called on the loop's thread.
    void SetRunLoop(std::shared_ptr<CRunLoop> loop);
    // Drops every call not yet run. A call that runs meanwhile finishes first.
    void CancelPending();
    std::size_t GetPendingCount() const;

    struct CShared;

private:
    bool Issue(Core::ICommand* command, bool deleteAfter, bool wait);

    std::shared_ptr<CShared> m_Shared;
    mutable std::mutex m_LoopLock;
    std::shared_ptr<CRunLoop> m_Loop;
};

}  // namespace Zephal::Desktop
