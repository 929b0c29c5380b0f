#pragma once

namespace Zephal::Core {

// An object that can cut itself from everything it listens to; calling Disconnect again does nothing
// further.
class IDisconnect
{
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() = default;
};

}  // namespace Zephal::Core
