#pragma once

#include "Core/Disconnect.h"

namespace Zephal::DataModel {

// Something that can be cut from everything it listens to and paused: every link kind and the
// parameter animator.
class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
    // While paused, changes of what the object follows are ignored.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace Zephal::DataModel
