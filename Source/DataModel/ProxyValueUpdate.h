#pragma once

namespace Zephal::DataModel {

// A proxy that republishes its source's value later; UpdateValue publishes a pending change now.
class IProxyValueUpdate
{
public:
    // The proxy's own thread (the timer provider's); no lock; a value-copy proxy allocates its copy.
    virtual void UpdateValue() = 0;
    virtual ~IProxyValueUpdate() = default;
};

}  // namespace Zephal::DataModel
