/*
 * Keeps sample times in a power-of-two ring addressed through a mask, so unreduced 64-bit indices
 * counted back from the current slot map to slots by a bitwise and. Callers check Accepts before
 * Advance, which moves the current slot, grows the count up to the ring size and refreshes the
 * average rate. Find then turns a negative time offset into two neighbouring slots and a fraction.
 * IsConsistent checks a state just read against the samples column before it is used.
 */
#include "Math/SweptRing.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Zephal::Math {

namespace {

bool WriteTime(Serialization::IWriteDataStream& stream, const char* name, float time)
{
    return stream.WriteFloat(name, time);
}

bool ReadTime(const Serialization::IReadDataStream& stream, const char* name, float& time)
{
    return stream.ReadFloat(name, time);
}

}  // namespace

int CSweptRing::RingSizeFor(int capacity)
{
    if (capacity <= 0)
        return 1;
    if (capacity == 1)
        return 2;
    // Example: capacity 5 gives 8 and capacity 2 gives 2; capacities above MaxSize are first
    // clamped to it.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::min(capacity, MaxSize))));
}

void CSweptRing::Reset(int ringSize)
{
    m_Times.assign(static_cast<std::size_t>(ringSize), 0.0f);
    // The size is a power of two, so index & m_Mask equals the index modulo the size, for negative
    // 64-bit indices too.
    m_Mask = ringSize - 1;
    m_Current = -1;
    m_Count = 0;
}

void CSweptRing::Discard()
{
    m_Times.clear();
    m_Mask = 0;
    m_Current = -1;
    m_Count = 0;
}

bool CSweptRing::Accepts(float time) const
{
    if (m_Times.empty())
        return false;
    return m_Count == 0 || time > m_Times[static_cast<std::size_t>(m_Current)];
}

int CSweptRing::Advance(float time)
{
    // Starting from -1, the first sample lands in slot 0.
    m_Current = (m_Current + 1) & m_Mask;
    m_Count = std::min(m_Count + 1, GetSize());
    m_Times[static_cast<std::size_t>(m_Current)] = time;
    if (m_Count > 1) {
        const float oldest = Time(static_cast<std::int64_t>(m_Current) - m_Count + 1);
        // Example: four samples at times 1, 2, 3 and 4 give 3 / (4 - 1) = 1 sample per time unit.
        m_PointsPerSecond = static_cast<float>(m_Count - 1) / (time - oldest);
    }
    return m_Current;
}

CSweptRing::CBracket CSweptRing::Find(float d) const
{
    CBracket bracket;
    if (m_Count == 0)
        return bracket;
    if (d >= 0) {
        bracket.kind = CBracket::Newest;
        return bracket;
    }
    if (m_Count == 1)
        return bracket;

    const std::int64_t current = m_Current;
    const std::int64_t oldest = current - m_Count + 1;
    const float target = Time(current) + d;

    // Start where the average rate predicts; a prediction out of int range (or NaN) starts at the
    // oldest sample.
    const double estimate = static_cast<double>(d * m_PointsPerSecond) + 0.5;
    std::int64_t i = oldest;
    // Example: d = -2.4 at 10 samples per unit gives an estimate of -23.5, truncated toward zero
    // to -23, so the search starts 23 samples before the newest.
    if (estimate > -2147483648.0 && estimate < 2147483648.0)
        i = current + static_cast<std::int64_t>(estimate);
    i = std::clamp(i, oldest, current);

    // Walks forward while the target lies after the time at i, stopping at current - 1 at the
    // latest; the next loop walks back to the last time strictly before the target, so for
    // increasing times Time(i) < target <= Time(i + 1).
    while (i < current - 1 && target > Time(i))
        ++i;
    while (i >= oldest && !(Time(i) < target))
        --i;
    // Only stored times that do not increase could leave the bracket at the newest slot.
    if (i < oldest || i >= current)
        return bracket;

    const float timeA = Time(i);
    const float timeB = Time(i + 1);
    bracket.kind = CBracket::Between;
    bracket.a = Slot(i);
    bracket.b = Slot(i + 1);
    bracket.f = (target - timeA) / (timeB - timeA);
    return bracket;
}

bool CSweptRing::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteObject("times", TColumnSerializer(m_Times, "time", WriteTime));
    result = stream.WriteInt("currentIndex", m_Current) && result;
    result = stream.WriteInt("mask", m_Mask) && result;
    result = stream.WriteInt("pointsCount", m_Count) && result;
    result = stream.WriteFloat("duration", m_Duration) && result;
    result = stream.WriteFloat("pointsPerSecond", m_PointsPerSecond) && result;
    return result;
}

bool CSweptRing::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_Times.clear();
    TColumnDeSerializer reader(m_Times, "time", ReadTime);
    bool result = stream.ReadObject("times", reader);
    result = stream.ReadInt("currentIndex", m_Current) && result;
    result = stream.ReadInt("mask", m_Mask) && result;
    result = stream.ReadInt("pointsCount", m_Count) && result;
    result = stream.ReadFloat("duration", m_Duration) && result;
    result = stream.ReadFloat("pointsPerSecond", m_PointsPerSecond) && result;
    return result;
}

bool CSweptRing::IsConsistent(std::size_t columnLength) const
{
    const std::size_t n = m_Times.size();
    if (columnLength != n)
        return false;
    // The state of a history never given a capacity (or emptied by a failed read) reads back as it
    // was written.
    if (n == 0)
        return m_Mask == 0 && m_Count == 0 && m_Current == -1;
    if (n < 2 || !std::has_single_bit(n))
        return false;
    if (static_cast<std::int64_t>(m_Mask) + 1 != static_cast<std::int64_t>(n))
        return false;
    const int size = static_cast<int>(n);
    if (m_Count < 0 || m_Count > size || m_Current < -1 || m_Current >= size)
        return false;
    return (m_Count == 0) == (m_Current == -1);
}

}  // namespace Zephal::Math
