/*
 * Ties one plug-in instance's DSP filter, host parameters, GUI and model to the shared global
 * settings. The constructor puts a bypass parameter ahead of the filter's inputs, subscribes to
 * the global settings' change events and copies those settings into the MIDI controller.
 * OnHostInitialized then fills the connection table that the model and GUI read. Global
 * refresh-rate changes wait in an atomic until the next SetSampleRate or CountProcessedSamples
 * call. PublishDSPOutputs copies changed filter outputs into the holders under m_Lock before
 * notifying, and Serialize and DeSerialize carry the instance state.
 */
#include "Plugin/AudioPluginInternals.h"

#include "Core/DataStream.h"
#include "Core/IndexedName.h"
#include "Core/MemDataObject.h"
#include "Core/VectorSerializer.h"
#include "DataModel/EnumToText.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginDefaultSettings.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Zephal::Audio::Plugin {

using Core::CAutoLock;
using DataModel::Objects::CParamInfo;
using Serialization::TVectorDeSerializer;
using Serialization::TVectorSerializer;

namespace {

// Passed to m_History.SetMaxStates in the constructor.
constexpr int kMaxHistoryStates = 128;
// Bypass ramp length in milliseconds, set again on each SetSampleRate.
constexpr float kBypassRampMs = 10.0f;

// NaN marks that no rate is pending. No accepted rate is NaN, so isnan tells an empty slot from a
// waiting rate.
double NoPendingRate()
{
    return std::numeric_limits<double>::quiet_NaN();
}

// Two texts differ when exactly one is null or their bytes differ.
bool TextsDiffer(const char* a, const char* b)
{
    // Examples: null and null do not differ, null and "" differ, and "a" and "a" do not differ.
    if (a == nullptr || b == nullptr)
        return a != b;
    return std::strcmp(a, b) != 0;
}

// Version 2 states carry the automation keys; DeSerialize reads them only when the stored version
// is above 1.
constexpr int kStateVersion = 2;
constexpr const char* kSettingName = "setting";

// The state of an object that has none: an empty sub-object.
class CEmptyState : public virtual Serialization::ISerializable
{
public:
    // Written in place of "GUI" when there is no GUI, so the key is present either way.
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// The values of the host input parameters after the bypass: "paramCount", then "param0", "param1",
// ... for parameters 1, 2, ... The stored count is never used to size anything: reading walks the
// instance's own parameters, and an absent value gives the parameter's default.
class CInputParamsSerializer : public virtual Serialization::ISerializable
{
public:
    explicit CInputParamsSerializer(IInputParams& params) : m_Params(params) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        // Parameter 0 is the bypass, which is written separately as "bypass". Example: 4
        // parameters give paramCount 3, with param0..param2 taken from parameters 1..3. With only
        // the bypass, nothing is written.
        const int count = m_Params.GetCount() - 1;
        if (count < 1)
            return true;
        bool result = stream.WriteInt("paramCount", count);
        for (int i = 0; i < count; ++i) {
            const float value = m_Params.GetAt(i + 1).Get();
            result = stream.WriteFloat(Serialization::MakeIndexedName("param", i), value) && result;
        }
        return result;
    }

    // True when "paramCount" was present, or when there is nothing to read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const int count = m_Params.GetCount() - 1;
        if (count < 1)
            return true;
        int stored = 0;
        const bool counted = stream.ReadInt("paramCount", stored);
        for (int i = 0; i < count; ++i) {
            DataModel::Objects::ICaptureParam& param = m_Params.GetAt(i + 1);
            // Each parameter starts from its default, so a missing or short stream still leaves
            // every parameter set.
            float value = param.GetInfo().GetDefault();
            stream.ReadFloat(Serialization::MakeIndexedName("param", i), value);
            param.Set(value);
        }
        return counted;
    }

private:
    IInputParams& m_Params;
};

// A flag saying whether the instance follows the global settings, and the instance's own settings
// when it does not.
bool WriteSettings(Serialization::IWriteDataStream& stream, const char* flagName, bool followsGlobal,
                   const char* listName, const Serialization::ISerialize& list)
{
    // The flag is written first, and the list only when the instance does not follow the global
    // settings, in the form ReadSettings expects.
    bool result = stream.WriteBool(flagName, followsGlobal);
    if (!followsGlobal)
        result = stream.WriteObject(listName, list) && result;
    return result;
}

