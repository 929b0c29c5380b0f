/*
 * Implements the mapping setting: a curve-name table, setters that store a changed value and
 * notify, copies that store without notifying, and reading and writing through a keyed data
 * stream. DeSerialize and CopyMIDICCSettings both take a snapshot first and compare all six values
 * bit for bit to decide whether anything changed. Each value is its own atomic, so a reader on
 * another thread may see a setting partly copied or partly read.
 */
#include "Plugin/MIDICCSetting.h"

#include "Core/DataStream.h"
#include "Core/ObjectsFactory.h"

#include <cstring>
#include <memory>

namespace Zephal::Audio::Plugin {

namespace {

struct CCurveName
{
    const char* stored;
    const char* display;
};

// The index is the curve number; a stored name changed here reads back from existing files as
// Linear.
constexpr CCurveName kCurveNames[kMIDICurveCount] = {
    {"Log3", "Fast 5"}, {"Log2", "Fast 4"},   {"Log1", "Fast 3"}, {"Log0", "Fast 2"},   {"Square Root", "Fast 1"},
    {"Log", "Fast"},    {"Linear", "Linear"}, {"Exp", "Slow"},    {"Square", "Slow 1"}, {"Exp0", "Slow 2"},
    {"Exp1", "Slow 3"}, {"Exp2", "Slow 4"},   {"Exp3", "Slow 5"},
};

// Floats change only when the new value compares less or greater (so NaN never replaces a value).
bool Differs(float held, float value)
{
    // 0.0f and -0.0f compare equal here, so switching between them is no change.
    return value < held || value > held;
}

// Stored values are compared bit for bit: a NaN read over the same NaN is no change.
bool SameBits(float a, float b)
{
    // Unlike Differs, this counts 0.0f and -0.0f as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameValues(const IMIDICCSetting& a, const IMIDICCSetting& b)
{
    return a.GetChannel() == b.GetChannel() && a.GetNumber() == b.GetNumber() && a.IsEnabled() == b.IsEnabled() &&
           a.GetCurve() == b.GetCurve() && SameBits(a.GetMin(), b.GetMin()) && SameBits(a.GetMax(), b.GetMax());
}

}  // namespace

const char* GetMIDICurveStoredName(int curve)
{
    return curve >= 0 && curve < kMIDICurveCount ? kCurveNames[curve].stored : nullptr;
}

const char* GetMIDICurveDisplayName(int curve)
{
    return curve >= 0 && curve < kMIDICurveCount ? kCurveNames[curve].display : nullptr;
}

// The cast makes overload resolution pick the interface constructor instead of delegating to this
// one.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other) : CMIDICCSetting(static_cast<const IMIDICCSetting&>(other))
{
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other)
{
    CopyValues(other);
}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other)
{
    if (this != &other)
        CopyValues(other);
    return *this;
}

CMIDICCSetting& CMIDICCSetting::operator=(const IMIDICCSetting& other)
{
    if (this != &other)
        CopyValues(other);
    return *this;
}

// Each value is stored on its own and no event fires; a reader on another thread may see some old
// and some new values.
void CMIDICCSetting::CopyValues(const IMIDICCSetting& other)
{
    m_Channel.store(other.GetChannel(), std::memory_order_relaxed);
    m_Number.store(other.GetNumber(), std::memory_order_relaxed);
    m_Enabled.store(other.IsEnabled(), std::memory_order_relaxed);
    m_Min.store(other.GetMin(), std::memory_order_relaxed);
    m_Max.store(other.GetMax(), std::memory_order_relaxed);
    m_Curve.store(other.GetCurve(), std::memory_order_relaxed);
}

void CMIDICCSetting::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return;
    // Stored before notifying, so listeners read the new flag.
    m_Enabled.store(enabled, std::memory_order_relaxed);
    m_EnableEvent.Notify();
    m_SettingEvent.Notify();
}

void CMIDICCSetting::SetChannel(int channel)
{
    if (channel == GetChannel())
        return;
    m_Channel.store(channel, std::memory_order_relaxed);
    m_SettingEvent.Notify();
}

void CMIDICCSetting::SetNumber(int number)
{
    if (number == GetNumber())
        return;
    m_Number.store(number, std::memory_order_relaxed);
    m_SettingEvent.Notify();
}

void CMIDICCSetting::SetCurve(int curve)
{
    if (curve == GetCurve())
        return;
    m_Curve.store(curve, std::memory_order_relaxed);
    m_SettingEvent.Notify();
}

