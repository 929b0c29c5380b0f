#pragma once

#include "Core/Command.h"

namespace Zephal::System {

// Executes commands periodically on the provider's thread. The command identifies its timer and is
// not owned by the provider.
class ITimerProvider
{
public:
    // From now on executes the command every periodMs milliseconds until the timer is stopped;
    // starting a command that already has a timer re-times it.
    // The provider's own thread unless the implementation says otherwise; may allocate and lock.
    virtual void StartTimer(int periodMs, Core::ICommand* command) = 0;
    // Removes the command's timer, if any; with deleteCommand also deletes the command and sets the
    // caller's pointer to null.
    // The thread that started the timer; may lock and free, and may wait for a running tick.
    virtual void StopTimer(Core::ICommand*& command, bool deleteCommand) = 0;
    virtual ~ITimerProvider() = default;
};

}  // namespace Zephal::System