// Reads the flag (true when absent) and, when the instance has its own settings, reads them over
// the ones it holds (entries that are absent keep their values).
void ReadSettings(const Serialization::IReadDataStream& stream, const char* flagName, Core::TValue<bool>& flag,
                  const char* listName, Serialization::IDeSerialize&& list)
{
    bool followsGlobal = true;
    stream.ReadBool(flagName, followsGlobal);
    flag.Set(followsGlobal);
    // The list is read over the current entries, so the caller must put the starting values in
    // place first; DeSerialize copies the global ones in just before.
    if (!followsGlobal)
        stream.ReadObject(listName, list);
}

}  // namespace

CAudioPluginInternalsBase::BypassInfos CAudioPluginInternalsBase::MakeBypassInfos()
{
    // A single boolean parameter with range 0 to 1 and default 0, with a text for each state.
    const CParamInfo bypass(DataModel::Objects::kParamBoolean, 0.0f, 1.0f, 0.0f, "Bypass", "", "",
                            new DataModel::Objects::CEnumToText("Off;On", 0), 1);
    return BypassInfos(1, &bypass);
}

// Input infos chain the bypass ahead of the filter's inputs, so input parameter 0 is the bypass
// everywhere below, and the MIDI controller is sized from these chained counts. The three holder
// sets share m_Lock with PublishDSPOutputs. m_DirtyCurves and m_StringChanged are sized here to
// the curve and string counts, so publication only indexes them. The four connections attach this
// instance's listeners to the global settings' events.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(DSP::IFilter* filter, double outputRefreshRate, IPluginGUI* gui,
                                                     const DataModel::Objects::IConstProductInfo* productInfo,
                                                     IStaticSettings* staticSettings, IPluginModelLoader* modelLoader)
    : m_Filter(filter), m_GUI(gui), m_BypassInfos(MakeBypassInfos()),
      m_InputParamInfos(&m_BypassInfos, &filter->GetInputParamInfos()),
      m_OutputParamInfos(&filter->GetOutputParamInfos()), m_Model(modelLoader),
      m_MIDIController(m_InputParamInfos.GetCount(), m_OutputParamInfos->GetCount()), m_History(this),
      m_StaticSettings(staticSettings),
      m_CurveHolders(filter->GetOutputCurveInfos(), filter->GetOutputCurves(), &m_Lock),
      m_StringHolders(filter->GetOutputStringInfos(), filter->GetOutputStrings(), &m_Lock),
      m_SurfaceHolders(filter->GetOutputSurfaceInfos(), filter->GetOutputSurfaces(), &m_Lock),
      m_CurvesPublication(m_CurveHolders, filter->GetOutputCurves()),
      m_DirtyCurves(static_cast<std::size_t>(m_CurveHolders.GetCount()), nullptr),
      m_StringChanged(static_cast<std::size_t>(filter->GetOutputStringInfos().GetCount()), 0),
      m_InputCCConnection(staticSettings->GetDefaultSettings().GetInputCCSettingsChangedEvent(), &m_InputCCListener),
      m_OutputCCConnection(staticSettings->GetDefaultSettings().GetOutputCCSettingsChangedEvent(), &m_OutputCCListener),
      m_AutomationConnection(staticSettings->GetDefaultSettings().GetAutomationSettingsChangedEvent(),
                             &m_AutomationListener),
      m_RefreshRateConnection(staticSettings->GetDefaultSettings().GetOutputRefreshRateChangedEvent(),
                              &m_RefreshRateListener),
      m_PendingRefreshRate(NoPendingRate())
{
    CAudioPluginDefaultSettings& global = m_StaticSettings->GetDefaultSettings();
    // A given product info is rebuilt as an owned object from its four texts, and GetProductInfo
    // prefers it over the filter's.
    if (productInfo != nullptr)
        m_ProductInfo = std::make_unique<DataModel::Objects::CProductInfo>(
            productInfo->GetName(), productInfo->GetVersion(), productInfo->GetLegalNotice(),
            productInfo->GetDescription());
    m_History.SetMaxStates(kMaxHistoryStates);

    // An invalid rate is ignored. A valid one becomes the fallback rate the shared settings use
    // for every instance.
    global.SetDefaultOutputRefreshRate(outputRefreshRate);
    m_StaticSettings->LoadGlobalSettings(m_InputParamInfos, *m_OutputParamInfos);
    // The instance starts with the global mappings and switches; the change listeners keep them in
    // step while the follow flags are set.
    global.GetInputCCSettings(m_MIDIController.GetInputCCSettings());
    global.GetOutputCCSettings(m_MIDIController.GetOutputCCSettings());
    global.GetAutomationSettings(m_MIDIController.GetAutomationSettings());
    // Applied directly here rather than through the pending slot.
    ApplyOutputRefreshRate(global.GetOutputRefreshRate());
    // Uses XML presets when the factory presets file loads, and the legacy presets otherwise.
    if (m_PresetsDocument.LoadFile(m_StaticSettings->GetFilePaths().GetFactoryPresetsFilePath()))
        m_Presets = std::make_unique<CAudioPluginXMLPresets>(this);
    else
        m_Presets = std::make_unique<CAudioPluginLegacyPresets>(this);
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
    // The GUI and the model are cut off from m_Connections first, since that table points into the
    // filter and the holders released below.
    if (m_GUI)
        m_GUI->SetConnections(nullptr);
    m_Model.Attach(nullptr);
    m_GUI.reset();
    m_Filter.reset();
    m_ProductInfo.reset();
    m_Presets.reset();
}

