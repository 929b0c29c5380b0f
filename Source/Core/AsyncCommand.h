#pragma once

#include "Core/Command.h"
#include "Core/ThreadInvoker.h"

namespace Zephal::System {

// A command whose Execute posts a member-function call to an invoker's thread and returns before
// it has run. The inner command stays this object's, so it must outlive the posted call.
template <class T>
class TAsyncCommand : public Core::ICommand
{
public:
    TAsyncCommand(T* object, typename Core::TCommand<T>::Function function, IThreadInvoker* invoker)
        : m_Command(object, function), m_Invoker(invoker)
    {
    }

    // Any thread the invoker accepts: posting locks the invoker's queue and allocates.
    void Execute() override { m_Invoker->Post(&m_Command, false); }

private:
    Core::TCommand<T> m_Command;
    IThreadInvoker* m_Invoker;
};

}  // namespace Zephal::System
