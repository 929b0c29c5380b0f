#pragma once

#include "Core/NamedAttributes.h"
#include "Core/NamedAttributesSerializer.h"
#include "Core/Serializable.h"

namespace Zephal::Serialization {

// A serialisable view of an attribute set it does not own: writes "count" and one value per
// attribute, and reads them back into the set.
class CSerializableNamedAttributes : public virtual ISerializable
{
public:
    explicit CSerializableNamedAttributes(Containers::CNamedAttributes& attributes)
        : m_Serializer(attributes), m_DeSerializer(attributes)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override { return m_Serializer.Serialize(stream); }
    bool DeSerialize(const IReadDataStream& stream) override { return m_DeSerializer.DeSerialize(stream); }

private:
    CNamedAttributesSerializer m_Serializer;
    CNamedAttributesDeSerializer m_DeSerializer;
};

}  // namespace Zephal::Serialization
