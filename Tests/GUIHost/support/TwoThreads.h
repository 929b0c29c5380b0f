#pragma once

#include "Core/MessageLoopThread.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopInvoker.h"
#include "GUIHost/CallCommand.h"

#include <memory>
#include <utility>

namespace Zephal::GUIHostTesting {

// The two threads of a cross-thread proxy: the test's own thread as the users' thread, with a run
// loop that runs posted calls only when the test says so, and a real message-loop thread as the
// owner thread. What the owner thread does is sent to it and waited for, so the posts it makes are
// queued, unrun, until the test runs the users' loop.
class CTwoThreads
{
public:
    CTwoThreads() : m_Loop(std::make_shared<Desktop::CRunLoop>()), m_Users(m_Loop) {}

    System::IThreadInvoker* Users() { return &m_Users; }
    System::CMessageLoop& Owner() { return m_Owner; }

    // Runs the action on the owner thread and waits for it.
    template <class F>
    void OnOwner(F action)
    {
        auto command = DataModel::TCallCommand<F>(std::move(action));
        m_Owner.Send(&command, false);
    }
    // Runs the calls posted to the users' thread so far; returns how many ran.
    int RunUsers() { return m_Loop->RunOnce(); }
    std::size_t PendingOnUsers() const { return m_Loop->GetPendingCallCount(); }
    Desktop::CRunLoop& Loop() { return *m_Loop; }

private:
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    Desktop::CRunLoopInvoker m_Users;
    System::CMessageLoopThread m_Owner;
};

}  // namespace Zephal::GUIHostTesting
