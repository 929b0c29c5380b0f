/*
 * Maps each command to one run-loop timer, replacing its earlier timer on restart and removing
 * timers on stop or destruction.
 */
#include "Desktop/Loop/RunLoopTimerProvider.h"

namespace Zephal::Desktop {

using Core::ICommand;

CRunLoopTimerProvider::CRunLoopTimerProvider(std::shared_ptr<CRunLoop> loop, unsigned modes)
    : m_Loop(std::move(loop)), m_Modes(modes)
{
}

CRunLoopTimerProvider::~CRunLoopTimerProvider()
{
    if (m_Loop) {
        for (const auto& [command, id] : m_Timers)
            m_Loop->RemoveTimer(id);
    }
}

void CRunLoopTimerProvider::StartTimer(int periodMs, ICommand* command)
{
    if (!m_Loop || command == nullptr)
        return;
    ICommand* existing = command;
    // StopTimer takes the pointer by reference, so a copy is passed and command stays intact;
    // without deletion it only removes an earlier timer.
    StopTimer(existing, false);
    // Milliseconds become nanoseconds, 250 giving 250000000; a period of 0 or less gives a
    // one-shot timer due at once.
    const std::uint64_t period = periodMs > 0 ? static_cast<std::uint64_t>(periodMs) * 1000000u : 0;
    m_Timers[command] = m_Loop->AddTimer(m_Loop->Now() + period, period, command, m_Modes);
}

void CRunLoopTimerProvider::StopTimer(ICommand*& command, bool deleteCommand)
{
    if (m_Loop) {
        auto found = m_Timers.find(command);
        if (found != m_Timers.end()) {
            m_Loop->RemoveTimer(found->second);
            m_Timers.erase(found);
        }
    }
    if (deleteCommand && command != nullptr) {
        delete command;
        command = nullptr;
    }
}

bool CRunLoopTimerProvider::HasTimer(const ICommand* command) const
{
    return m_Timers.count(command) != 0;
}

}  // namespace Zephal::Desktop