// Never returns null: it gives the owned copy, else the filter's own info, else a static empty
// one.
const DataModel::Objects::IConstProductInfo* CAudioPluginInternalsBase::GetProductInfo() const
{
    if (m_ProductInfo)
        return m_ProductInfo.get();
    if (m_Filter)
        return &m_Filter->GetObjectInfo();
    static const DataModel::Objects::CProductInfo empty("", "", "", "");
    return &empty;
}

void CAudioPluginInternalsBase::OnHostInitialized(IInputParams* inputs, IOutputParams* outputs)
{
    // The GUI and the model take their pointers from this table. Until this call the input
    // parameters are unknown, so Serialize and DeSerialize skip the parameter values.
    m_Connections.m_ProductInfo = GetProductInfo();
    m_Connections.m_ProcessInfo = m_Filter ? &m_Filter->GetProcessInfo() : nullptr;
    m_Connections.m_InputParams = inputs;
    m_Connections.m_OutputParams = outputs;
    m_Connections.m_OutputStrings = &m_StringHolders;
    m_Connections.m_OutputCurves = &m_CurveHolders;
    m_Connections.m_OutputSurfaces = &m_SurfaceHolders;
    m_Connections.m_MIDIController = &m_MIDIController;
    m_Connections.m_DefaultSettings = &m_StaticSettings->GetDefaultSettings();
    m_Connections.m_MIDIInputDefault = &m_MIDIInputDefault;
    m_Connections.m_MIDIOutputDefault = &m_MIDIOutputDefault;
    m_Connections.m_AutomationOutputDefault = &m_AutomationOutputDefault;
    m_Connections.m_DataPath = &m_StaticSettings->GetFilePaths();
    m_Connections.m_PluginState = this;
    m_Connections.m_HistoryManager = &m_History;
    m_Connections.m_Presets = m_Presets.get();
    m_Connections.m_PluginModel = &m_Model;
    m_Model.Attach(&m_Connections);
    if (m_GUI)
        m_GUI->SetConnections(&m_Connections);
}

void CAudioPluginInternalsBase::DetachGUI()
{
    // Undoes the last two steps of OnHostInitialized; the table itself keeps its pointers.
    if (m_GUI)
        m_GUI->SetConnections(nullptr);
    m_Model.Attach(nullptr);
}

