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
    virtual void StartTimer(int periodMs, Core::ICommand* command) = 0;
    // Removes the command's timer, if any; with deleteCommand also deletes the command and sets the
    // caller's pointer to null.
    virtual void StopTimer(Core::ICommand*& command, bool deleteCommand) = 0;
    virtual ~ITimerProvider() = default;
};

}  // namespace Zephal::System
