#pragma once

#include "Core/CallbackHelper.h"
#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/CriticalSection.h"
#include "Core/HistoryManager.h"
#include "Core/Holder.h"
#include "Core/Serializable.h"
#include "Core/Value.h"
#include "Core/XmlDataObject.h"
#include "DSP/Collection.h"
#include "DSP/Filter.h"
#include "DSP/FilterBypassManager.h"
#include "DSP/OutputDataSync.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ProductInfo.h"
#include "Plugin/AudioPluginDefaultSettings.h"
#include "Plugin/AudioPluginModel.h"
#include "Plugin/AudioPluginPresets.h"
#include "Plugin/CurvesPublication.h"
#include "Plugin/GUIConnections.h"
#include "Plugin/MIDIController.h"
#include "Plugin/MTCaptureObjectFactory.h"
#include "Plugin/PluginGUI.h"
#include "Plugin/PluginModelLoader.h"
#include "Plugin/StaticSettings.h"
#include "Plugin/VectorMux.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Zephal::Audio::Plugin {

// The framework core of one plug-in instance. It owns the filter and the window controller, puts a
// "Bypass" parameter in front of the filter's parameters, and holds everything else an instance
// needs beside its host binding: the bypass manager, the MIDI controller, the flags that say whether
// the instance follows the global MIDI and automation settings, the program name, the undo history,
// the published outputs with their lock, and the output pacing.
//
// Threads: construction, host initialisation, detaching, destruction and the global-settings
// listeners run on the host's main thread; SetSampleRate too, before rendering starts.
// CountProcessedSamples, GetOutputDataSync and PublishDSPOutputs run on the audio thread: they do
// not throw, and only the publication locks (the internals' lock, then the announced outputs'
// providers) and allocates (new copies of the strings that changed, and of the curves and surfaces
// whose shape changed, for instance a table resized by a new precision).
class CAudioPluginInternalsBase : public virtual Serialization::ISerializable
{
public:
    using IStaticSettings = Plugin::IStaticSettings;
    using ParamInfos = Containers::IVector<DataModel::Objects::IConstParamInfo>;

    // Takes the filter (not null) and the window controller (may be null). The static settings are not
    // owned and must outlive the internals; the product information is copied (null: the filter's
    // own is used). outputRefreshRate is the rate the plug-in brings to the global settings. The
    // model loader reads the plug-in model's documents (not owned; null: none are read).
    CAudioPluginInternalsBase(DSP::IFilter* filter, double outputRefreshRate, IPluginGUI* gui,
                              const DataModel::Objects::IConstProductInfo* productInfo, IStaticSettings* staticSettings,
                              IPluginModelLoader* modelLoader = nullptr);
    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;
    // Detaches the window, deletes it and the filter, then lets go of the global settings' events.
    ~CAudioPluginInternalsBase() override;

    // The plug-in's product information: the copy handed to the constructor, else the filter's,
    // else an empty record.
    const DataModel::Objects::IConstProductInfo* GetProductInfo() const;

    // Host initialisation, once, after SetSampleRate: fills the connections record with the host
    // parameters, attaches the plug-in model to it (which reads the model documents when they exist)
    // and hands it to the window controller.
    void OnHostInitialized(IInputParams* inputs, IOutputParams* outputs);
    // Detaches the window controller and the plug-in model from the instance (before the host
    // binding goes); the model's documents are unloaded.
    void DetachGUI();

    // Main thread, before rendering: the sample rate of the pacing (data is due at the next test),
    // the bypass crossfade (10 ms) and the filter.
    void SetSampleRate(double sampleRate, bool& resetParameters);
    // Audio thread. The filter's own pacing object when it has one, else the internals'.
    DSP::IOutputDataSync* GetOutputDataSync() noexcept;
    // Audio thread, once per buffer after processing: counts the samples (unless the filter paces
    // itself) and applies a refresh rate that the global settings changed meanwhile.
    void CountProcessedSamples(int sampleCount) noexcept;
    // Audio thread, when output data is due: under the internals' lock, copies every output curve
    // and surface that the filter marked dirty and every output string that changed into its
    // holder, then clears the dirty flags and announces the changed holders. Every value of the
    // publication is stored before the first announcement. A curve or surface is copied into the
    // holder's own copy when that has the same shape (readers only ever clone it under the lock),
    // else the holder takes a new clone; a curve that combines two other published curves copies
    // nothing, as its holder's copy combines theirs (CCurvesPublication).
    void PublishDSPOutputs() noexcept;

    DSP::IFilter* GetFilter() { return m_Filter.get(); }
    IPluginGUI* GetGUI() { return m_GUI.get(); }
    DSP::CFilterBypassManager& GetBypassManager() { return m_BypassManager; }
    // "Bypass", then the filter's parameters in the filter's order.
    ParamInfos& GetInputParamInfos() { return m_InputParamInfos; }
    ParamInfos& GetOutputParamInfos() { return *m_OutputParamInfos; }
    CMIDIController& GetMIDIController() { return m_MIDIController; }
    const IPluginGUIConnections& GetConnections() const { return m_Connections; }
    Core::TValue<bool>& GetMIDIInputDefault() { return m_MIDIInputDefault; }
    Core::TValue<bool>& GetMIDIOutputDefault() { return m_MIDIOutputDefault; }
    Core::TValue<bool>& GetAutomationOutputDefault() { return m_AutomationOutputDefault; }
    const char* GetProgramName() const { return m_ProgramName; }
    void SetProgramName(const char* name) { m_ProgramName = name; }
    Serialization::CIncrementalHistoryManager& GetHistoryManager() { return m_History; }
    // The factory preset file as loaded at construction ("Presets" without one).
    const Serialization::CXmlDataObject& GetPresetsDocument() const { return m_PresetsDocument; }
    // The factory presets: those of the factory preset file when it could be loaded, else the
    // filter's built-in ones.
    IPresets& GetPresets() { return *m_Presets; }
    // The models read from the data folder's "Model" folder at host initialisation.
    CAudioPluginModel& GetPluginModel() { return m_Model; }
    CAudioPluginDefaultSettings& GetDefaultSettings() { return m_StaticSettings->GetDefaultSettings(); }
    const IAudioPluginDataPath& GetFilePaths() { return m_StaticSettings->GetFilePaths(); }
    CCurveHolders& GetOutputCurves() { return m_CurveHolders; }
    CStringHolders& GetOutputStrings() { return m_StringHolders; }
    CSurfaceHolders& GetOutputSurfaces() { return m_SurfaceHolders; }

