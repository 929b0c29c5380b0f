/*
 * Holds one float per ring slot and leaves all time bookkeeping to CSweptRing: the ring decides
 * which slot a new sample takes and which two slots bracket a queried time, and this class only
 * stores and blends the values there. The values vector and the ring must always have the same
 * size. SetCapacity sizes both together, AddSample writes where the ring advances, and Evaluate
 * reads the slots the ring names. DeSerialize restores both, then drops the whole history if the
 * ring no longer fits the values read.
 */
#include "Math/SweptValues.h"

namespace Zephal::Math {

namespace {

bool WriteValue(Serialization::IWriteDataStream& stream, const char* name, float value)
{
    return stream.WriteFloat(name, value);
}

bool ReadValue(const Serialization::IReadDataStream& stream, const char* name, float& value)
{
    return stream.ReadFloat(name, value);
}

}  // namespace

void CSweptValues::SetCapacity(int capacity)
{
    const int size = CSweptRing::RingSizeFor(capacity);
    // The vector is sized from the ring size rather than the capacity asked for, so every index
    // the ring hands out falls inside it, and assign zeroes any old samples.
    m_Values.assign(static_cast<std::size_t>(size), 0.0f);
    m_Ring.Reset(size);
}

bool CSweptValues::AddSample(float time, float value)
{
    // Accepts is asked before Advance, so a rejected sample never moves the ring.
    if (!m_Ring.Accepts(time))
        return false;
    m_Values[static_cast<std::size_t>(m_Ring.Advance(time))] = value;
    return true;
}

float CSweptValues::Evaluate(float x) const
{
    const CSweptRing::CBracket bracket = m_Ring.Find(x);
    switch (bracket.kind) {
    case CSweptRing::CBracket::Newest:
        return m_Values[static_cast<std::size_t>(m_Ring.GetCurrentIndex())];
    case CSweptRing::CBracket::Between: {
        const float a = m_Values[static_cast<std::size_t>(bracket.a)];
        const float b = m_Values[static_cast<std::size_t>(bracket.b)];
        // Moves from a toward b by the fraction f; for example, a = 2, b = 6 and f = 0.25 give 4 *
        // 0.25 + 2 = 3.
        return (b - a) * bracket.f + a;
    }
    case CSweptRing::CBracket::Default:
        break;
    }
    return m_Default;
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    // Each call sits left of "&& result", so every part is still written after an earlier failure;
    // result only remembers that one failed.
    result = stream.WriteObject("values", TColumnSerializer(m_Values, "value", WriteValue)) && result;
    result = m_Ring.Serialize(stream) && result;
    result = stream.WriteFloat("defaultValue", m_Default) && result;
    return result;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Cleared first so the column read cannot mix with samples held from before.
    m_Values.clear();
    // The version is read but no branch here depends on it.
    int version = 0;
    bool result = stream.ReadInt("version", version);
    TColumnDeSerializer reader(m_Values, "value", ReadValue);
    result = stream.ReadObject("values", reader) && result;
    result = m_Ring.DeSerialize(stream) && result;
    result = stream.ReadFloat("defaultValue", m_Default) && result;
    // The check runs only after every part has been read, because it needs both the values count
    // and the restored ring.
    if (m_Ring.IsConsistent(m_Values.size()))
        return result;
    m_Values.clear();
    m_Ring.Discard();
    m_Default = 0;
    return false;
}

}  // namespace Zephal::Math
