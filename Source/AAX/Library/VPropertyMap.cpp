/*
 * Creates a host property map component for the given host object and forwards reads, additions
 * and removals to it. The destructor releases the component.
 */
#include "AAX/Library/VPropertyMap.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAX_VPropertyMap::AAX_VPropertyMap(IACFUnknown* host)
    : m_Host(static_cast<IHostPropertyMap*>(CreateHostComponent(host, Uid::kPropertyMapComponent, Uid::kPropertyMap)))
{
}

AAX_VPropertyMap::~AAX_VPropertyMap()
{
    ReleaseHostInterface(m_Host);
}

bool AAX_VPropertyMap::GetProperty(int32_t id, int32_t* value) const
{
    // If no component was created, reads answer false and changes answer the null-object result,
    // so callers get an answer either way.
    return m_Host ? m_Host->GetProperty(id, value) : false;
}

int32_t AAX_VPropertyMap::AddProperty(int32_t id, int32_t value)
{
    return m_Host ? m_Host->AddProperty(id, value) : Result::kNullObject;
}

int32_t AAX_VPropertyMap::RemoveProperty(int32_t id)
{
    return m_Host ? m_Host->RemoveProperty(id) : Result::kNullObject;
}

}  // namespace ZephalExt::AAXPlugin