    // The plug-in state, written and read on the main thread: "version" 2, "progName", the bypass
    // ("bypass") and the other parameters' values ("inputParams": "paramCount", "param0", ...) once
    // the host parameters are known, "MIDIInputDefault" and "MIDIOutputDefault" with the instance's
    // own MIDI settings when it does not follow the global ones ("MIDIInputSettings",
    // "MIDIOutputSettings": "settingCount", "setting0", ...), the window's state ("GUI"), the plug-in
    // model's ("model"), "AutomationOutputDefault" and the own automation settings. Writing is true
    // when every write succeeded. Reading always succeeds: every entry that is absent has its
    // default (program "Default", bypass off, parameters at their defaults, the global settings
    // followed), and counts stored in the state are never trusted: only the entries the instance
    // has are read.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // The longest state text a reader takes from a host or a file, in bytes: a state is a few
    // kilobytes, as large as a preset of the presets file at most, and parsing takes many times a
    // text's size, so a longer text is refused before it is parsed.
    static constexpr long kMaxStateTextBytes = Serialization::CXmlDataObject::kMaxFileSize;
    // The names the layers above use; our own code calls Serialize and DeSerialize.
    [[deprecated("use Serialize")]] bool WriteState(Serialization::IWriteDataStream& stream) const
    {
        return Serialize(stream);
    }
    [[deprecated("use DeSerialize")]] bool ReadState(const Serialization::IReadDataStream& stream)
    {
        return DeSerialize(stream);
    }

private:
    using BypassInfos = CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using Listener = Core::TCommand<CAudioPluginInternalsBase>;

    static BypassInfos MakeBypassInfos();
    void OnInputCCSettingsChanged();
    void OnOutputCCSettingsChanged();
    void OnAutomationSettingsChanged();
    void OnOutputRefreshRateChanged();
    void ApplyOutputRefreshRate(double hz);

    std::unique_ptr<DSP::IFilter> m_Filter;
    std::unique_ptr<IPluginGUI> m_GUI;
    DSP::CFilterBypassManager m_BypassManager;
    BypassInfos m_BypassInfos;
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo> m_InputParamInfos;
    ParamInfos* m_OutputParamInfos;
    CGUIConnections m_Connections;
    CAudioPluginModel m_Model;
    std::unique_ptr<DataModel::Objects::CProductInfo> m_ProductInfo;
    CMIDIController m_MIDIController;
    Core::TValue<bool> m_MIDIInputDefault{true};
    Core::TValue<bool> m_MIDIOutputDefault{true};
    Core::TValue<bool> m_AutomationOutputDefault{true};
    Serialization::CXmlDataObject m_PresetsDocument{"Presets", Serialization::CXmlBaseDataObject::kLayoutElements};
    Core::CCharString m_ProgramName{"User"};
    Serialization::CIncrementalHistoryManager m_History;
    IStaticSettings* m_StaticSettings;
    System::CCriticalSection m_Lock;
    CCurveHolders m_CurveHolders;
    CStringHolders m_StringHolders;
    CSurfaceHolders m_SurfaceHolders;
    CCurvesPublication m_CurvesPublication;
    // The curves found dirty by one publication, gathered in one sweep of the filter's flags; sized
    // once for every curve, so a publication allocates nothing for it.
    std::vector<Core::IDirty*> m_DirtyCurves;
    std::vector<unsigned char> m_StringChanged;
    Listener m_InputCCListener{this, &CAudioPluginInternalsBase::OnInputCCSettingsChanged};
    Listener m_OutputCCListener{this, &CAudioPluginInternalsBase::OnOutputCCSettingsChanged};
    Listener m_AutomationListener{this, &CAudioPluginInternalsBase::OnAutomationSettingsChanged};
    Listener m_RefreshRateListener{this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged};
    // Keep the four listeners on the global settings' events while the internals live (also when
    // construction stops half-way).
    CoreUtilities::CCallbackHelper m_InputCCConnection;
    CoreUtilities::CCallbackHelper m_OutputCCConnection;
    CoreUtilities::CCallbackHelper m_AutomationConnection;
    CoreUtilities::CCallbackHelper m_RefreshRateConnection;
    DSP::COutputDataSync m_OutputDataSync;
    // A rate the global settings changed to, waiting for the audio thread (NaN: none).
    std::atomic<double> m_PendingRefreshRate;
    std::unique_ptr<IPresets> m_Presets;
};

// The internals of an instance of this plug-in module: the base over the process-wide static
// settings (GetStaticSettings), which it holds for its lifetime.
class CAudioPluginInternals : private Core::THolder<std::shared_ptr<IStaticSettings>>, public CAudioPluginInternalsBase
{
public:
    CAudioPluginInternals(DSP::IFilter* filter, double outputRefreshRate, IPluginGUI* gui,
                          const DataModel::Objects::IConstProductInfo* productInfo,
                          IPluginModelLoader* modelLoader = nullptr);
};

}  // namespace Zephal::Audio::Plugin
