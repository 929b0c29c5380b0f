/*
 * Builds the two preset lists that a plug-in instance offers: entries "Preset<i>" of the factory
 * preset document, and the filter's built-in legacy presets. Each list constructor sizes its
 * vector once and hands every element the internals and its index through SetUp. The elements then
 * do their work only when GetName or Load is called, reading through those internals at that
 * moment. An XML preset reads its entry straight into the internals; a legacy preset writes its
 * values to the host input parameters, leaving index 0 (the bypass) for the bypass switch.
 */
#include "Plugin/AudioPluginPresets.h"

#include "Core/DataStream.h"
#include "Core/IndexedName.h"
#include "Core/Random.h"
#include "Core/XmlDataObject.h"
#include "Plugin/AudioPluginInternals.h"

#include <memory>

namespace Zephal::Audio::Plugin {

namespace {

constexpr const char* kPresetName = "Preset";
// The shortest preset entry a file can hold: "<Preset0/>".
constexpr long kMinPresetBytes = 10;

// Shared guard for the legacy list and its presets: null when there is no instance or no filter,
// so callers treat either case as an empty list.
const DSP::ILegacyPresets* LegacyPresetsOf(CAudioPluginInternalsBase* internals)
{
    if (internals == nullptr || internals->GetFilter() == nullptr)
        return nullptr;
    return &internals->GetFilter()->GetLegacyPresets();
}

}  // namespace

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* name = nullptr;
    if (!stream.ReadString("progName", name))
        return false;
    // Frees the buffer that ReadString handed back when the method returns; on a failed read
    // nothing is wrapped and m_Name keeps its old text.
    const std::unique_ptr<char[]> owned(name);
    m_Name = name;
    return true;
}

const char* CAudioPluginXMLPreset::GetName()
{
    if (m_Internals == nullptr)
        return "";
    // A fresh reader on each call, so only this entry's "progName" can set the name.
    CProgramNameDeSerializer name;
    if (m_Internals->GetPresetsDocument().ReadObject(Serialization::MakeIndexedName(kPresetName, m_Index), name))
        m_Name = name.GetName();
    return m_Name;
}

void CAudioPluginXMLPreset::Load()
{
    // Reads the whole entry into the instance; when the entry is missing, ReadObject changes
    // nothing.
    if (m_Internals != nullptr)
        m_Internals->GetPresetsDocument().ReadObject(Serialization::MakeIndexedName(kPresetName, m_Index),
                                                     *m_Internals);
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* internals)
{
    const Serialization::CXmlDataObject& document = internals->GetPresetsDocument();
    int count = 0;
    // A failed read leaves count at 0, so a document without "PresetCount" yields no presets.
    document.ReadInt("PresetCount", count);
    // Every preset takes at least an element of its own ("<Preset0/>") in the file: a count that the
    // file cannot hold is damage, like a negative one.
    const long room = document.GetLoadedSize() / kMinPresetBytes;
    // Example: a 95-byte document gives room 9, so a "PresetCount" of 12 is dropped to 0 rather
    // than cut to 9.
    if (count < 0 || count > Serialization::kMaxStoredCount || count > room)
        count = 0;
    GetVector().Resize(count, true);
    for (int i = 0; i < count; ++i)
        GetVector()[i].SetUp(internals, i);
}

const char* CAudioPluginLegacyPreset::GetName()
{
    const DSP::ILegacyPresets* presets = LegacyPresetsOf(m_Internals);
    // The index is checked against the filter's current count on every call, not only at
    // construction.
    if (presets == nullptr || m_Index < 0 || m_Index >= presets->GetCount())
        return "";
    const char* name = presets->GetAt(m_Index)->GetName();
    return name != nullptr ? name : "";
}

void CAudioPluginLegacyPreset::Load()
{
    const DSP::ILegacyPresets* presets = LegacyPresetsOf(m_Internals);
    if (presets == nullptr || m_Index < 0 || m_Index >= presets->GetCount())
        return;
    const DSP::ILegacyPreset& preset = *presets->GetAt(m_Index);
    IInputParams* host = m_Internals->GetConnections().GetInputParams();
    // Parameters are touched only once the host list exists and holds at least the bypass at index
    // 0.
    if (host != nullptr && host->GetCount() > 0) {
        host->GetAt(0).Set(0.0f);
        const Containers::IConstValueVector<float>& values = preset.GetValues();
        const int count = host->GetCount();
        switch (preset.GetPresetType()) {
        case 0:
            // Stored value i-1 goes to host parameter i, stopping at the shorter list. With 5 host
            // parameters and 3 values, parameters 1 to 3 are set and parameter 4 is left as it
            // was.
            for (int i = 1; i < count && i - 1 < values.GetCount(); ++i)
                host->GetAt(i).Set(values.GetAt(i - 1));
            break;
        case 1:
            CoreUtilities::SeedRandom();
            for (int i = 1; i < count && i - 1 < values.GetCount(); ++i) {
                // In this kind a stored 0 leaves the parameter unchanged; any other value draws a
                // new value between the parameter's own min and max.
                if (values.GetAt(i - 1) == 0.0f)
                    continue;
                const DataModel::Objects::IConstParamInfo& info = host->GetAt(i).GetInfo();
                host->GetAt(i).Set(CoreUtilities::RandomFloat(info.GetMin(), info.GetMax()));
            }
            break;
        // Other kinds set no parameter, but the program name below is still taken.
        default:
            break;
        }
    }
    // Runs even when no host parameters exist yet, so the name changes in every case that passes
    // the index check.
    m_Internals->SetProgramName(preset.GetName());
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* internals)
{
    const DSP::ILegacyPresets* presets = LegacyPresetsOf(internals);
    // Without a filter the list is empty.
    const int count = presets != nullptr ? presets->GetCount() : 0;
    GetVector().Resize(count, true);
    for (int i = 0; i < count; ++i)
        GetVector()[i].SetUp(internals, i);
}

}  // namespace Zephal::Audio::Plugin
