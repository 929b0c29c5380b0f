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
    m_values.assign(static_cast<std::size_t>(size), 0.0f);
    m_ring.Reset(size);
}

bool CSweptValues::AddSample(float time, float value)
{
    if (!m_ring.Accepts(time))
        return false;
    m_values[static_cast<std::size_t>(m_ring.Advance(time))] = value;
    return true;
}

float CSweptValues::Evaluate(float x) const
{
    const CSweptRing::CBracket bracket = m_ring.Find(x);
    switch (bracket.kind) {
    case CSweptRing::CBracket::Newest:
        return m_values[static_cast<std::size_t>(m_ring.GetCurrentIndex())];
    case CSweptRing::CBracket::Between: {
        const float a = m_values[static_cast<std::size_t>(bracket.a)];
        const float b = m_values[static_cast<std::size_t>(bracket.b)];
        return (b - a) * bracket.f + a;
    }
    case CSweptRing::CBracket::Default:
        break;
    }
    return m_default;
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    result = stream.WriteObject("values", TColumnSerializer(m_values, "value", WriteValue)) && result;
    result = m_ring.Serialize(stream) && result;
    result = stream.WriteFloat("defaultValue", m_default) && result;
    return result;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_values.clear();
    int version = 0;
    bool result = stream.ReadInt("version", version);
    TColumnDeSerializer reader(m_values, "value", ReadValue);
    result = stream.ReadObject("values", reader) && result;
    result = m_ring.DeSerialize(stream) && result;
    result = stream.ReadFloat("defaultValue", m_default) && result;
    if (m_ring.IsConsistent(m_values.size()))
        return result;
    m_values.clear();
    m_ring.Discard();
    m_default = 0;
    return false;
}

}  // namespace Zephal::Math
