#pragma once

#include "Core/CharString.h"
#include "Core/CriticalSection.h"

#include <atomic>
#include <cmath>

namespace Zephal::DataModel::Objects {

// The copies a cross-thread value proxy keeps of its source's value: one written by the source's
// thread, one shown to the proxy's users. Each is written by one thread and read by both. Each
// thread writes its own copy and then reads the other's; the holders order those accesses (sequentially
// consistent atomics, or a lock per holder) so that of two such threads at least one sees the
// other's write: an update is never lost between them. SetWhileOtherWaits is for a write made while
// the other thread is known to wait for this one (a sent command, or the sender before it sends):
// the send's own handover orders it, so the float needs no full barrier there.

// A parameter's value: one 32-bit float, written and read whole without a lock.
class CParamFloatValueHolder
{
public:
    using Value = float;
    // What a reader takes away from the holder: the float itself.
    using Snapshot = float;

    // Any thread; atomic, no lock, no allocation.
    float Get() const { return m_Value.load(); }
    // The holder's writing thread; atomic, no lock, no allocation.
    void Set(float value) { m_Value.store(value); }
    // The holder's writing thread, while the other thread waits on a send; atomic, no barrier.
    void SetWhileOtherWaits(float value) { m_Value.store(value, std::memory_order_release); }
    // Any thread; two NaNs count as equal, so that a NaN source is not announced over and over.
    bool Differs(float value) const
    {
        const float held = Get();
        if (std::isnan(held) || std::isnan(value))
            return std::isnan(held) != std::isnan(value);
        return held != value;
    }
    // Any thread; no lock, no allocation.
    Snapshot Copy() const { return Get(); }
    static float View(const Snapshot& snapshot) { return snapshot; }

private:
    std::atomic<float> m_Value{0.0f};
};

// A text, kept as a copy under the holder's own recursive lock. A null text is held as "".
class CStringValueHolder
{
public:
    using Value = const char*;
    // A reader's own copy of the text, taken under the lock.
    using Snapshot = Core::CCharString;

    CStringValueHolder() : m_Text("") {}
    CStringValueHolder(const CStringValueHolder&) = delete;
    CStringValueHolder& operator=(const CStringValueHolder&) = delete;

    // The held text, without the lock: only for the one thread that writes the holder, and valid
    // until its next Set.
    // The writing thread; no lock, no allocation.
    const char* Get() const { return m_Text.GetString(); }
    // The writing thread; takes the lock and may allocate.
    void Set(const char* text)
    {
        Core::CAutoLock lock(m_Lock);
        m_Text = text != nullptr ? text : "";
    }
    // As Set: the lock orders it anyway.
    void SetWhileOtherWaits(const char* text) { Set(text); }
    // Any thread; takes the lock; no allocation.
    bool Differs(const char* text) const
    {
        Core::CAutoLock lock(m_Lock);
        return !m_Text.Equals(text != nullptr ? text : "");
    }
    // Any thread; takes the lock and allocates the copy.
    Snapshot Copy() const
    {
        Core::CAutoLock lock(m_Lock);
        return Snapshot(m_Text.GetString());
    }
    static const char* View(const Snapshot& snapshot) { return snapshot.GetString(); }

private:
    mutable System::CCriticalSection m_Lock;
    Core::CCharString m_Text;
};

}  // namespace Zephal::DataModel::Objects
