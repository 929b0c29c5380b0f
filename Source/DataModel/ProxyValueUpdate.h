#pragma once

namespace Zephal::DataModel {

// A proxy that republishes its source's value later; UpdateValue publishes a pending change now.
class IProxyValueUpdate
{
public:
    virtual void UpdateValue() = 0;
    virtual ~IProxyValueUpdate() = default;
};

}  // namespace Zephal::DataModel
