/*
 * Implements the component-descriptor proxy. The constructor gets a host component descriptor from
 * the factory, and most methods forward unchanged to it. The property-map calls make
 * AAX_VPropertyMap objects owned here. Methods that take a property map pass HostOf(map) on to the
 * host instead of the map itself.
 */
#include "AAX/Library/VComponentDescriptor.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAX_VComponentDescriptor::AAX_VComponentDescriptor(IACFUnknown* unknown)
    : m_Unknown(unknown), m_Host(static_cast<IHostComponentDescriptor*>(CreateHostComponent(
                              unknown, Uid::kComponentDescriptorComponent, Uid::kComponentDescriptor)))
{
    // The reference is taken once the host object exists, so that a throwing factory leaks nothing.
    if (m_Unknown)
        m_Unknown->AddRef();
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor()
{
    // Property maps are destroyed before the host references this descriptor holds are released.
    m_PropertyMaps.clear();
    ReleaseHostInterface(m_Host);
    ReleaseHostInterface(m_Unknown);
}

// Each forward answers kNullObject when the host descriptor is missing, otherwise the host's own
// result unchanged.
#define ZEPHAL_FORWARD(call) return m_Host ? m_Host->call : Result::kNullObject

int32_t AAX_VComponentDescriptor::Forward3()
{
    ZEPHAL_FORWARD(Reserved3());
}
int32_t AAX_VComponentDescriptor::AddAudioIn(int32_t field)
{
    ZEPHAL_FORWARD(AddAudioIn(field));
}
int32_t AAX_VComponentDescriptor::AddAudioOut(int32_t field)
{
    ZEPHAL_FORWARD(AddAudioOut(field));
}
int32_t AAX_VComponentDescriptor::AddAudioBufferLength(int32_t field)
{
    ZEPHAL_FORWARD(AddAudioBufferLength(field));
}
int32_t AAX_VComponentDescriptor::Forward8(TPass a)
{
    ZEPHAL_FORWARD(Reserved8(a));
}
int32_t AAX_VComponentDescriptor::Forward9(TPass a)
{
    ZEPHAL_FORWARD(Reserved9(a));
}
int32_t AAX_VComponentDescriptor::Forward10(TPass a)
{
    ZEPHAL_FORWARD(Reserved10(a));
}
int32_t AAX_VComponentDescriptor::AddDataInPort(int32_t field, int32_t packetSize, int32_t portKind)
{
    ZEPHAL_FORWARD(AddDataInPort(field, packetSize, portKind));
}
int32_t AAX_VComponentDescriptor::Forward12(TPass a, TPass b, TPass c)
{
    ZEPHAL_FORWARD(Reserved12(a, b, c));
}
int32_t AAX_VComponentDescriptor::Forward13(TPass a, TPass b, TPass c)
{
    ZEPHAL_FORWARD(Reserved13(a, b, c));
}
int32_t AAX_VComponentDescriptor::Forward14(TPass a, TPass b)
{
    ZEPHAL_FORWARD(Reserved14(a, b));
}
int32_t AAX_VComponentDescriptor::Forward18(TPass a, TPass b, TPass c)
{
    ZEPHAL_FORWARD(Reserved18(a, b, c));
}
int32_t AAX_VComponentDescriptor::AddMIDINode(int32_t field, int32_t kind, const char* name, uint32_t mask)
{
    ZEPHAL_FORWARD(AddMIDINode(field, kind, name, mask));
}
int32_t AAX_VComponentDescriptor::Forward4(TPass a, TPass b)
{
    ZEPHAL_FORWARD(Reserved4(a, b));
}
int32_t AAX_VComponentDescriptor::AddProcessProcedure(void* procedure, AAX_IPropertyMap* map, TPass a, TPass b, TPass c)
{
    // Only the map is translated; procedure and the passed values go to the host as given.
    ZEPHAL_FORWARD(AddProcessProcedure(procedure, HostOf(map), a, b, c));
}
int32_t AAX_VComponentDescriptor::Forward17(TPass a, TPass b, AAX_IPropertyMap* map, TPass c, TPass d, TPass e)
{
    ZEPHAL_FORWARD(Reserved17(a, b, HostOf(map), c, d, e));
}

#undef ZEPHAL_FORWARD

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
    // The map is owned by this descriptor and lives until the descriptor is destroyed; the
    // returned pointer must not be deleted.
    m_PropertyMaps.push_back(std::make_unique<AAX_VPropertyMap>(m_Unknown));
    return m_PropertyMaps.back().get();
}

AAX_IPropertyMap* AAX_VComponentDescriptor::DuplicatePropertyMap(const AAX_IPropertyMap& source)
{
    // The copy belongs to this descriptor, whatever owns the source.
    AAX_IPropertyMap* copy = NewPropertyMap();
    // Tries ids 10 to 302 inclusive, 293 in all. A source holding properties 12 and 400 yields a
    // copy with 12 alone, since 400 lies outside the range.
    for (int32_t id = kFirstCopiedProperty; id <= kLastCopiedProperty; ++id) {
        // Reset each round, though only a property the source reports is copied.
        int32_t value = 0;
        if (source.GetProperty(id, &value))
            copy->AddProperty(id, value);
    }
    return copy;
}

}  // namespace ZephalExt::AAXPlugin
