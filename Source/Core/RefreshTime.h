#pragma once

namespace Zephal::Core {

// An object refreshed periodically.
class IRefreshTime
{
public:
    virtual void SetRefreshTime(int ms) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};

}  // namespace Zephal::Core
