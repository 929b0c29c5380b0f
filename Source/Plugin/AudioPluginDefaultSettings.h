#pragma once

#include "Core/CharString.h"
#include "Core/ContainerInterfaces.h"
#include "Core/CriticalSection.h"
#include "Core/DynamicCollection.h"
#include "Core/MTEventProvider.h"
#include "Core/Serializable.h"
#include "DataModel/ParamInfo.h"
#include "Plugin/AudioPluginDataPath.h"
#include "Plugin/AutomationSetting.h"
#include "Plugin/MIDICCSetting.h"

#include <atomic>

namespace Zephal::Audio::Plugin {

// The global settings, shared by every instance of the plug-in in the process and kept in the file
// "global.pref": the global skin, the MIDI input and output control-change mappings and the
// automation output switches that instances follow when they use the global settings, and the
// output refresh rate.
//
// Threads: any thread; in this system the main thread (instance creation, state reading, the window
// and its dialogs). Four recursive locks guard the input mapping, the output mapping, the
// automation switches and the skin path; no operation holds two of them at once. The change events
// are notified while their lock is held (and under their own lock); listeners may read the settings
// again. The refresh rates are atomics.
class IAudioPluginDefaultSettings
{
public:
    using MIDICCSettings = Containers::IVector<IMIDICCSetting>;
    using ConstMIDICCSettings = Containers::IConstVector<IMIDICCSetting>;
    using AutomationSettings = Containers::IVector<IAutomationSetting>;
    using ConstAutomationSettings = Containers::IConstVector<IAutomationSetting>;

    // Resets every setting to its default, then reads "global.pref" when it can be read.
    virtual void Load() = 0;
    // Writes "global.pref" whole (a reader sees the old file or the new one); a failure leaves the
    // old file as it was, and is reported on the error stream with the path and the cause, once
    // until a save succeeds or fails otherwise.
    virtual void Save() = 0;
    // Stores the global skin path (no event).
    virtual void SetSkinFile(const char* path) = 0;
    // Copy the given collections into the global ones over the shorter count, then notify their
    // event once when anything changed.
    virtual void SetInputCCSettings(const ConstMIDICCSettings& settings) = 0;
    virtual void SetOutputCCSettings(const ConstMIDICCSettings& settings) = 0;
    virtual void SetAutomationSettings(const ConstAutomationSettings& settings) = 0;
    // Stores a new rate and notifies its event; a rate outside (0, kMaxOutputRefreshRate], or not a
    // number, or equal to the current one, changes nothing.
    virtual void SetOutputRefreshRate(double hz) = 0;
    // The global skin path as a new array for the caller (delete[]).
    virtual void GetSkinFile(char*& path) = 0;
    // Copy the global collections into the given ones over the shorter count (no event here; the
    // given settings notify their own changes).
    virtual void GetInputCCSettings(MIDICCSettings& settings) = 0;
    virtual void GetOutputCCSettings(MIDICCSettings& settings) = 0;
    virtual void GetAutomationSettings(AutomationSettings& settings) = 0;
    virtual double GetOutputRefreshRate() = 0;
    // The factory skin (the data folder's Skins/default.xml) as a new array for the caller.
    virtual void GetDefaultSkinFile(char*& path) = 0;
    // Write the default mappings (and all switches off) into the given collections.
    virtual void ResetInputCCSettings(MIDICCSettings& settings) = 0;
    virtual void ResetOutputCCSettings(MIDICCSettings& settings) = 0;
    virtual void ResetAutomationSettings(AutomationSettings& settings) = 0;
    virtual double GetDefaultOutputRefreshRate() = 0;
    virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetAutomationSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() = 0;
    virtual ~IAudioPluginDefaultSettings() = default;
};

// Refresh rates accepted from files and setters, in Hz: above 0 and at most this.
constexpr double kMaxOutputRefreshRate = 1000.0;
// True for a finite rate above 0 and at most kMaxOutputRefreshRate.
bool IsValidOutputRefreshRate(double hz);

// "global.pref" (root "GlobalSettings", one element per key): "version" 3, "skinFile" (relative to
// the data folder when the skin lies inside it, MakeSkinPathRelative; else the whole normalised
// path), "inputCCSettings" and "outputCCSettings" (lists "itemCount",
// "item0", ... of CC settings), "outputAutomationSettings" (version 2 on), "outputRefreshRate"
// (version 3 on). Reading takes as many items as the lists hold, whatever "itemCount" says; a
// version 1 file leaves the automation switches off, a file before version 3 the default rate, and
// a rate that is not valid (IsValidOutputRefreshRate) the default rate too.
class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable,
                                    public virtual IAudioPluginDefaultSettings
{
public:
    using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

    // The identifier the settings are known by among the plug-in's stored objects.
    static const char* GetClassID() { return "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}"; }

    // paths is not owned and must outlive the settings. Empty lists, the factory skin, 50 Hz.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths);
    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;
    ~CAudioPluginDefaultSettings() override = default;

    void Load() override;
    void Save() override;
    void SetSkinFile(const char* path) override;
    void SetInputCCSettings(const ConstMIDICCSettings& settings) override;
    void SetOutputCCSettings(const ConstMIDICCSettings& settings) override;
    void SetAutomationSettings(const ConstAutomationSettings& settings) override;
    void SetOutputRefreshRate(double hz) override;
    void GetSkinFile(char*& path) override;
    void GetInputCCSettings(MIDICCSettings& settings) override;
    void GetOutputCCSettings(MIDICCSettings& settings) override;
    void GetAutomationSettings(AutomationSettings& settings) override;
    double GetOutputRefreshRate() override { return m_OutputRefreshRate.load(); }
    void GetDefaultSkinFile(char*& path) override;
    void ResetInputCCSettings(MIDICCSettings& settings) override;
    void ResetOutputCCSettings(MIDICCSettings& settings) override;
    void ResetAutomationSettings(AutomationSettings& settings) override;
    double GetDefaultOutputRefreshRate() override { return m_DefaultOutputRefreshRate.load(); }
    Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return m_InputChanged; }
    Core::IEventProvider& GetOutputCCSettingsChangedEvent() override { return m_OutputChanged; }
    Core::IEventProvider& GetAutomationSettingsChangedEvent() override { return m_AutomationChanged; }
    Core::IEventProvider& GetOutputRefreshRateChangedEvent() override { return m_RefreshRateChanged; }

