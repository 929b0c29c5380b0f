#pragma once

namespace Zephal::Core {

// An object that refreshes itself from what it shows when told to.
class IUpdate
{
public:
    virtual void Update() = 0;
    virtual ~IUpdate() = default;
};

}  // namespace Zephal::Core