void CAudioPluginInternalsBase::OnInputCCSettingsChanged()
{
    // Copies only while the instance follows the global input mapping; an instance with its own
    // mapping keeps it.
    if (m_MIDIInputDefault.Get())
        m_StaticSettings->GetDefaultSettings().GetInputCCSettings(m_MIDIController.GetInputCCSettings());
}

void CAudioPluginInternalsBase::OnOutputCCSettingsChanged()
{
    if (m_MIDIOutputDefault.Get())
        m_StaticSettings->GetDefaultSettings().GetOutputCCSettings(m_MIDIController.GetOutputCCSettings());
}

void CAudioPluginInternalsBase::OnAutomationSettingsChanged()
{
    if (m_AutomationOutputDefault.Get())
        m_StaticSettings->GetDefaultSettings().GetAutomationSettings(m_MIDIController.GetAutomationSettings());
}

// A second change that arrives before the first is picked up overwrites it, so only the latest
// rate is applied.
void CAudioPluginInternalsBase::OnOutputRefreshRateChanged()
{
    // The pacing belongs to the audio thread once rendering runs: the new rate waits there.
    m_PendingRefreshRate.store(m_StaticSettings->GetDefaultSettings().GetOutputRefreshRate());
}

void CAudioPluginInternalsBase::ApplyOutputRefreshRate(double hz)
{
    // Sets both the instance's own sync and the filter's, whichever one GetOutputDataSync hands
    // out.
    m_OutputDataSync.SetRefreshRate(hz);
    if (m_Filter && m_Filter->GetOutputDataSync() != nullptr)
        m_Filter->GetOutputDataSync()->SetRefreshRate(hz);
}

void CAudioPluginInternalsBase::SetSampleRate(double sampleRate, bool& resetParameters)
{
    // exchange takes the pending rate and empties the slot in one step, so each waiting rate is
    // applied once.
    const double pending = m_PendingRefreshRate.exchange(NoPendingRate());
    if (!std::isnan(pending))
        ApplyOutputRefreshRate(pending);
    m_OutputDataSync.SetSampleRate(sampleRate);
    m_BypassManager.SetSampleRate(sampleRate);
    m_BypassManager.SetRampDuration(kBypassRampMs);
    if (m_Filter) {
        m_Filter->SetSampleRate(sampleRate, resetParameters);
        // The filter has made room for its largest curves at this rate: so do the holders' copies.
        CAutoLock guard(m_Lock);
        // Reserve runs under m_Lock because PublishDSPOutputs writes the same copies under it.
        m_CurvesPublication.Reserve(m_Filter->GetOutputCurves());
    }
}

DSP::IOutputDataSync* CAudioPluginInternalsBase::GetOutputDataSync() noexcept
{
    DSP::IOutputDataSync* own = m_Filter ? m_Filter->GetOutputDataSync() : nullptr;
    return own != nullptr ? own : &m_OutputDataSync;
}

void CAudioPluginInternalsBase::CountProcessedSamples(int sampleCount) noexcept
{
    // A relaxed load checks cheaply for a waiting rate, and the exchange then claims it. The
    // second isnan check covers a rate that SetSampleRate claimed in between.
    if (!std::isnan(m_PendingRefreshRate.load(std::memory_order_relaxed))) {
        const double pending = m_PendingRefreshRate.exchange(NoPendingRate());
        if (!std::isnan(pending))
            ApplyOutputRefreshRate(pending);
    }
    // Samples are counted on the instance's sync only when it is the one GetOutputDataSync
    // returns.
    if (!m_Filter || m_Filter->GetOutputDataSync() == nullptr)
        m_OutputDataSync.AddSamples(sampleCount);
}

