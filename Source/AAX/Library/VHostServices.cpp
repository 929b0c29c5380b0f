/*
 * Implements the host-services proxy: one factory-made host object and two forwards that answer
 * kNullObject without it.
 */
#include "AAX/Library/VHostServices.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

// Unlike the descriptor proxies, keeps no reference to unknown, only the one to the created
// services.
AAX_VHostServices::AAX_VHostServices(IACFUnknown* unknown)
    : m_Host(static_cast<IHostServices*>(CreateHostComponent(unknown, Uid::kHostServicesComponent, Uid::kHostServices)))
{
}

AAX_VHostServices::~AAX_VHostServices()
{
    ReleaseHostInterface(m_Host);
}

int32_t AAX_VHostServices::Forward3(TPass a, TPass b, TPass c)
{
    return m_Host ? m_Host->Reserved3(a, b, c) : Result::kNullObject;
}

int32_t AAX_VHostServices::Forward4(TPass a, TPass b)
{
    return m_Host ? m_Host->Reserved4(a, b) : Result::kNullObject;
}

}  // namespace ZephalExt::AAXPlugin
