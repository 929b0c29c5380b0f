#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

// Through it host parameters announce themselves to the host's automation and ask it to touch,
// change and release them. Main thread, and the audio thread when MIDI input moves a parameter;
// no allocation, no lock of its own (the host's calls may lock).
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;
    virtual int32_t RegisterParameter(const char* id) = 0;
    virtual int32_t UnregisterParameter(const char* id) = 0;
    virtual int32_t PostSetValueRequest(const char* id, double normalized) = 0;
    virtual int32_t PostCurrentValue(const char* id, double normalized) = 0;
    virtual int32_t PostTouchRequest(const char* id) = 0;
    virtual int32_t PostReleaseRequest(const char* id) = 0;
    virtual int32_t Forward9(AAXHost::TPass a) = 0;
};

}  // namespace ZephalExt::AAXPlugin
