#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicCollection.h"
#include "Core/Enable.h"
#include "Core/MTEventProvider.h"
#include "Core/ObjectFactory.h"
#include "Core/Serializable.h"

#include <atomic>

namespace Zephal::Audio::Plugin {

// One mapping between a plug-in parameter and a MIDI control-change controller: received changes
// set an input parameter, an output parameter's value is sent as changes. Channels 1 to 16 (0: any,
// for inputs), controller numbers 0 to 127, a response curve 0 to 12 and the parameter values at
// the controller's ends. Setters do not check ranges: values read from files are kept as stored,
// and whatever turns them into MIDI treats an out-of-range value as "not mapped"
// (MIDICCMapping.h).
//
// Threads: the values are read on the audio thread (render callback) and written on the main
// thread; each is an atomic of its own, read and written without a lock. The events lock
// themselves (System::CMTEventProvider) and are notified on the writing thread.
class IMIDICCSetting : public virtual Core::IEnable
{
public:
    // Each setter stores and notifies the setting event only when the value changes; SetMin and
    // SetMax ignore a value that compares neither less nor greater than the current one (equal, or
    // NaN). SetEnabled (IEnable) notifies the enable event, then the setting event.
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    virtual int GetCurve() const = 0;
    virtual void SetCurve(int curve) = 0;
    virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
    virtual Core::IEventProvider& GetSettingChangedEvent() = 0;
};

// The response curves: index 6 is linear; the index selects the function through
// DataModel::GetScaleFunctionPair.
constexpr int kMIDICurveCount = 13;
constexpr int kMIDICurveLinear = 6;
// The name a curve is stored under ("Log3" ... "Linear" ... "Exp3"), null outside 0 to 12.
const char* GetMIDICurveStoredName(int curve);
// The name the settings dialog shows ("Fast 5" ... "Linear" ... "Slow 5"), null outside 0 to 12.
const char* GetMIDICurveDisplayName(int curve);

// The setting, stored as "channel", "version" 1, "number", "enabled", "curve" (its stored name;
// not written for an index outside 0 to 12), "min", "max". A read accepts any version, keeps the
// current value of every key that is absent, takes "Linear" for a missing or unknown curve name
// (names compare exactly) and notifies once after all keys: the enable event when the flag
// changed, then the setting event when any value changed.
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable
{
public:
    // The identifier the object registry creates the setting by.
    static const char* GetClassID() { return "{F6541269-6409-4db8-B203-22D1BA7AD106}"; }

    // Channel 0, number 0, disabled, min 0, max 0, curve "Linear".
    CMIDICCSetting() = default;
    // Copies take the six values and notify nothing; each copy has its own events without
    // listeners. The assignment is what growing collections use.
    CMIDICCSetting(const CMIDICCSetting& other);
    explicit CMIDICCSetting(const IMIDICCSetting& other);
    CMIDICCSetting& operator=(const CMIDICCSetting& other);
    CMIDICCSetting& operator=(const IMIDICCSetting& other);
    ~CMIDICCSetting() override = default;

    bool IsEnabled() const override { return m_Enabled.load(std::memory_order_relaxed); }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnableEvent; }
    void SetEnabled(bool enabled) override;
    int GetChannel() const override { return m_Channel.load(std::memory_order_relaxed); }
    void SetChannel(int channel) override;
    int GetNumber() const override { return m_Number.load(std::memory_order_relaxed); }
    void SetNumber(int number) override;
    int GetCurve() const override { return m_Curve.load(std::memory_order_relaxed); }
    void SetCurve(int curve) override;
    float GetMin() const override { return m_Min.load(std::memory_order_relaxed); }
    void SetMin(float min) override;
    float GetMax() const override { return m_Max.load(std::memory_order_relaxed); }
    void SetMax(float max) override;
    Core::IEventProvider& GetSettingChangedEvent() override { return m_SettingEvent; }

    // True when every key was written; false (and no "curve" key) for a curve outside 0 to 12.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // True when "version", "channel", "number", "enabled", a known curve name, "min" and "max" were
    // all read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // A second name; our own code calls GetClassID.
    [[deprecated("use GetClassID")]] static const char* GetClassIdentifier() { return GetClassID(); }

private:
    void CopyValues(const IMIDICCSetting& other);

    std::atomic<int> m_Channel{0};
    std::atomic<int> m_Number{0};
    std::atomic<bool> m_Enabled{false};
    std::atomic<float> m_Min{0.0f};
    std::atomic<float> m_Max{0.0f};
    std::atomic<int> m_Curve{kMIDICurveLinear};
    System::CMTEventProvider m_EnableEvent;
    System::CMTEventProvider m_SettingEvent;
};

// A list of settings, one per parameter, seen as a vector of the interface; sized by its owner.
using CMIDICCSettingVector =
    Core::TDynamicVector<CMIDICCSetting, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<CMIDICCSetting>>;
using CMIDICCSettings = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting,
                                                          Containers::IVector<IMIDICCSetting>, CMIDICCSettingVector>;

// For each index below the smaller of the two counts, sets the destination's channel, enabled
// flag, controller number, curve, maximum and minimum, in that order, through its setters (each
// notifies only on a change). True when any value of the destination changed.
bool CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination);

// Registers the classes that stored data re-creates by class identifier (the MIDI CC setting) with
// the process-wide object registry. Called once at start-up by the module; later calls change
// nothing and answer false.
bool RegisterPluginClasses();

}  // namespace Zephal::Audio::Plugin

namespace Zephal::Runtime {

// The registry knows the setting by GetClassID.
template <>
struct TClassIdentifier<Audio::Plugin::CMIDICCSetting>
{
    static const char* Get() { return Audio::Plugin::CMIDICCSetting::GetClassID(); }
};

}  // namespace Zephal::Runtime
