#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/HistoryManager.h"
#include "Core/Serializable.h"
#include "Core/Value.h"
#include "DSP/ProcessInfo.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ProductInfo.h"
#include "Plugin/MTCaptureObjectFactory.h"

namespace Zephal::Audio::Plugin {

class IAudioPluginDataPath;
class IAudioPluginDefaultSettings;
class IAudioPluginModel;
class IMIDIController;
class IPreset;

// The host parameters as the framework sees them: captured floats in each parameter's own range,
// the bypass first among the inputs.
using IInputParams = Containers::IVector<DataModel::Objects::ICaptureParam>;
using IOutputParams = Containers::IVector<DataModel::Objects::IConstCaptureParam>;
using IPresets = Containers::IVector<IPreset>;

// Everything of an instance that the window and the plug-in model show, edit or expose, in one
// record of pointers that it does not own. Empty (every getter null) until host initialisation,
// then filled once; every pointer stays valid while the instance lives. Read on the main thread
// and, by the plug-in model, on the model's worker thread.
//
// Threads. Every getter: main thread or the plug-in model's worker thread; no allocation, no lock.
// What the pointers reach keeps its own contract: the output holders are read on those two threads
// under the instance's shared lock (MTCaptureObjectFactory.h), the input parameters are set there
// and, through MIDI input, on the audio thread.
class IPluginGUIConnections
{
public:
    virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    virtual IInputParams* GetInputParams() const = 0;
    virtual IOutputParams* GetOutputParams() const = 0;
    virtual IConstStringHolders* GetOutputStrings() const = 0;
    virtual IConstCurveHolders* GetOutputCurves() const = 0;
    virtual IConstSurfaceHolders* GetOutputSurfaces() const = 0;
    virtual IAudioPluginModel* GetPluginModel() const = 0;
    virtual Serialization::ISerializable* GetPluginState() const = 0;
    virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
    virtual IMIDIController* GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
    virtual Core::TValue<bool>* GetMIDIInputDefault() const = 0;
    virtual Core::TValue<bool>* GetMIDIOutputDefault() const = 0;
    virtual Core::TValue<bool>* GetAutomationOutputDefault() const = 0;
    virtual IPresets* GetPresets() const = 0;
    virtual const IAudioPluginDataPath* GetDataPath() const = 0;
    virtual ~IPluginGUIConnections() = default;
};

// The record as seventeen public pointers, all null at first; its getters keep the interface's
// contract, and the pointers are written only on the main thread while no reader has the record.
class CGUIConnections : public IPluginGUIConnections
{
public:
    CGUIConnections() = default;
    CGUIConnections(const CGUIConnections&) = default;
    CGUIConnections& operator=(const CGUIConnections&) = default;
    ~CGUIConnections() override = default;

    const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return m_ProductInfo; }
    const DSP::IProcessInfo* GetProcessInfo() const override { return m_ProcessInfo; }
    IInputParams* GetInputParams() const override { return m_InputParams; }
    IOutputParams* GetOutputParams() const override { return m_OutputParams; }
    IConstStringHolders* GetOutputStrings() const override { return m_OutputStrings; }
    IConstCurveHolders* GetOutputCurves() const override { return m_OutputCurves; }
    IConstSurfaceHolders* GetOutputSurfaces() const override { return m_OutputSurfaces; }
    IAudioPluginModel* GetPluginModel() const override { return m_PluginModel; }
    Serialization::ISerializable* GetPluginState() const override { return m_PluginState; }
    Serialization::IHistoryManager* GetHistoryManager() const override { return m_HistoryManager; }
    IMIDIController* GetMIDIController() const override { return m_MIDIController; }
    IAudioPluginDefaultSettings* GetDefaultSettings() const override { return m_DefaultSettings; }
    Core::TValue<bool>* GetMIDIInputDefault() const override { return m_MIDIInputDefault; }
    Core::TValue<bool>* GetMIDIOutputDefault() const override { return m_MIDIOutputDefault; }
    Core::TValue<bool>* GetAutomationOutputDefault() const override { return m_AutomationOutputDefault; }
    IPresets* GetPresets() const override { return m_Presets; }
    const IAudioPluginDataPath* GetDataPath() const override { return m_DataPath; }

    // Takes the other record's seventeen pointers. Main thread, at host initialisation, before any
    // reader has the record; no allocation, no lock.
    void CopyFrom(const IPluginGUIConnections& other);
    // Every pointer null again. Main thread, at shut-down, after the readers let go; no allocation.
    void Clear() { *this = CGUIConnections(); }

    const DataModel::Objects::IConstProductInfo* m_ProductInfo = nullptr;
    const DSP::IProcessInfo* m_ProcessInfo = nullptr;
    IInputParams* m_InputParams = nullptr;
    IOutputParams* m_OutputParams = nullptr;
    IConstStringHolders* m_OutputStrings = nullptr;
    IConstCurveHolders* m_OutputCurves = nullptr;
    IConstSurfaceHolders* m_OutputSurfaces = nullptr;
    IAudioPluginModel* m_PluginModel = nullptr;
    Serialization::ISerializable* m_PluginState = nullptr;
    Serialization::IHistoryManager* m_HistoryManager = nullptr;
    IMIDIController* m_MIDIController = nullptr;
    IAudioPluginDefaultSettings* m_DefaultSettings = nullptr;
    Core::TValue<bool>* m_MIDIInputDefault = nullptr;
    Core::TValue<bool>* m_MIDIOutputDefault = nullptr;
    Core::TValue<bool>* m_AutomationOutputDefault = nullptr;
    IPresets* m_Presets = nullptr;
    const IAudioPluginDataPath* m_DataPath = nullptr;
};

inline void CGUIConnections::CopyFrom(const IPluginGUIConnections& other)
{
    m_ProductInfo = other.GetProductInfo();
    m_ProcessInfo = other.GetProcessInfo();
    m_InputParams = other.GetInputParams();
    m_OutputParams = other.GetOutputParams();
    m_OutputStrings = other.GetOutputStrings();
    m_OutputCurves = other.GetOutputCurves();
    m_OutputSurfaces = other.GetOutputSurfaces();
    m_PluginModel = other.GetPluginModel();
    m_PluginState = other.GetPluginState();
    m_HistoryManager = other.GetHistoryManager();
    m_MIDIController = other.GetMIDIController();
    m_DefaultSettings = other.GetDefaultSettings();
    m_MIDIInputDefault = other.GetMIDIInputDefault();
    m_MIDIOutputDefault = other.GetMIDIOutputDefault();
    m_AutomationOutputDefault = other.GetAutomationOutputDefault();
    m_Presets = other.GetPresets();
    m_DataPath = other.GetDataPath();
}

}  // namespace Zephal::Audio::Plugin