void CAudioPluginInternalsBase::PublishDSPOutputs() noexcept
{
    if (!m_Filter)
        return;
    DSP::IFilter& filter = *m_Filter;
    DSP::IFilter::Functions& curves = filter.GetOutputCurves();
    DSP::IFilter::DirtyFlags& curvesDirty = filter.GetOutputCurvesDirty();
    DSP::IFilter::BinaryFunctions& surfaces = filter.GetOutputSurfaces();
    DSP::IFilter::DirtyFlags& surfacesDirty = filter.GetOutputSurfacesDirty();
    Containers::IValueVector<const char*>& strings = filter.GetOutputStrings();
    const int curveCount = m_CurveHolders.GetCount();
    const int surfaceCount = m_SurfaceHolders.GetCount();
    const int stringCount = m_StringHolders.GetCount();

    CAutoLock guard(m_Lock);
    // A copy that cannot be made (memory exhausted) ends the publication here; the lock is released
    // and the dirty flags not yet cleared make the next publication try again.
    try {
        // A curve's entry holds its flag when the flag was set (and the curve is stored), null
        // otherwise.
        for (int i = 0; i < curveCount; ++i) {
            // The first three loops copy every changed output, and the last three clear flags and
            // notify, so listeners see a complete set. m_DirtyCurves records which curve flags
            // were seen set, so a curve flag set after its copy pass is not cleared here and that
            // curve goes out next time.
            Core::IDirty& dirty = curvesDirty.GetAt(i);
            const bool isDirty = dirty.IsDirty();
            m_DirtyCurves[static_cast<std::size_t>(i)] = isDirty ? &dirty : nullptr;
            if (isDirty)
                m_CurvesPublication.Store(i, curves.GetAt(i));
        }
        for (int i = 0; i < surfaceCount; ++i)
            if (surfacesDirty.GetAt(i).IsDirty())
                m_SurfaceHolders.GetHolder(i).GetStoredValue().StoreCopy(surfaces.GetAt(i));
        for (int i = 0; i < stringCount; ++i) {
            CStringHolders::Holder::StoredValue& stored = m_StringHolders.GetHolder(i).GetStoredValue();
            const char* text = strings.GetAt(i);
            // Strings have no dirty flags, so the stored text is compared with the filter's; for
            // example, a null stored value and "" count as changed.
            const bool changed = TextsDiffer(stored.Peek(), text);
            m_StringChanged[static_cast<std::size_t>(i)] = changed ? 1 : 0;
            if (changed)
                stored.SetValue(text);
        }
        for (int i = 0; i < curveCount; ++i) {
            if (Core::IDirty* dirty = m_DirtyCurves[static_cast<std::size_t>(i)];
                dirty != nullptr && dirty->IsDirty()) {
                dirty->ClearDirty();
                m_CurveHolders.GetHolder(i).NotifyValueChanged();
            }
        }
        for (int i = 0; i < surfaceCount; ++i) {
            if (Core::IDirty& dirty = surfacesDirty.GetAt(i); dirty.IsDirty()) {
                dirty.ClearDirty();
                m_SurfaceHolders.GetHolder(i).NotifyValueChanged();
            }
        }
        for (int i = 0; i < stringCount; ++i) {
            if (m_StringChanged[static_cast<std::size_t>(i)] != 0) {
                m_StringHolders.GetHolder(i).NotifyValueChanged();
                // The mark is cleared after the notify, which leaves every entry at 0 for the next
                // publication.
                m_StringChanged[static_cast<std::size_t>(i)] = 0;
            }
        }
    } catch (...) {
    }
}

bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int version = kStateVersion;
    // Key order is version, progName, then bypass and inputParams (only with host parameters), the
    // MIDI input and output settings, GUI, model, and last the automation settings. Each write
    // runs before "&& result", so one failure does not skip the rest.
    bool result = stream.WriteInt("version", version);
    result = stream.WriteString("progName", m_ProgramName) && result;
    if (IInputParams* inputs = m_Connections.GetInputParams()) {
        // The bypass is parameter 0; with no parameters, 0 is written.
        const float bypass = inputs->GetCount() > 0 ? inputs->GetAt(0).Get() : 0.0f;
        result = stream.WriteFloat("bypass", bypass) && result;
        result = stream.WriteObject("inputParams", CInputParamsSerializer(*inputs)) && result;
    }
    result = WriteSettings(stream, "MIDIInputDefault", m_MIDIInputDefault.Get(), "MIDIInputSettings",
                           TVectorSerializer<CMIDICCSettingVector>(
                               &m_MIDIController.GetInputCCSettingList().GetVector(), kSettingName)) &&
             result;
    result = WriteSettings(stream, "MIDIOutputDefault", m_MIDIOutputDefault.Get(), "MIDIOutputSettings",
                           TVectorSerializer<CMIDICCSettingVector>(
                               &m_MIDIController.GetOutputCCSettingList().GetVector(), kSettingName)) &&
             result;
    const CEmptyState empty;
    result = stream.WriteObject("GUI", m_GUI ? static_cast<const Serialization::ISerialize&>(*m_GUI) : empty) && result;
    result = stream.WriteObject("model", m_Model) && result;
    result =
        WriteSettings(stream, "AutomationOutputDefault", m_AutomationOutputDefault.Get(), "AutomationOutputSettings",
                      TVectorSerializer<CAutomationSettingVector>(
                          &m_MIDIController.GetAutomationSettingList().GetVector(), kSettingName)) &&
        result;
    return result;
}

bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    // An absent version leaves 0, so the automation keys below are not read.
    stream.ReadInt("version", version);

    char* name = nullptr;
    if (stream.ReadString("progName", name)) {
        const std::unique_ptr<char[]> owned(name);
        m_ProgramName = name;
    } else {
        m_ProgramName = "Default";
    }

    if (IInputParams* inputs = m_Connections.GetInputParams()) {
        float bypass = 0.0f;
        stream.ReadFloat("bypass", bypass);
        if (inputs->GetCount() > 0)
            inputs->GetAt(0).Set(bypass);
        CInputParamsSerializer params(*inputs);
        // When "inputParams" cannot be read, an empty stream puts every parameter at its default.
        if (!stream.ReadObject("inputParams", params))
            params.DeSerialize(Serialization::CMemDataObject());
    }

    CAudioPluginDefaultSettings& global = m_StaticSettings->GetDefaultSettings();
    // The global mapping is copied in before ReadSettings, so entries absent from an instance's
    // own list take the global values.
    global.GetInputCCSettings(m_MIDIController.GetInputCCSettings());
    ReadSettings(
        stream, "MIDIInputDefault", m_MIDIInputDefault, "MIDIInputSettings",
        TVectorDeSerializer<CMIDICCSettingVector>(&m_MIDIController.GetInputCCSettingList().GetVector(), kSettingName));
    global.GetOutputCCSettings(m_MIDIController.GetOutputCCSettings());
    ReadSettings(stream, "MIDIOutputDefault", m_MIDIOutputDefault, "MIDIOutputSettings",
                 TVectorDeSerializer<CMIDICCSettingVector>(&m_MIDIController.GetOutputCCSettingList().GetVector(),
                                                           kSettingName));

    // When their key cannot be read, the GUI and the model fall back to what they read from an
    // empty stream.
    if (m_GUI && !stream.ReadObject("GUI", *m_GUI))
        m_GUI->DeSerialize(Serialization::CMemDataObject());
    if (!stream.ReadObject("model", m_Model))
        m_Model.DeSerialize(Serialization::CMemDataObject());

    global.GetAutomationSettings(m_MIDIController.GetAutomationSettings());
    // Set before reading, so states from version 1, which have no automation keys, follow the
    // global switches.
    m_AutomationOutputDefault.Set(true);
    if (version > 1)
        ReadSettings(stream, "AutomationOutputDefault", m_AutomationOutputDefault, "AutomationOutputSettings",
                     TVectorDeSerializer<CAutomationSettingVector>(
                         &m_MIDIController.GetAutomationSettingList().GetVector(), kSettingName));
    // Always true, since every missing key has a fallback above.
    return true;
}

// The holder base keeps the shared_ptr from GetStaticSettings for the instance's whole life. The
// base class receives the raw pointer from it, which relies on the holder base being built first.
CAudioPluginInternals::CAudioPluginInternals(DSP::IFilter* filter, double outputRefreshRate, IPluginGUI* gui,
                                             const DataModel::Objects::IConstProductInfo* productInfo,
                                             IPluginModelLoader* modelLoader)
    : Core::THolder<std::shared_ptr<IStaticSettings>>(GetStaticSettings()),
      CAudioPluginInternalsBase(filter, outputRefreshRate, gui, productInfo, GetHeld().get(), modelLoader)
{
}

}  // namespace Zephal::Audio::Plugin
