/*
 * Runs a private message loop as the underlying provider of a thread-synchronising timer, so
 * client timers are counted on the loop's thread and their ticks arrive on the invoker's thread;
 * enabling and disabling start and stop that loop.
 */
#include "Core/ThreadedTimer.h"

namespace Zephal::System {

// m_Loop is declared before m_Synchronized, so the loop is already constructed when its address is
// handed over.
CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled)
    : m_Synchronized(&m_Loop, invoker), m_Enabled(enabled)
{
    if (m_Enabled)
        m_Loop.Start();
}

CThreadedTimer::~CThreadedTimer()
{
    // No tick may run while the adapters are destroyed.
    m_Loop.Stop();
}

void CThreadedTimer::StartTimer(int periodMs, Core::ICommand* command)
{
    m_Synchronized.StartTimer(periodMs, command);
}

void CThreadedTimer::StopTimer(Core::ICommand*& command, bool deleteCommand)
{
    m_Synchronized.StopTimer(command, deleteCommand);
}

void CThreadedTimer::SetEnabled(bool on)
{
    if (on == m_Enabled)
        return;
    m_Enabled = on;
    if (!on)
        m_Loop.Stop();
    else if (!m_Loop.IsActive())
        m_Loop.Start();
    m_EnableChanged.Notify();
}

}  // namespace Zephal::System