void CMIDICCSetting::SetMin(float min)
{
    if (!Differs(GetMin(), min))
        return;
    m_Min.store(min, std::memory_order_relaxed);
    m_SettingEvent.Notify();
}

void CMIDICCSetting::SetMax(float max)
{
    if (!Differs(GetMax(), max))
        return;
    m_Max.store(max, std::memory_order_relaxed);
    m_SettingEvent.Notify();
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int version = 1;
    const int channel = GetChannel();
    const int number = GetNumber();
    const bool enabled = IsEnabled();
    const float min = GetMin();
    const float max = GetMax();
    // Each write stands left of && so it runs even after an earlier one failed; the result is
    // false if any write failed.
    bool result = stream.WriteInt("channel", channel);
    result = stream.WriteInt("version", version) && result;
    result = stream.WriteInt("number", number) && result;
    result = stream.WriteBool("enabled", enabled) && result;
    const char* curveName = GetMIDICurveStoredName(GetCurve());
    result = (curveName != nullptr && stream.WriteString("curve", curveName)) && result;
    result = stream.WriteFloat("min", min) && result;
    result = stream.WriteFloat("max", max) && result;
    return result;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The snapshot supplies the values for absent keys and, at the end, the comparison that
    // decides the notifications.
    const CMIDICCSetting before(*this);

    int version = 0;
    bool result = stream.ReadInt("version", version);

    int channel = before.GetChannel();
    int number = before.GetNumber();
    bool enabled = before.IsEnabled();
    result = stream.ReadInt("channel", channel) && result;
    result = stream.ReadInt("number", number) && result;
    result = stream.ReadBool("enabled", enabled) && result;

    // Unlike the other keys, a missing or unknown curve does not keep the current curve: it resets
    // to Linear.
    int curve = kMIDICurveLinear;
    bool curveFound = false;
    char* name = nullptr;
    if (stream.ReadString("curve", name)) {
        // Frees the read string with delete[] on every way out of the block; the loop also copes
        // with a null name.
        const std::unique_ptr<char[]> owned(name);
        for (int i = 0; i < kMIDICurveCount && name != nullptr; ++i) {
            if (std::strcmp(name, kCurveNames[i].stored) == 0) {
                curve = i;
                curveFound = true;
                break;
            }
        }
    }
    // An unknown name still sets Linear but makes the result false.
    result = curveFound && result;

    float min = before.GetMin();
    float max = before.GetMax();
    result = stream.ReadFloat("min", min) && result;
    result = stream.ReadFloat("max", max) && result;

    // All values are stored before any event, so listeners see the whole new setting.
    m_Channel.store(channel, std::memory_order_relaxed);
    m_Number.store(number, std::memory_order_relaxed);
    m_Enabled.store(enabled, std::memory_order_relaxed);
    m_Curve.store(curve, std::memory_order_relaxed);
    m_Min.store(min, std::memory_order_relaxed);
    m_Max.store(max, std::memory_order_relaxed);

    if (enabled != before.IsEnabled())
        m_EnableEvent.Notify();
    if (!SameValues(*this, before))
        m_SettingEvent.Notify();
    return result;
}

// Example: a source of 5 entries and a destination of 3 copy indices 0 to 2 and leave the source's
// last two unused.
bool CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination)
{
    const int count = source.GetCount() < destination.GetCount() ? source.GetCount() : destination.GetCount();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const IMIDICCSetting& from = source.GetAt(i);
        IMIDICCSetting& to = destination.GetAt(i);
        // Snapshot for the change test; the setters' own checks decide only what they notify.
        const CMIDICCSetting before(to);
        to.SetChannel(from.GetChannel());
        to.SetEnabled(from.IsEnabled());
        to.SetNumber(from.GetNumber());
        to.SetCurve(from.GetCurve());
        // Max is set before min, so a setting-event listener may see the new maximum with the old
        // minimum in between.
        to.SetMax(from.GetMax());
        to.SetMin(from.GetMin());
        // A NaN bound in the source is ignored by its setter, so it leaves the destination as it
        // was and adds nothing to the result.
        changed = changed || !SameValues(before, to);
    }
    return changed;
}

bool RegisterPluginClasses()
{
    return Runtime::RegisterClassFactory<CMIDICCSetting>();
}

}  // namespace Zephal::Audio::Plugin
