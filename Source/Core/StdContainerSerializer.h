#pragma once

#include "Core/DataStream.h"
#include "Core/IndexedName.h"
#include "Core/Serializable.h"

namespace Zephal::Serialization {

// Writes a list of serialisable elements (a std::list or any container iterated in order) as
// "<item>Count" and the nested elements "<item>0", "<item>1", ...
template <class L>
class TStdContainerSerializer : public virtual ISerialize
{
public:
    TStdContainerSerializer(const L* list, const char* itemName) : m_List(list), m_ItemName(itemName) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt(MakeCountName(m_ItemName), static_cast<int>(m_List->size()));
        int index = 0;
        for (const auto& item : *m_List)
            result = stream.WriteObject(MakeIndexedName(m_ItemName, index++), item) && result;
        return result;
    }

private:
    const L* m_List;
    const char* m_ItemName;
};

// Appends the stored elements to a list (which is not emptied first): each is read into a default E
// and appended while every read so far succeeded. After a failed item the remaining items are still
// read but no longer appended. A missing, negative or oversized count fails.
template <class E, class L>
class TStdContainerDeSerializer : public virtual IDeSerialize
{
public:
    TStdContainerDeSerializer(L* list, const char* itemName) : m_List(list), m_ItemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        int count = 0;
        bool result = stream.ReadInt(MakeCountName(m_ItemName), count);
        if (count < 0 || count > kMaxStoredCount)
            return false;
        for (int i = 0; i < count; ++i) {
            E item;
            const bool itemRead = stream.ReadObject(MakeIndexedName(m_ItemName, i), item);
            result = result && itemRead;
            if (result)
                m_List->push_back(item);
        }
        return result;
    }

private:
    L* m_List;
    const char* m_ItemName;
};

}  // namespace Zephal::Serialization
