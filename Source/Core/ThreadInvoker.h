#pragma once

#include "Core/Command.h"

namespace Zephal::System {

// Runs commands on the thread it belongs to. With deleteAfter the invoker owns the command from the
// call on and deletes it after it has run, or when it discards it unrun; without it the caller keeps
// the command alive until it has run.
class IThreadInvoker
{
public:
    // Runs the command on the invoker's thread and returns after it has run.
    // Any thread but the audio thread; may allocate, locks and waits for the invoker's thread.
    virtual bool Send(Core::ICommand* command, bool deleteAfter) = 0;
    // Queues the command for the invoker's thread and returns at once.
    // Any thread but the audio thread; may allocate and takes the queue's lock.
    virtual bool Post(Core::ICommand* command, bool deleteAfter) = 0;
    virtual ~IThreadInvoker() = default;
};

}  // namespace Zephal::System