    // The file's content; true when every key and item was written (read).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Stores the rate each new instance brings (no event); an invalid rate is ignored.
    void SetDefaultOutputRefreshRate(double hz);
    // Sizes the lists to the plug-in's parameters (keeping the settings they already hold), applies
    // the default mappings and switches every automation output off.
    void SetParameters(const ParamInfos& inputs, const ParamInfos& outputs);

private:
    using ParamInfoCollection =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

    static void CopyParamInfos(const ParamInfos& from, ParamInfoCollection& to);
    static void DisableAutomation(AutomationSettings& settings, int count);

    CMIDICCSettings m_InputCCSettings;
    CMIDICCSettings m_OutputCCSettings;
    CAutomationSettings m_AutomationSettings;
    Core::CCharString m_SkinFile;
    const IAudioPluginDataPath* m_Paths;
    System::CMTEventProvider m_InputChanged;
    System::CMTEventProvider m_OutputChanged;
    System::CMTEventProvider m_AutomationChanged;
    System::CMTEventProvider m_RefreshRateChanged;
    ParamInfoCollection m_InputParamInfos;
    ParamInfoCollection m_OutputParamInfos;
    mutable System::CCriticalSection m_InputLock;
    mutable System::CCriticalSection m_OutputLock;
    mutable System::CCriticalSection m_AutomationLock;
    mutable System::CCriticalSection m_SkinLock;
    // The failure of the last save, reported once however often the same save fails again; empty
    // after a save that succeeded. Guarded by its own lock.
    Core::CCharString m_SaveProblem;
    System::CCriticalSection m_SaveLock;
    Core::CCharString m_DataFolder;
    std::atomic<double> m_OutputRefreshRate{50.0};
    std::atomic<double> m_DefaultOutputRefreshRate{50.0};
};

}  // namespace Zephal::Audio::Plugin
