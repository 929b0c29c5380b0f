/*
 * Implements the host objects a module talks to while it registers. The registrar answers a
 * component-factory query with a factory. That factory makes collection, effect descriptor,
 * component descriptor, property map and host services objects, all sharing one state. Each method
 * writes its position and arguments to the call record. Component descriptors gather fields, the
 * process procedure and a copy of a property map. Effect descriptors gather copies of components,
 * names and procedures, and the collection copies finished effects into the shared description.
 * The options in the shared state switch the factory and the plug-in definition query off to reach
 * failure paths.
 */
#include "AAXHost/HostDescription.h"

#include <sstream>

namespace ZephalExt::AAXHost {

int32_t CHostComponentInfo::GetProperty(int32_t id, int32_t fallback) const
{
    // Linear search that returns the first entry with the id.
    for (const auto& [key, value] : m_Properties) {
        if (key == id)
            return value;
    }
    return fallback;
}

namespace {

using CState = CHostRegistrar::CState;

// Each argument is streamed with a trailing space and the last space is then dropped. Arguments(7,
// true) gives "7 1", since bools print as digits. An empty pack gives an empty string, which is
// why pop_back is guarded.
template <class... A>
std::string Arguments(const A&... arguments)
{
    std::ostringstream text;
    ((text << arguments << ' '), ...);
    std::string result = text.str();
    if (!result.empty())
        result.pop_back();
    return result;
}

std::string Text(const char* text)
{
    // Building a std::string from a null pointer is undefined, so null is turned into readable
    // text.
    return text ? text : "(null)";
}

// Counts the host objects alive, so tests see that the binding released every one.
class CLiveToken
{
public:
    // Holds the state by shared_ptr, so the counter it decrements outlives the host's own pointer
    // if the module keeps objects longer.
    explicit CLiveToken(std::shared_ptr<CState> state) : m_State(std::move(state)) { ++m_State->m_LiveObjects; }
    ~CLiveToken() { --m_State->m_LiveObjects; }
    CState& State() const { return *m_State; }

private:
    std::shared_ptr<CState> m_State;
};

template <class I>
class THostRegistrationObject : public THostObject<I>, protected CLiveToken
{
public:
    // The state is copied into CLiveToken by value, so the base THostObject can still read
    // m_Record through it first.
    THostRegistrationObject(std::shared_ptr<CState> state, const char* kind, const CACFUID& iid)
        : THostObject<I>(state->m_Record, kind, iid), CLiveToken(state)
    {
    }
};

class CHostPropertyMap : public THostRegistrationObject<IHostPropertyMap>
{
public:
    explicit CHostPropertyMap(std::shared_ptr<CState> state)
        : THostRegistrationObject(std::move(state), "PropertyMap", Uid::kPropertyMap)
    {
    }
    bool GetProperty(int32_t id, int32_t* value) override
    {
        // Recorded before the lookup, so misses appear in the record too. A null value pointer
        // still reports whether the id exists.
        Record(3, Arguments(id));
        for (const auto& [key, stored] : m_Properties) {
            if (key == id) {
                if (value)
                    *value = stored;
                return true;
            }
        }
        return false;
    }
    int32_t AddProperty(int32_t id, int32_t value) override
    {
        Record(4, Arguments(id, value));
        // An existing entry is removed first, so each id appears once and a re-added id moves to
        // the end. After Add(1,5), Add(2,6), Add(1,7) the list is (2,6),(1,7).
        RemoveStored(id);
        m_Properties.emplace_back(id, value);
        return Result::kSuccess;
    }
    int32_t RemoveProperty(int32_t id) override
    {
        Record(5, Arguments(id));
        // Removing an id that is not there still succeeds.
        RemoveStored(id);
        return Result::kSuccess;
    }
    const std::vector<std::pair<int32_t, int32_t>>& GetProperties() const { return m_Properties; }

private:
    void RemoveStored(int32_t id)
    {
        std::erase_if(m_Properties, [id](const auto& entry) { return entry.first == id; });
    }
    std::vector<std::pair<int32_t, int32_t>> m_Properties;
};

class CHostComponentDescriptor : public THostRegistrationObject<IHostComponentDescriptor>
{
public:
    explicit CHostComponentDescriptor(std::shared_ptr<CState> state)
        : THostRegistrationObject(std::move(state), "ComponentDescriptor", Uid::kComponentDescriptor)
    {
    }
    // The Reserved methods only record their arguments and succeed; nothing is stored.
    int32_t Reserved3() override { return Pass(3, ""); }
    int32_t Reserved4(TPass a, TPass b) override { return Pass(4, Arguments(a, b)); }
    int32_t AddAudioIn(int32_t field) override { return AddField(5, {CHostFieldInfo::kAudioIn, field, 0, 0, {}, 0}); }
    int32_t AddAudioOut(int32_t field) override { return AddField(6, {CHostFieldInfo::kAudioOut, field, 0, 0, {}, 0}); }
    int32_t AddAudioBufferLength(int32_t field) override
    {
        return AddField(7, {CHostFieldInfo::kBufferLength, field, 0, 0, {}, 0});
    }
    int32_t Reserved8(TPass a) override { return Pass(8, Arguments(a)); }
    int32_t Reserved9(TPass a) override { return Pass(9, Arguments(a)); }
    int32_t Reserved10(TPass a) override { return Pass(10, Arguments(a)); }
    int32_t AddDataInPort(int32_t field, int32_t packetSize, int32_t portKind) override
    {
        return AddField(11, {CHostFieldInfo::kDataInPort, field, packetSize, portKind, {}, 0});
    }
    int32_t Reserved12(TPass a, TPass b, TPass c) override { return Pass(12, Arguments(a, b, c)); }
    int32_t Reserved13(TPass a, TPass b, TPass c) override { return Pass(13, Arguments(a, b, c)); }
    int32_t Reserved14(TPass a, TPass b) override { return Pass(14, Arguments(a, b)); }
    // The name goes through Text, so a null name is stored as "(null)".
    int32_t AddMIDINode(int32_t field, int32_t kind, const char* name, uint32_t mask) override
    {
        return AddField(15, {CHostFieldInfo::kMIDINode, field, 0, kind, Text(name), mask});
    }
    int32_t AddProcessProcedure(void* procedure, IACFUnknown* propertyMap, TPass a, TPass b, TPass c) override
    {
        // Pointers are recorded only as 1 or 0, so the record holds no addresses.
        Record(16, Arguments(procedure != nullptr, propertyMap != nullptr, a, b, c));
        m_Info.m_ProcessProcedure = procedure;
        // Only a property map this host created is read, and it is copied as it stands now; later
        // changes to the map are not seen. Any other object is ignored but still succeeds.
        if (auto* map = dynamic_cast<CHostPropertyMap*>(propertyMap))
            m_Info.m_Properties = map->GetProperties();
        return Result::kSuccess;
    }
    int32_t Reserved17(TPass a, TPass b, IACFUnknown* map, TPass c, TPass d, TPass e) override
    {
        return Pass(17, Arguments(a, b, map != nullptr, c, d, e));
    }
    int32_t Reserved18(TPass a, TPass b, TPass c) override { return Pass(18, Arguments(a, b, c)); }
    const CHostComponentInfo& GetInfo() const { return m_Info; }

private:
    int32_t Pass(int position, const std::string& arguments)
    {
        Record(position, arguments);
        return Result::kSuccess;
    }
    int32_t AddField(int position, const CHostFieldInfo& field)
    {
        // The field kind is not in the text; the position tells the calls apart.
        Record(position,
               Arguments(field.m_Field, field.m_PacketSize, field.m_PortOrNodeKind, field.m_Name, field.m_Mask));
        m_Info.m_Fields.push_back(field);
        return Result::kSuccess;
    }
    CHostComponentInfo m_Info;
};

class CHostEffectDescriptor : public THostRegistrationObject<IHostEffectDescriptor>
{
public:
    explicit CHostEffectDescriptor(std::shared_ptr<CState> state)
        : THostRegistrationObject(std::move(state), "EffectDescriptor", Uid::kEffectDescriptor)
    {
    }
    int32_t AddComponent(IACFUnknown* component) override
    {
        Record(3, Arguments(component != nullptr));
        // The component's information is copied at this call, so anything the module adds to that
        // descriptor afterwards is missing from the effect.
        if (auto* descriptor = dynamic_cast<CHostComponentDescriptor*>(component))
            m_Info.m_Components.push_back(descriptor->GetInfo());
        return Result::kSuccess;
    }
    int32_t AddName(const char* name) override
    {
        Record(4, Text(name));
        m_Info.m_Names.push_back(Text(name));
        return Result::kSuccess;
    }
    int32_t Reserved5(TPass a) override { return Pass(5, Arguments(a)); }
    int32_t Reserved6(TPass a, TPass b) override { return Pass(6, Arguments(a, b)); }
    int32_t AddProcedure(void* procedure, int32_t selector) override
    {
        Record(7, Arguments(procedure != nullptr, selector));
        // Keyed by selector, so a second procedure with the same selector replaces the first.
        m_Info.m_Procedures[selector] = procedure;
        return Result::kSuccess;
    }
    int32_t Reserved8(IACFUnknown* map) override { return Pass(8, Arguments(map != nullptr)); }
    int32_t Reserved9(TPass a, TPass b) override { return Pass(9, Arguments(a, b)); }
    int32_t Reserved10(TPass a, TPass b, IACFUnknown* map) override
    {
        return Pass(10, Arguments(a, b, map != nullptr));
    }
    const CHostEffectInfo& GetInfo() const { return m_Info; }

private:
    int32_t Pass(int position, const std::string& arguments)
    {
        Record(position, arguments);
        return Result::kSuccess;
    }
    CHostEffectInfo m_Info;
};

class CHostCollection : public THostRegistrationObject<IHostCollection>
{
public:
    explicit CHostCollection(std::shared_ptr<CState> state)
        : THostRegistrationObject(std::move(state), "Collection", Uid::kCollection)
    {
    }
    int32_t Reserved3(TPass a) override { return Pass(3, a); }
    int32_t Reserved4(TPass a) override { return Pass(4, a); }
    int32_t Reserved5(TPass a) override { return Pass(5, a); }
    int32_t Reserved6(TPass a) override { return Pass(6, a); }
    int32_t AddEffect(const char* effectId, IACFUnknown* descriptor) override
    {
        // Recorded before the type check, so a refused effect still shows in the record.
        Record(7, Arguments(Text(effectId), descriptor != nullptr));
        auto* effect = dynamic_cast<CHostEffectDescriptor*>(descriptor);
        if (!effect)
            return Result::kNullObject;
        // The effect descriptor's information is copied with the given id into the shared
        // description. A later AddEffect with the same descriptor adds a second entry.
        CHostEffectInfo info = effect->GetInfo();
        info.m_Id = Text(effectId);
        State().m_Description.m_Effects.push_back(std::move(info));
        return Result::kSuccess;
    }
    int32_t SetManufacturerName(const char* name) override
    {
        Record(8, Text(name));
        State().m_Description.m_Manufacturer = Text(name);
        return Result::kSuccess;
    }
    int32_t AddPackageName(const char* name) override
    {
        Record(9, Text(name));
        State().m_Description.m_PackageNames.push_back(Text(name));
        return Result::kSuccess;
    }
    int32_t SetPackageVersion(uint32_t version) override
    {
        Record(10, Arguments(version));
        State().m_Description.m_PackageVersion = version;
        return Result::kSuccess;
    }

protected:
    int32_t QueryOther(const CACFUID& iid, void** out) override
    {
        // Answers only the plug-in definition id and only while that option is on, handing back
        // this collection with an extra reference.
        if (!(iid == Uid::kPluginDefinition) || !State().m_Options.m_OfferPluginDefinition)
            return Result::kNoInterface;
        *out = static_cast<IHostCollection*>(this);
        AddRef();
        return Result::kSuccess;
    }

private:
    int32_t Pass(int position, TPass a)
    {
        Record(position, Arguments(a));
        return Result::kSuccess;
    }
};

class CHostServicesObject : public THostRegistrationObject<IHostServices>
{
public:
    explicit CHostServicesObject(std::shared_ptr<CState> state)
        : THostRegistrationObject(std::move(state), "HostServices", Uid::kHostServices)
    {
    }
    int32_t Reserved3(TPass a, TPass b, TPass c) override
    {
        Record(3, Arguments(a, b, c));
        return Result::kSuccess;
    }
    int32_t Reserved4(TPass a, TPass b) override
    {
        Record(4, Arguments(a, b));
        return Result::kSuccess;
    }
};

class CHostComponentFactory : public THostRegistrationObject<IHostComponentFactory>
{
public:
    // The state is copied into the bases and moved into m_Shared only afterwards, because bases
    // are constructed before members.
    explicit CHostComponentFactory(std::shared_ptr<CState> state)
        : THostRegistrationObject(state, "ComponentFactory", Uid::kComponentFactory), m_Shared(std::move(state))
    {
    }
    int32_t CreateComponent(const CACFUID& component, IACFUnknown*, const CACFUID& iid, void** out) override
    {
        // Records with empty arguments. out is cleared first so every failure leaves it null.
        Record(3);
        *out = nullptr;
        if (!State().m_Options.m_FactoryCreatesObjects)
            return Result::kNoInterface;
        IACFUnknown* created = Create(component);
        if (!created)
            return Result::kNoInterface;
        // The query decides the result and fills out. The creating pointer is released right
        // after, so the caller keeps only what the query handed back.
        const int32_t result = created->QueryInterface(iid, out);
        created->Release();
        return result;
    }

private:
    IACFUnknown* Create(const CACFUID& component)
    {
        if (component == Uid::kCollectionComponent)
            return new CHostCollection(m_Shared);
        if (component == Uid::kEffectDescriptorComponent)
            return new CHostEffectDescriptor(m_Shared);
        if (component == Uid::kComponentDescriptorComponent)
            return new CHostComponentDescriptor(m_Shared);
        if (component == Uid::kPropertyMapComponent)
            return new CHostPropertyMap(m_Shared);
        if (component == Uid::kHostServicesComponent)
            return new CHostServicesObject(m_Shared);
        // An unknown component id gives null, which CreateComponent turns into kNoInterface.
        return nullptr;
    }
    std::shared_ptr<CState> m_Shared;
};

}  // namespace

CHostRegistrar::CHostRegistrar(CCallRecord& record, std::shared_ptr<CState> state)
    : THostObject(record, "Host", Uid::kUnknown), m_State(std::move(state))
{
}

int32_t CHostRegistrar::QueryOther(const CACFUID& iid, void** out)
{
    // Only the component-factory id is answered. Each successful query creates a new factory.
    if (!(iid == Uid::kComponentFactory) || !m_State->m_Options.m_OfferFactory)
        return Result::kNoInterface;
    // With m_FactoryAnswersNull set, success is returned without writing out.
    if (!m_State->m_Options.m_FactoryAnswersNull)
        *out = static_cast<IHostComponentFactory*>(new CHostComponentFactory(m_State));
    return Result::kSuccess;
}

}  // namespace ZephalExt::AAXHost
