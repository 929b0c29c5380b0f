#pragma once

#include "Core/Serializable.h"

namespace Zephal::Containers {
class IConstNamedAttributes;
class INamedAttributes;
}  // namespace Zephal::Containers

namespace Zephal::Serialization {

// Writes a set of named attributes: "count", then for i = 0 .. count-1 an object under the decimal
// key of i holding the strings "name" and "value". Always reports success.
// The keys are not valid XML element names: keep this form in memory data objects.
class CNamedAttributesSerializer : public virtual ISerialize
{
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& attributes);
    bool Serialize(IWriteDataStream& stream) const override;

private:
    const Containers::IConstNamedAttributes& m_Attributes;
};

// Reads what CNamedAttributesSerializer wrote into a set, replacing its content. Without "count"
// the set is emptied and the read succeeds. Damaged data (a negative or oversized count, an item
// or a part of one missing) fails and leaves the set as it was.
class CNamedAttributesDeSerializer : public virtual IDeSerialize
{
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes& attributes);
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Containers::INamedAttributes& m_Attributes;
};

}  // namespace Zephal::Serialization
