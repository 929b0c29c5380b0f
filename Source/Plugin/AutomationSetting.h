#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicCollection.h"
#include "Core/Enable.h"
#include "Core/MTEventProvider.h"
#include "Core/Serializable.h"

#include <atomic>

namespace Zephal::Audio::Plugin {

// The switch of one output parameter: on, its changes reach the host as automation edits; off, the
// host parameter's value is set directly.
//
// Threads: the flag is read on the audio thread (output publication) and written on the main
// thread, as an atomic without a lock; the events lock themselves and are notified on the writing
// thread.
class IAutomationSetting : public virtual Core::IEnable
{
public:
    // Notified after the enable event whenever the flag changes.
    virtual Core::IEventProvider& GetSettingChangedEvent() = 0;
};

// Stored as "version" 1 and "enabled". A read accepts any version and keeps the flag when
// "enabled" is absent; when the flag changes it notifies the enable event, then the setting event.
class CAutomationSetting : public virtual IAutomationSetting, public virtual Serialization::ISerializable
{
public:
    // On.
    CAutomationSetting() = default;
    // Copies take the flag and notify nothing; each copy has its own events without listeners.
    CAutomationSetting(const CAutomationSetting& other);
    explicit CAutomationSetting(const Core::IConstEnable& other);
    CAutomationSetting& operator=(const CAutomationSetting& other);
    CAutomationSetting& operator=(const Core::IConstEnable& other);
    ~CAutomationSetting() override = default;

    bool IsEnabled() const override { return m_Enabled.load(std::memory_order_relaxed); }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnableEvent; }
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetSettingChangedEvent() override { return m_SettingEvent; }

    // True when both keys were written.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // True when both keys were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    std::atomic<bool> m_Enabled{true};
    System::CMTEventProvider m_EnableEvent;
    System::CMTEventProvider m_SettingEvent;
};

// A list of switches, one per output parameter, seen as a vector of the interface.
using CAutomationSettingVector =
    Core::TDynamicVector<CAutomationSetting, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<CAutomationSetting>>;
using CAutomationSettings =
    CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting, Containers::IVector<IAutomationSetting>,
                                      CAutomationSettingVector>;

// For each index below the smaller of the two counts, sets the destination's flag to the source's
// (notifying only on a change). True when any flag changed.
bool CopyAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source,
                            Containers::IVector<IAutomationSetting>& destination);

}  // namespace Zephal::Audio::Plugin
