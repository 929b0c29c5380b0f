#pragma once

#include "AAXHost/HostObject.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZephalExt::AAXHost {

// One algorithm-context field as a component declared it.
struct CHostFieldInfo
{
    enum EKind
    {
        kDataInPort,
        kAudioIn,
        kAudioOut,
        kBufferLength,
        kMIDINode
    };
    EKind m_Kind;
    int32_t m_Field;
    int32_t m_PacketSize = 0;  // data-in ports
    int32_t m_PortOrNodeKind = 0;
    std::string m_Name;  // MIDI nodes
    uint32_t m_Mask = 0;
};

struct CHostComponentInfo
{
    std::vector<CHostFieldInfo> m_Fields;
    std::vector<std::pair<int32_t, int32_t>> m_Properties;  // in the order they were added
    void* m_ProcessProcedure = nullptr;

    // The value of a property, or fallback when the component has none of that id.
    int32_t GetProperty(int32_t id, int32_t fallback = 0) const;
};

struct CHostEffectInfo
{
    std::string m_Id;
    std::vector<std::string> m_Names;
    std::map<int32_t, void*> m_Procedures;
    std::vector<CHostComponentInfo> m_Components;
};

// Everything the module told the host while it registered.
struct CHostDescription
{
    std::string m_Manufacturer;
    std::vector<std::string> m_PackageNames;
    uint32_t m_PackageVersion = 0;
    std::vector<CHostEffectInfo> m_Effects;
};

// How the host's registration objects answer; tests change them to reach failure paths.
struct CHostRegistrationOptions
{
    bool m_OfferFactory = true;           // the host's IACFUnknown answers the factory query
    bool m_FactoryAnswersNull = false;    // ... with success but no factory
    bool m_FactoryCreatesObjects = true;  // the factory creates components
    bool m_OfferPluginDefinition = true;  // the collection answers the plug-in definition query
};

// The host's IACFUnknown for start-up and registration. The description it collects and the number
// of host objects alive are shared with the objects it creates.
class CHostRegistrar : public THostObject<IACFUnknown>
{
public:
    struct CState
    {
        explicit CState(CCallRecord& record) : m_Record(record) {}
        CCallRecord& m_Record;
        CHostRegistrationOptions m_Options;
        CHostDescription m_Description;
        std::atomic<int> m_LiveObjects{0};
    };

    CHostRegistrar(CCallRecord& record, std::shared_ptr<CState> state);

protected:
    int32_t QueryOther(const CACFUID& iid, void** out) override;

private:
    std::shared_ptr<CState> m_State;
};

}  // namespace ZephalExt::AAXHost
