#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/Disconnect.h"
#include "Core/EventProvider.h"

namespace Zephal::DataModel {

// A counted collection of skin items. Its count-changing event receives the new count before the
// items change; its count-changed event follows once they changed.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect
{
public:
    virtual Core::TArgEventProvider<int>& GetCountChangingEventProvider() = 0;
    virtual Core::CEventProvider& GetCountChangedEventProvider() = 0;
};

// A collection whose count can be set.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
};

}  // namespace Zephal::DataModel
