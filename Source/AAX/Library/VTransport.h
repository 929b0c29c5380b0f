#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

// The host's transport of one instance: forwarded as given, unused by the plug-in.
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;
    // Position 3 + index of the host's transport; index 0 to 9.
    virtual int32_t Forward(int index, AAXHost::TPass a) = 0;
};

class AAX_VTransport : public AAX_ITransport
{
public:
    explicit AAX_VTransport(AAXHost::IACFUnknown* unknown);
    AAX_VTransport(const AAX_VTransport&) = delete;
    AAX_VTransport& operator=(const AAX_VTransport&) = delete;
    ~AAX_VTransport() override;

    int32_t Forward(int index, AAXHost::TPass a) override;

private:
    AAXHost::IHostTransport* m_Host;
};

}  // namespace ZephalExt::AAXPlugin
