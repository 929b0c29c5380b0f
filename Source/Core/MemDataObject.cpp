/*
 * Keeps named values in an ordered map of data buffers and offers them as a typed read/write
 * stream. Every write goes through Store, which fills a fresh buffer and replaces the old entry
 * only once the buffer's setter succeeds. Every read goes through Find and then the buffer's typed
 * getter. Serialize writes "ItemsCount" and then a name and an item per entry in map order.
 * DeSerialize clears the map and rebuilds it by reading keys built by CIndexedNames for indexes 0
 * up to the count.
 */
#include "Core/MemDataObject.h"

#include "Core/DataBuffer.h"
#include "Core/IndexedName.h"

#include <charconv>
#include <string_view>

namespace Zephal::Serialization {

namespace {

// "Item<i>" and "ItemName<i>" for one index after the other.
class CIndexedNames
{
public:
    // Replaces everything after the fixed prefix with the decimal index, so a string reused from
    // one index to the next only grows when a longer number needs it; for example "Item7" becomes
    // "Item12" for index 12.
    void SetIndex(int index)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof(digits), index).ptr;
        m_Item.replace(kItemLength, std::string::npos, digits, static_cast<size_t>(end - digits));
        m_ItemName.replace(kItemNameLength, std::string::npos, digits, static_cast<size_t>(end - digits));
    }
    const char* Item() const { return m_Item.c_str(); }
    const char* ItemName() const { return m_ItemName.c_str(); }

private:
    // These must equal the lengths of the initial texts below, or SetIndex would cut into the
    // prefix.
    static constexpr size_t kItemLength = 4;
    static constexpr size_t kItemNameLength = 8;
    std::string m_Item = "Item";
    std::string m_ItemName = "ItemName";
};

}  // namespace

CMemDataObject::CMemDataObject() = default;
CMemDataObject::~CMemDataObject() = default;

// A null name finds nothing; the map's std::less<> comparator lets a string_view look up a key
// without building a std::string.
const CDataBuffer* CMemDataObject::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_Items.find(std::string_view(name));
    return found != m_Items.end() ? found->second.get() : nullptr;
}

// The old value under the name stays untouched when the setter fails, because the new buffer is
// only swapped in after a successful fill.
template <class SetValue>
bool CMemDataObject::Store(const char* name, SetValue setValue)
{
    if (name == nullptr)
        return false;
    auto buffer = std::make_unique<CDataBuffer>(0);
    if (!setValue(*buffer))
        return false;
    // emplace leaves an existing key unchanged, so without this removal a second write to a name
    // would be ignored.
    Remove(name);
    m_Items.emplace(name, std::move(buffer));
    return true;
}

// Each read fails when the name is absent; otherwise its result is the result of the buffer's
// getter for that kind.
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

// Any non-null name returns true, whether an entry was erased or not.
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
    // Each call comes before "&& result", so a failed write does not stop later items from being
    // written; a failure at index 1 of 4 still writes indexes 2 and 3, and the result is false.
    bool result = stream.WriteInt("ItemsCount", static_cast<int>(m_Items.size()));
    int index = 0;
    for (const auto& [name, buffer] : m_Items) {
        result = stream.WriteString(MakeIndexedName("ItemName", index), name.c_str()) && result;
        result = stream.WriteObject(MakeIndexedName("Item", index), *buffer) && result;
        ++index;
    }
    return result;
}

// Clear runs first, so every early return leaves the object empty.
bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    Clear();
    int count = 0;
    // If the count cannot be read it stays 0, the loop is skipped and false comes back with
    // nothing stored.
    bool result = stream.ReadInt("ItemsCount", count);
    if (count < 0 || count > kMaxStoredCount)
        return false;
    // One buffer and two name texts serve all items until an item is kept: damaged counts make
    // readers walk many absent items.
    std::unique_ptr<CDataBuffer> buffer;
    CIndexedNames names;
    for (int i = 0; i < count; ++i) {
        // A new buffer is allocated only after the previous one was moved into the map; items that
        // are skipped leave theirs for the next index.
        if (buffer == nullptr)
            buffer = std::make_unique<CDataBuffer>(0);
        names.SetIndex(i);
        const bool itemRead = stream.ReadObject(names.Item(), *buffer);
        char* name = nullptr;
        const bool nameRead = stream.ReadString(names.ItemName(), name);
        // The name text is owned here and freed with delete[] at the end of each pass, whether the
        // item is kept or not.
        const std::unique_ptr<char[]> nameText(name);
        // An item counts as read only when both the object and a non-null name were read.
        const bool kept = itemRead && nameRead && nameText != nullptr;
        // A name that is already present keeps its first item.
        if (kept && m_Items.find(std::string_view(nameText.get())) == m_Items.end())
            m_Items.emplace(nameText.get(), std::move(buffer));
        // A duplicate name still counts as kept: for names "a", "a" the second item is read,
        // dropped and its buffer reused, and the result stays true.
        result = result && kept;
    }
    return result;
}

}  // namespace Zephal::Serialization
