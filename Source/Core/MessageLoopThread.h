#pragma once

#include "Core/MessageLoop.h"

namespace Zephal::System {

// A message loop that starts its worker when constructed.
class CMessageLoopThread : public CMessageLoop
{
public:
    CMessageLoopThread() { Start(); }
    // The worker is joined before the object starts to lose its derived parts, which commands
    // running on it may still use.
    ~CMessageLoopThread() override { Stop(); }
};

}  // namespace Zephal::System
