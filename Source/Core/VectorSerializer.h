#pragma once

#include "Core/DataStream.h"
#include "Core/IndexedName.h"
#include "Core/Serializable.h"

namespace Zephal::Serialization {

// How one element of a stored list is written and read: objects as nested levels, numbers, texts and
// flags as values of their kind.
namespace ListItem {
inline bool Write(IWriteDataStream& stream, const char* name, const ISerialize& item)
{
    return stream.WriteObject(name, item);
}
inline bool Write(IWriteDataStream& stream, const char* name, const float& item)
{
    return stream.WriteFloat(name, item);
}
inline bool Write(IWriteDataStream& stream, const char* name, const double& item)
{
    return stream.WriteDouble(name, item);
}
inline bool Write(IWriteDataStream& stream, const char* name, const int& item)
{
    return stream.WriteInt(name, item);
}
inline bool Read(const IReadDataStream& stream, const char* name, IDeSerialize& item)
{
    return stream.ReadObject(name, item);
}
inline bool Read(const IReadDataStream& stream, const char* name, float& item)
{
    return stream.ReadFloat(name, item);
}
inline bool Read(const IReadDataStream& stream, const char* name, double& item)
{
    return stream.ReadDouble(name, item);
}
inline bool Read(const IReadDataStream& stream, const char* name, int& item)
{
    return stream.ReadInt(name, item);
}
}  // namespace ListItem

// Writes a vector (Core::TDynamicVector) as "<item>Count" and its elements "<item>0", "<item>1", ...
// The vector and the item name are not owned and must outlive the serializer.
template <class V>
class TVectorSerializer : public virtual ISerialize
{
public:
    TVectorSerializer(const V* vector, const char* itemName) : m_Vector(vector), m_ItemName(itemName) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        const int size = m_Vector->GetSize();
        bool result = stream.WriteInt(MakeCountName(m_ItemName), size);
        for (int i = 0; i < size; ++i)
            result = ListItem::Write(stream, MakeIndexedName(m_ItemName, i), (*m_Vector)[i]) && result;
        return result;
    }

private:
    const V* m_Vector;
    const char* m_ItemName;
};

// Reads the elements of a vector in place, as many as the vector holds; its user sizes it first. Reads
// no count. True when every element was read (and for an empty vector).
template <class V>
class TVectorDeSerializer : public virtual IDeSerialize
{
public:
    TVectorDeSerializer(V* vector, const char* itemName) : m_Vector(vector), m_ItemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = true;
        const int size = m_Vector->GetSize();
        for (int i = 0; i < size; ++i)
            result = ListItem::Read(stream, MakeIndexedName(m_ItemName, i), (*m_Vector)[i]) && result;
        return result;
    }

protected:
    V* m_Vector;
    const char* m_ItemName;
};

// Reads "<item>Count", sizes the vector to it, then reads the elements in place. A missing, negative
// or oversized count fails and leaves the vector as it was; a missing element fails the read but the
// vector keeps the stored size.
template <class V>
class TDynamicVectorDeSerializer : public TVectorDeSerializer<V>
{
public:
    TDynamicVectorDeSerializer(V* vector, const char* itemName) : TVectorDeSerializer<V>(vector, itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        int count = 0;
        if (!stream.ReadInt(MakeCountName(this->m_ItemName), count))
            return false;
        if (count < 0 || count > kMaxStoredCount)
            return false;
        if (!this->m_Vector->Resize(count, true))
            return false;
        return TVectorDeSerializer<V>::DeSerialize(stream);
    }
};

}  // namespace Zephal::Serialization
