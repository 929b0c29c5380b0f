/*
 * One on/off switch per output parameter, held as a relaxed atomic flag with two event providers.
 * SetEnabled is the only path that notifies: the enable event first, then the setting event, and
 * only when the value actually changes. Copies and assignments go through IConstEnable, so they
 * take just the flag and notify nothing. DeSerialize routes through SetEnabled, and
 * CopyAutomationSettings applies one flag list to another index by index.
 */
#include "Plugin/AutomationSetting.h"

#include "Core/DataStream.h"

namespace Zephal::Audio::Plugin {

// Delegates to the IConstEnable constructor, so the new copy gets its own empty events.
CAutomationSetting::CAutomationSetting(const CAutomationSetting& other)
    : CAutomationSetting(static_cast<const Core::IConstEnable&>(other))
{
}

CAutomationSetting::CAutomationSetting(const Core::IConstEnable& other) : m_Enabled(other.IsEnabled())
{
}

CAutomationSetting& CAutomationSetting::operator=(const CAutomationSetting& other)
{
    return *this = static_cast<const Core::IConstEnable&>(other);
}

CAutomationSetting& CAutomationSetting::operator=(const Core::IConstEnable& other)
{
    m_Enabled.store(other.IsEnabled(), std::memory_order_relaxed);
    return *this;
}

void CAutomationSetting::SetEnabled(bool enabled)
{
    // An unchanged value returns before any event fires.
    if (enabled == IsEnabled())
        return;
    m_Enabled.store(enabled, std::memory_order_relaxed);
    m_EnableEvent.Notify();
    m_SettingEvent.Notify();
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int version = 1;
    const bool enabled = IsEnabled();
    // The version is written first and its result kept apart, so "enabled" is still written when
    // the version write fails.
    const bool versionWritten = stream.WriteInt("version", version);
    return stream.WriteBool("enabled", enabled) && versionWritten;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    const bool versionRead = stream.ReadInt("version", version);
    // Starts from the current flag, so a missing "enabled" ends in no change and no notification.
    bool enabled = IsEnabled();
    const bool enabledRead = stream.ReadBool("enabled", enabled);
    SetEnabled(enabled);
    return versionRead && enabledRead;
}

bool CopyAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source,
                            Containers::IVector<IAutomationSetting>& destination)
{
    const int count = source.GetCount() < destination.GetCount() ? source.GetCount() : destination.GetCount();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        IAutomationSetting& to = destination.GetAt(i);
        const bool enabled = source.GetAt(i).IsEnabled();
        // Compared before SetEnabled, because afterwards the two flags always match.
        changed = changed || enabled != to.IsEnabled();
        to.SetEnabled(enabled);
    }
    return changed;
}

}  // namespace Zephal::Audio::Plugin
