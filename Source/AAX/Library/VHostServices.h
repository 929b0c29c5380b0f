/*
 * Declares the host-services interface and its proxy, which owns one reference to the host's
 * services.
 */
#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

class AAX_IHostServices
{
public:
    // Virtual so services can be deleted through this interface.
    virtual ~AAX_IHostServices() = default;
    virtual int32_t Forward3(AAXHost::TPass a, AAXHost::TPass b, AAXHost::TPass c) = 0;
    virtual int32_t Forward4(AAXHost::TPass a, AAXHost::TPass b) = 0;
};

// The host's services, kept from start-up to shut-down.
class AAX_VHostServices : public AAX_IHostServices
{
public:
    explicit AAX_VHostServices(AAXHost::IACFUnknown* unknown);
    AAX_VHostServices(const AAX_VHostServices&) = delete;
    AAX_VHostServices& operator=(const AAX_VHostServices&) = delete;
    ~AAX_VHostServices() override;

    int32_t Forward3(AAXHost::TPass a, AAXHost::TPass b, AAXHost::TPass c) override;
    int32_t Forward4(AAXHost::TPass a, AAXHost::TPass b) override;

private:
    // Null when the factory created nothing. The destructor releases it, and copying is deleted so
    // it is released only once.
    AAXHost::IHostServices* m_Host;
};

}  // namespace ZephalExt::AAXPlugin
