/*
 * Implements the registration collection. The constructor asks the host factory for its
 * collection, and NewDescriptor makes effect descriptors that share the host reference. AddEffect
 * hands such a descriptor's host object to the host collection. Every call answers kNullObject
 * when the host collection is missing.
 */
#include "AAX/Library/VCollection.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAX_VCollection::AAX_VCollection(IACFUnknown* unknown)
    : m_Unknown(unknown),
      m_Host(static_cast<IHostCollection*>(CreateHostComponent(unknown, Uid::kCollectionComponent, Uid::kCollection)))
{
    // The reference is taken once the host object exists, so that a throwing factory leaks nothing.
    if (m_Unknown)
        m_Unknown->AddRef();
}

AAX_VCollection::~AAX_VCollection()
{
    // Descriptors go first, so their own host references are released before the collection's.
    m_Descriptors.clear();
    ReleaseHostInterface(m_Host);
    ReleaseHostInterface(m_Unknown);
}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    m_Descriptors.push_back(std::make_unique<AAX_VPlugInDescriptor>(m_Unknown));
    return m_Descriptors.back().get();
}

int32_t AAX_VCollection::AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor)
{
    // Only AAX_VPlugInDescriptor objects pass this cast; any other descriptor, or a null one,
    // answers kNullObject.
    auto* proxy = dynamic_cast<AAX_VPlugInDescriptor*>(descriptor);
    if (!m_Host || !proxy)
        return Result::kNullObject;
    return m_Host->AddEffect(effectId, proxy->GetHostInterface());
}

int32_t AAX_VCollection::SetManufacturerName(const char* name)
{
    return m_Host ? m_Host->SetManufacturerName(name) : Result::kNullObject;
}

int32_t AAX_VCollection::AddPackageName(const char* name)
{
    return m_Host ? m_Host->AddPackageName(name) : Result::kNullObject;
}

int32_t AAX_VCollection::SetPackageVersion(uint32_t version)
{
    return m_Host ? m_Host->SetPackageVersion(version) : Result::kNullObject;
}

}  // namespace ZephalExt::AAXPlugin
