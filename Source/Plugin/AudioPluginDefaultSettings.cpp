/*
 * Keeps the process-wide plug-in settings: the skin path, the MIDI input and output controller
 * mappings, the automation switches and the output refresh rate. Each list and the skin path has
 * its own lock, and the rates are atomics. SetParameters sizes the lists from the plug-in's
 * parameter infos and writes the default mappings. Load resets everything to those defaults and
 * then reads the settings file over them, and Save writes the file through Serialize. Setters copy
 * into the stored lists and notify the matching event only when something changed, while getters
 * copy out under the same lock.
 */
#include "Plugin/AudioPluginDefaultSettings.h"

#include "Core/DataStream.h"
#include "Core/Lock.h"
#include "Core/VectorSerializer.h"
#include "Core/WholeFileSave.h"
#include "Core/XmlDataObject.h"

#include <cmath>
#include <memory>

namespace Zephal::Audio::Plugin {

using Core::CAutoLock;
using Serialization::TVectorDeSerializer;
using Serialization::TVectorSerializer;

namespace {

// Written as "version"; DeSerialize reads the automation list only from version 2 on and the
// refresh rate only from version 3 on.
constexpr int kFileVersion = 3;
constexpr const char* kItemName = "item";

int Smaller(int a, int b)
{
    return a < b ? a : b;
}

// Channels and numbers dealt out in sequence: the number rises per setting; after 127 the channel
// rises and the number restarts at 0; after channel 16 comes channel 1 again.
void NextInSequence(int& channel, int& number)
{
    // Example: channel 16, number 127 becomes channel 1, number 0, while channel 3, number 5
    // becomes channel 3, number 6.
    if (++number > 127) {
        number = 0;
        if (++channel > 16)
            channel = 1;
    }
}

// Writes defaults into the first min(settings, infos) entries; entries beyond that keep what they
// hold. Each entry is switched off and takes its parameter's min and max. With anyChannel the
// channel is 0 and the number is the entry's index. Otherwise channel and number follow
// NextInSequence from channel 1 and firstNumber. Example with firstNumber 1: entry 0 gets channel
// 1 number 1, entry 126 gets channel 1 number 127, and entry 127 gets channel 2 number 0.
void ApplyMapping(IAudioPluginDefaultSettings::MIDICCSettings& settings,
                  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos, bool anyChannel,
                  int firstNumber)
{
    const int count = Smaller(settings.GetCount(), infos.GetCount());
    int channel = 1;
    int number = firstNumber;
    for (int i = 0; i < count; ++i) {
        IMIDICCSetting& setting = settings.GetAt(i);
        setting.SetChannel(anyChannel ? 0 : channel);
        setting.SetEnabled(false);
        setting.SetNumber(anyChannel ? i : number);
        setting.SetMin(infos.GetAt(i).GetMin());
        setting.SetMax(infos.GetAt(i).GetMax());
        NextInSequence(channel, number);
    }
}

}  // namespace

bool IsValidOutputRefreshRate(double hz)
{
    // NaN and infinities fail isfinite. For example, 0 and -5 fail the lower bound, 1000 passes,
    // and 1000.5 fails the upper one.
    return std::isfinite(hz) && hz > 0.0 && hz <= kMaxOutputRefreshRate;
}

// Starts from the factory skin; m_Paths is kept for later Load and Save calls, and the data folder
// is taken once for making skin paths relative and absolute.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths)
    : m_SkinFile(paths->GetDefaultSkinFilePath()), m_Paths(paths), m_DataFolder(paths->GetDataFolderPath())
{
}

void CAudioPluginDefaultSettings::Load()
{
    const char* file = m_Paths->GetGlobalSettingsFilePath();
    // An empty path means there is no settings file, so nothing is reset or read.
    if (*file == '\0')
        return;
    Serialization::CXmlDataObject data("Root", Serialization::CXmlBaseDataObject::kLayoutElements);
    {
        // The resets come before the file is read, so a key the file lacks, or a file that does
        // not load, leaves the defaults in place.
        CAutoLock guard(m_SkinLock);
        m_SkinFile = m_Paths->GetDefaultSkinFilePath();
    }
    ResetInputCCSettings(m_InputCCSettings);
    ResetOutputCCSettings(m_OutputCCSettings);
    {
        CAutoLock guard(m_AutomationLock);
        DisableAutomation(m_AutomationSettings, m_AutomationSettings.GetCount());
    }
    // Falls back to the rate last given to SetDefaultOutputRefreshRate, or to 50 Hz when none was
    // given.
    m_OutputRefreshRate.store(m_DefaultOutputRefreshRate.load());
    if (data.LoadFile(file))
        DeSerialize(data);
}

void CAudioPluginDefaultSettings::Save()
{
    const char* file = m_Paths->GetGlobalSettingsFilePath();
    if (*file == '\0')
        return;
    Serialization::CXmlDataObject data("GlobalSettings", Serialization::CXmlBaseDataObject::kLayoutElements);
    Serialize(data);
    // The old file stays whole when the save fails; the failure stops nothing and is reported once,
    // not again at every later save that fails the same way.
    Core::CCharString reason;
    const bool saved = data.SaveFile(file, &reason);
    const std::string problem =
        saved ? std::string()
              : std::string("The global settings were not saved to ") + file + ": " + reason.GetString();
    CAutoLock guard(m_SaveLock);
    // Example: two failed saves with the same path and reason report once. A success stores an
    // empty text, so the next identical failure is reported again.
    if (!problem.empty() && problem != m_SaveProblem.GetString())
        CoreUtilities::ReportProblem(problem);
    m_SaveProblem = problem.c_str();
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path)
{
    CAutoLock guard(m_SkinLock);
    m_SkinFile = path;
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const ConstMIDICCSettings& settings)
{
    CAutoLock guard(m_InputLock);
    // CopyMIDICCSettings returns whether any entry changed, so listeners run only on a real
    // change, and they run while m_InputLock is held.
    if (CopyMIDICCSettings(settings, m_InputCCSettings))
        m_InputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const ConstMIDICCSettings& settings)
{
    CAutoLock guard(m_OutputLock);
    if (CopyMIDICCSettings(settings, m_OutputCCSettings))
        m_OutputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationSettings(const ConstAutomationSettings& settings)
{
    CAutoLock guard(m_AutomationLock);
    if (CopyAutomationSettings(settings, m_AutomationSettings))
        m_AutomationChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double hz)
{
    // exchange stores the new rate and returns the old one, so an equal rate is stored again but
    // raises no event. An invalid rate never reaches the store.
    if (!IsValidOutputRefreshRate(hz) || m_OutputRefreshRate.exchange(hz) == hz)
        return;
    m_RefreshRateChanged.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& path)
{
    CAutoLock guard(m_SkinLock);
    path = m_SkinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(MIDICCSettings& settings)
{
    CAutoLock guard(m_InputLock);
    CopyMIDICCSettings(m_InputCCSettings, settings);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(MIDICCSettings& settings)
{
    CAutoLock guard(m_OutputLock);
    CopyMIDICCSettings(m_OutputCCSettings, settings);
}

void CAudioPluginDefaultSettings::GetAutomationSettings(AutomationSettings& settings)
{
    CAutoLock guard(m_AutomationLock);
    CopyAutomationSettings(m_AutomationSettings, settings);
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path)
{
    // Read from the paths object each time rather than from m_SkinFile, so SetSkinFile never
    // changes this result.
    path = Core::CCharString(m_Paths->GetDefaultSkinFilePath()).Duplicate();
}

void CAudioPluginDefaultSettings::ResetInputCCSettings(MIDICCSettings& settings)
{
    CAutoLock guard(m_InputLock);
    // Up to 128 inputs each get a controller of their own on any channel; more are dealt out over
    // the channels from channel 1, number 0.
    const bool anyChannel = Smaller(settings.GetCount(), m_InputParamInfos.GetCount()) <= 128;
    // Example: with 200 settings and 200 infos the count exceeds 128, so entry 0 gets channel 1
    // number 0 and entry 128 gets channel 2 number 0. With 100, entry i gets channel 0 and number
    // i.
    ApplyMapping(settings, m_InputParamInfos, anyChannel, 0);
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(MIDICCSettings& settings)
{
    CAutoLock guard(m_OutputLock);
    // Output mappings always follow the sequence, starting at channel 1, number 1.
    ApplyMapping(settings, m_OutputParamInfos, false, 1);
}

void CAudioPluginDefaultSettings::ResetAutomationSettings(AutomationSettings& settings)
{
    CAutoLock guard(m_AutomationLock);
    // Only entries that have a matching output parameter are switched off; entries past that count
    // keep their state.
    DisableAutomation(settings, Smaller(settings.GetCount(), m_OutputParamInfos.GetCount()));
}

void CAudioPluginDefaultSettings::DisableAutomation(AutomationSettings& settings, int count)
{
    for (int i = 0; i < count; ++i)
        settings.GetAt(i).SetEnabled(false);
}

void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double hz)
{
    if (IsValidOutputRefreshRate(hz))
        m_DefaultOutputRefreshRate.store(hz);
}

void CAudioPluginDefaultSettings::CopyParamInfos(const ParamInfos& from, ParamInfoCollection& to)
{
    to.GetVector().Resize(from.GetCount(), true);
    for (int i = 0; i < from.GetCount(); ++i)
        to.GetVector()[i].CopyFrom(from.GetAt(i));
}

void CAudioPluginDefaultSettings::SetParameters(const ParamInfos& inputs, const ParamInfos& outputs)
{
    {
        CAutoLock guard(m_InputLock);
        CopyParamInfos(inputs, m_InputParamInfos);
        // The mapping list takes the new parameter count before the defaults are written.
        // ResetInputCCSettings takes m_InputLock again, which the recursive locks allow.
        m_InputCCSettings.GetVector().Resize(inputs.GetCount(), true);
        ResetInputCCSettings(m_InputCCSettings);
    }
    {
        CAutoLock guard(m_OutputLock);
        CopyParamInfos(outputs, m_OutputParamInfos);
        m_OutputCCSettings.GetVector().Resize(outputs.GetCount(), true);
        ResetOutputCCSettings(m_OutputCCSettings);
    }
    {
        CAutoLock guard(m_AutomationLock);
        m_AutomationSettings.GetVector().Resize(outputs.GetCount(), true);
        DisableAutomation(m_AutomationSettings, m_AutomationSettings.GetCount());
    }
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int version = kFileVersion;
    // Each later write runs before "&& result", so one failed key does not stop the rest from
    // being written. The result is false when any write failed.
    bool result = stream.WriteInt("version", version);
    {
        CAutoLock guard(m_SkinLock);
        const Core::CCharString skin = MakeSkinPathRelative(m_SkinFile, m_DataFolder);
        result = stream.WriteString("skinFile", skin) && result;
    }
    {
        CAutoLock guard(m_InputLock);
        const TVectorSerializer<CMIDICCSettingVector> list(&m_InputCCSettings.GetVector(), kItemName);
        result = stream.WriteObject("inputCCSettings", list) && result;
    }
    {
        CAutoLock guard(m_OutputLock);
        const TVectorSerializer<CMIDICCSettingVector> list(&m_OutputCCSettings.GetVector(), kItemName);
        result = stream.WriteObject("outputCCSettings", list) && result;
    }
    {
        CAutoLock guard(m_AutomationLock);
        const TVectorSerializer<CAutomationSettingVector> list(&m_AutomationSettings.GetVector(), kItemName);
        result = stream.WriteObject("outputAutomationSettings", list) && result;
    }
    const double rate = m_OutputRefreshRate.load();
    return stream.WriteDouble("outputRefreshRate", rate) && result;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    // An absent version leaves 0, which the checks below treat as older than both version 2 and
    // version 3.
    bool result = stream.ReadInt("version", version);

    char* skin = nullptr;
    const bool skinRead = stream.ReadString("skinFile", skin);
    result = skinRead && result;
    if (skinRead) {
        // ReadString hands over a new array, and unique_ptr<char[]> frees it with delete[] when
        // the block ends.
        const std::unique_ptr<char[]> owned(skin);
        const Core::CCharString path = MakeSkinPathAbsolute(skin, m_DataFolder);
        CAutoLock guard(m_SkinLock);
        m_SkinFile = path.GetString();
    }
    {
        CAutoLock guard(m_InputLock);
        TVectorDeSerializer<CMIDICCSettingVector> list(&m_InputCCSettings.GetVector(), kItemName);
        result = stream.ReadObject("inputCCSettings", list) && result;
    }
    {
        CAutoLock guard(m_OutputLock);
        TVectorDeSerializer<CMIDICCSettingVector> list(&m_OutputCCSettings.GetVector(), kItemName);
        result = stream.ReadObject("outputCCSettings", list) && result;
    }
    {
        CAutoLock guard(m_AutomationLock);
        // Files before version 2 have no automation list, so every switch is turned off.
        if (version < 2) {
            DisableAutomation(m_AutomationSettings, m_AutomationSettings.GetCount());
        } else {
            TVectorDeSerializer<CAutomationSettingVector> list(&m_AutomationSettings.GetVector(), kItemName);
            result = stream.ReadObject("outputAutomationSettings", list) && result;
        }
    }
    // The rate is stored only from version 3 on. An older file sets the default rate even when it
    // is read without Load.
    if (version < 3) {
        m_OutputRefreshRate.store(m_DefaultOutputRefreshRate.load());
        return result;
    }
    // A rate that does not parse, is not finite or lies outside the accepted range gives the
    // default; an absent one leaves the current rate.
    double rate = 0.0;
    // A failed read returns false at once, whatever the other keys gave, and leaves the rate
    // untouched.
    if (!stream.ReadDouble("outputRefreshRate", rate))
        return false;
    m_OutputRefreshRate.store(IsValidOutputRefreshRate(rate) ? rate : m_DefaultOutputRefreshRate.load());
    return result;
}

}  // namespace Zephal::Audio::Plugin
