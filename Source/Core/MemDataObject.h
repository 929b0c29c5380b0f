#pragma once

#include "Core/DataStream.h"
#include "Core/Serializable.h"

#include <map>
#include <memory>
#include <string>

namespace Zephal::Serialization {

class CDataBuffer;

// The in-memory stream: one data buffer per name, value kinds kept strictly (a value written as an int
// reads back only as an int). It is itself serialisable ("ItemsCount", then "ItemName<i>" and "Item<i>"
// per value), so a state kept in memory can be written to any other stream.
class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable
{
public:
    CMemDataObject();
    CMemDataObject(const CMemDataObject&) = delete;
    CMemDataObject& operator=(const CMemDataObject&) = delete;
    ~CMemDataObject() override;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& text) const override;
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    bool HasValue(const char* name) const;

    // Writes succeed for every valid name (a null text included), WriteObject whatever the object's
    // Serialize returned. A null name, or a block with a negative size, is refused.
    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteData(const char* name, const void* data, int size) override;
    bool WriteObject(const char* name, const ISerialize& object) override;

    // True also when nothing was stored under the name.
    bool Remove(const char* name);
    void Clear();

    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces the whole content. Items that are missing or damaged are skipped (the result is then
    // false); a missing, negative or oversized count leaves the object empty and fails.
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    const CDataBuffer* Find(const char* name) const;
    template <class SetValue>
    bool Store(const char* name, SetValue setValue);

    // Ordered by name, so equal contents are always written in the same order.
    std::map<std::string, std::unique_ptr<CDataBuffer>, std::less<>> m_Items;
};

}  // namespace Zephal::Serialization
