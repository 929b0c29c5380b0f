#pragma once

#include "Core/EventProvider.h"

namespace Zephal::DataModel {

// A switch that reverses a normalised mapping (v becomes 1 - v), with its change event.
class IReverse
{
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    virtual Core::IEventProvider& GetReverseChangedEvent() = 0;
    virtual ~IReverse() = default;
};

}  // namespace Zephal::DataModel
