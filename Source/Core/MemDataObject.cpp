#include "Core/MemDataObject.h"

#include "Core/DataBuffer.h"
#include "Core/IndexedName.h"

#include <string_view>

namespace Zephal::Serialization {

CMemDataObject::CMemDataObject() = default;
CMemDataObject::~CMemDataObject() = default;

const CDataBuffer* CMemDataObject::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_Items.find(std::string_view(name));
    return found != m_Items.end() ? found->second.get() : nullptr;
}

template <class SetValue>
bool CMemDataObject::Store(const char* name, SetValue setValue)
{
    if (name == nullptr)
        return false;
    auto buffer = std::make_unique<CDataBuffer>(0);
    if (!setValue(*buffer))
        return false;
    Remove(name);
    m_Items.emplace(name, std::move(buffer));
    return true;
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CDataBuffer* item = Find(name);
    return item != nullptr && item->GetBool(value);
}

bool CMemDataObject::ReadInt(const char* name, int& value) const
{
    const CDataBuffer* item = Find(name);
    return item != nullptr && item->GetInt(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CDataBuffer* item = Find(name);
    return item != nullptr && item->GetFloat(value);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CDataBuffer* item = Find(name);
    return item != nullptr && item->GetDouble(value);
}

bool CMemDataObject::ReadString(const char* name, char*& text) const
{
    const CDataBuffer* item = Find(name);
    return item != nullptr && item->GetString(text);
}

bool CMemDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const CDataBuffer* item = Find(name);
    return item != nullptr && item->GetData(data, size);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CDataBuffer* item = Find(name);
    return item != nullptr && item->GetObject(object);
}

bool CMemDataObject::HasValue(const char* name) const
{
    return Find(name) != nullptr;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
    return Store(name, [&](CDataBuffer& buffer) { return buffer.SetBool(value); });
}

bool CMemDataObject::WriteInt(const char* name, const int& value)
{
    return Store(name, [&](CDataBuffer& buffer) { return buffer.SetInt(value); });
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
    return Store(name, [&](CDataBuffer& buffer) { return buffer.SetFloat(value); });
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
    return Store(name, [&](CDataBuffer& buffer) { return buffer.SetDouble(value); });
}

bool CMemDataObject::WriteString(const char* name, const char* text)
{
    return Store(name, [&](CDataBuffer& buffer) { return buffer.SetString(text); });
}

bool CMemDataObject::WriteData(const char* name, const void* data, int size)
{
    return Store(name, [&](CDataBuffer& buffer) { return buffer.SetData(data, size); });
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    return Store(name, [&](CDataBuffer& buffer) { return buffer.SetObject(object); });
}

bool CMemDataObject::Remove(const char* name)
{
    if (name == nullptr)
        return false;
    const auto found = m_Items.find(std::string_view(name));
    if (found != m_Items.end())
        m_Items.erase(found);
    return true;
}

void CMemDataObject::Clear()
{
    m_Items.clear();
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("ItemsCount", static_cast<int>(m_Items.size()));
    int index = 0;
    for (const auto& [name, buffer] : m_Items) {
        result = stream.WriteString(MakeIndexedName("ItemName", index), name.c_str()) && result;
        result = stream.WriteObject(MakeIndexedName("Item", index), *buffer) && result;
        ++index;
    }
    return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    Clear();
    int count = 0;
    bool result = stream.ReadInt("ItemsCount", count);
    if (count < 0 || count > kMaxStoredCount)
        return false;
    for (int i = 0; i < count; ++i) {
        auto buffer = std::make_unique<CDataBuffer>(0);
        const bool itemRead = stream.ReadObject(MakeIndexedName("Item", i), *buffer);
        char* name = nullptr;
        const bool nameRead = stream.ReadString(MakeIndexedName("ItemName", i), name);
        const std::unique_ptr<char[]> nameText(name);
        // A name that is already present keeps its first item.
        if (itemRead && nameRead && nameText != nullptr)
            m_Items.emplace(nameText.get(), std::move(buffer));
        result = result && itemRead && nameRead && nameText != nullptr;
    }
    return result;
}

}  // namespace Zephal::Serialization
