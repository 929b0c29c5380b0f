/*
 * Writes and reads the float held by each of the three constant leaf classes under the same key,
 * so a constant, a constant function and a constant binary function all store one identical field.
 */
#include "Math/Constant.h"

#include "Core/DataStream.h"

namespace Zephal::Math {

namespace {

constexpr const char* kValueKey = "value";

}  // namespace

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat(kValueKey, m_Value);
}

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The stream's result is returned as it is; the value read is not checked or clamped here.
    return stream.ReadFloat(kValueKey, m_Value);
}

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat(kValueKey, m_Value);
}

bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat(kValueKey, m_Value);
}

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat(kValueKey, m_Value);
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat(kValueKey, m_Value);
}

}  // namespace Zephal::Math
