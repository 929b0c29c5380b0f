#pragma once

#include "Core/Command.h"

#include <deque>
#include <memory>

namespace Zephal::SkinEngine {

// An ordered list of owned commands that runs once: each command is executed and destroyed before
// the next one runs. Commands still queued when the queue is destroyed are destroyed unexecuted.
// Used by the thread that parses the document.
template <class TCommand>
class TCommandQueue
{
public:
    TCommandQueue() = default;
    TCommandQueue(const TCommandQueue&) = delete;
    TCommandQueue& operator=(const TCommandQueue&) = delete;

    // Takes the command (null is ignored).
    void Append(TCommand* command)
    {
        if (command != nullptr)
            m_Commands.emplace_back(command);
    }

    // Runs and destroys every queued command in order, commands appended meanwhile included; the
    // AND of the results of commands that answer one (true for plain commands).
    bool RunAll()
    {
        bool result = true;
        while (!m_Commands.empty()) {
            std::unique_ptr<TCommand> command = std::move(m_Commands.front());
            m_Commands.pop_front();
            if constexpr (requires { bool(command->Execute()); })
                result = command->Execute() && result;
            else
                command->Execute();
        }
        return result;
    }

    // Destroys every queued command without running it.
    void Clear() { m_Commands.clear(); }
    int GetCount() const { return static_cast<int>(m_Commands.size()); }

private:
    std::deque<std::unique_ptr<TCommand>> m_Commands;
};

using CConnectCommandQueue = TCommandQueue<Core::TIReturnCommand<bool>>;
using CPlainCommandQueue = TCommandQueue<Core::ICommand>;

}  // namespace Zephal::SkinEngine
