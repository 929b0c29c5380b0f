#include "Platform/OSXTimerProvider.h"

namespace Zephal::GUI {

using Core::ICommand;

COSXTimerProvider::COSXTimerProvider(std::shared_ptr<Desktop::CRunLoop> runLoop) : m_RunLoop(std::move(runLoop))
{
}

COSXTimerProvider::~COSXTimerProvider()
{
    while (!m_Timers.empty()) {
        ICommand* command = const_cast<ICommand*>(m_Timers.begin()->first);
        StopTimer(command, false);
    }
}

void COSXTimerProvider::StartTimer(int periodMs, ICommand* command)
{
    if (!m_RunLoop || command == nullptr)
        return;
    ICommand* running = command;
    StopTimer(running, false);
    const std::uint64_t periodNs = periodMs > 0 ? static_cast<std::uint64_t>(periodMs) * 1000000u : 0;
    // The loop runs the command itself and touches it no more once it returns, so a command may
    // stop, restart or delete itself from its own tick.
    m_Timers[command] = m_RunLoop->AddTimer(m_RunLoop->Now() + periodNs, periodNs, command, Desktop::kDefaultModeMask);
}

void COSXTimerProvider::StopTimer(ICommand*& command, bool deleteCommand)
{
    if (m_RunLoop) {
        const auto found = m_Timers.find(command);
        if (found != m_Timers.end()) {
            m_RunLoop->RemoveTimer(found->second);
            m_Timers.erase(found);
        }
    }
    if (deleteCommand && command != nullptr) {
        delete command;
        command = nullptr;
    }
}

}  // namespace Zephal::GUI
