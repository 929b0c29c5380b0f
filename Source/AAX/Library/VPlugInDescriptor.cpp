/*
 * Implements the effect-descriptor proxy. It gets a host effect descriptor from the factory and
 * creates component descriptors and property maps that share the host's unknown. It forwards the
 * rest to the host, translating proxies into their host objects first.
 */
#include "AAX/Library/VPlugInDescriptor.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAX_VPlugInDescriptor::AAX_VPlugInDescriptor(IACFUnknown* unknown)
    : m_Unknown(unknown), m_Host(static_cast<IHostEffectDescriptor*>(
                              CreateHostComponent(unknown, Uid::kEffectDescriptorComponent, Uid::kEffectDescriptor)))
{
    // The reference is taken once the host object exists, so that a throwing factory leaks nothing.
    if (m_Unknown)
        m_Unknown->AddRef();
}

AAX_VPlugInDescriptor::~AAX_VPlugInDescriptor()
{
    // Owned components and maps are destroyed before the host references this descriptor holds are
    // released.
    m_Components.clear();
    m_PropertyMaps.clear();
    ReleaseHostInterface(m_Host);
    ReleaseHostInterface(m_Unknown);
}

AAX_IComponentDescriptor* AAX_VPlugInDescriptor::NewComponentDescriptor()
{
    // The component shares m_Unknown and takes its own reference to it.
    m_Components.push_back(std::make_unique<AAX_VComponentDescriptor>(m_Unknown));
    return m_Components.back().get();
}

AAX_IPropertyMap* AAX_VPlugInDescriptor::NewPropertyMap()
{
    m_PropertyMaps.push_back(std::make_unique<AAX_VPropertyMap>(m_Unknown));
    return m_PropertyMaps.back().get();
}

namespace {

// A null component, or one not made as AAX_VComponentDescriptor, gives null, and AddComponent
// still passes that null to the host.
IACFUnknown* HostOfComponent(AAX_IComponentDescriptor* component)
{
    auto* proxy = dynamic_cast<AAX_VComponentDescriptor*>(component);
    return proxy ? proxy->GetHostInterface() : nullptr;
}

}  // namespace

// Each forward answers kNullObject without a host descriptor, otherwise the host's result
// unchanged.
#define ZEPHAL_FORWARD(call) return m_Host ? m_Host->call : Result::kNullObject

int32_t AAX_VPlugInDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
    ZEPHAL_FORWARD(AddComponent(HostOfComponent(component)));
}
int32_t AAX_VPlugInDescriptor::AddName(const char* name)
{
    ZEPHAL_FORWARD(AddName(name));
}
int32_t AAX_VPlugInDescriptor::Forward5(TPass a)
{
    ZEPHAL_FORWARD(Reserved5(a));
}
int32_t AAX_VPlugInDescriptor::Forward6(TPass a, TPass b)
{
    ZEPHAL_FORWARD(Reserved6(a, b));
}
int32_t AAX_VPlugInDescriptor::AddProcedure(void* procedure, int32_t selector)
{
    ZEPHAL_FORWARD(AddProcedure(procedure, selector));
}
// Hands the host HostOf(map) in place of the proxy map.
int32_t AAX_VPlugInDescriptor::Forward8(AAX_IPropertyMap* map)
{
    ZEPHAL_FORWARD(Reserved8(HostOf(map)));
}
int32_t AAX_VPlugInDescriptor::Forward9(TPass a, TPass b)
{
    ZEPHAL_FORWARD(Reserved9(a, b));
}
int32_t AAX_VPlugInDescriptor::Forward10(TPass a, TPass b, AAX_IPropertyMap* map)
{
    ZEPHAL_FORWARD(Reserved10(a, b, HostOf(map)));
}

#undef ZEPHAL_FORWARD

}  // namespace ZephalExt::AAXPlugin
