/*
 * A snapshot is a map from names to shared, read-only buffers. Each write looks up the same name
 * in the base snapshot and reuses the base's buffer pointer when the value is equal; otherwise it
 * stores a new buffer and marks the snapshot changed. m_Unchanged starts true only when there is a
 * base, so names the base has but this snapshot never writes do not affect it. Reads go through
 * FindBuffer to the buffer's typed getter, which fails for a missing name or another kind. Nested
 * objects recurse through CIncrementalDataBuffer::SetObject against the base's nested snapshot.
 */
#include "Core/IncrementalMemDataObject.h"

#include "Core/Serializable.h"

namespace Zephal::Serialization {

CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* base)
    : m_Base(base), m_Unchanged(base != nullptr)
{
    // Room for 100 entries up front, so typical snapshots fill without rehashing.
    m_Entries.reserve(100);
}

CIncrementalMemDataObject::~CIncrementalMemDataObject() = default;

const CIncrementalMemDataObject::CSharedValue* CIncrementalMemDataObject::FindShared(const char* name) const
{
    if (!name)
        return nullptr;
    // The transparent hash and std::equal_to<> let the lookup take a string_view without building
    // a std::string.
    const auto found = m_Entries.find(std::string_view(name));
    return found == m_Entries.end() ? nullptr : &found->second;
}

const CIncrementalDataBuffer* CIncrementalMemDataObject::FindBuffer(const char* name) const
{
    const CSharedValue* value = FindShared(name);
    return value ? value->get() : nullptr;
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer && buffer->GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer && buffer->GetInt(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer && buffer->GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer && buffer->GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer && buffer->GetString(text);
}

bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer && buffer->GetData(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer && buffer->GetObject(object);
}

template <class IsEqual, class Set>
bool CIncrementalMemDataObject::WriteValue(const char* name, const IsEqual& equal, const Set& set)
{
    if (!name)
        return false;
    // emplace never replaces an existing key, so without this a name written twice would keep its
    // first value.
    Remove(name);
    const CSharedValue* previous = m_Base ? m_Base->FindShared(name) : nullptr;
    // The equality test also checks the kind, so an int written where the base held a float gets a
    // new buffer.
    if (previous && equal(**previous)) {
        // Copies the shared pointer: both snapshots point at one buffer, which neither can change.
        m_Entries.emplace(name, *previous);
        return true;
    }
    // Example: the base has "gain" = 0.5f; writing 0.5f shares the base's buffer, while writing
    // 0.25f or a new name clears the flag.
    m_Unchanged = false;
    auto buffer = std::make_shared<CIncrementalDataBuffer>();
    set(*buffer);
    m_Entries.emplace(name, std::move(buffer));
    return true;
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualBool(value); },
        [&](CIncrementalDataBuffer& b) { b.SetBool(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualInt(value); },
        [&](CIncrementalDataBuffer& b) { b.SetInt(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualFloat(value); },
        [&](CIncrementalDataBuffer& b) { b.SetFloat(value); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualDouble(value); },
        [&](CIncrementalDataBuffer& b) { b.SetDouble(value); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualString(text); },
        [&](CIncrementalDataBuffer& b) { b.SetString(text); });
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, int size)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualData(data, size); },
        [&](CIncrementalDataBuffer& b) { b.SetData(data, size); });
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!name)
        return false;
    Remove(name);
    const CSharedValue* previous = m_Base ? m_Base->FindShared(name) : nullptr;
    // An object cannot be compared without serialising it, so the nested snapshot is always built
    // and then discarded in favour of the base's buffer when nothing changed.
    auto buffer = std::make_shared<CIncrementalDataBuffer>();
    bool nestedUnchanged = false;
    const bool written = buffer->SetObject(object, previous ? previous->get() : nullptr, nestedUnchanged);
    // A nested change marks the whole snapshot changed. On failure nothing is stored under the
    // name, since Remove already dropped the old value.
    m_Unchanged = m_Unchanged && nestedUnchanged;
    if (!written)
        return false;
    if (nestedUnchanged && previous)
        m_Entries.emplace(name, *previous);
    else
        m_Entries.emplace(name, std::move(buffer));
    return true;
}

bool CIncrementalMemDataObject::HasValue(const char* name) const
{
    return FindShared(name) != nullptr;
}

void CIncrementalMemDataObject::Clear()
{
    m_Entries.clear();
    // A cleared snapshot never reports unchanged until ResetUnchanged sets the flag again.
    m_Unchanged = false;
}

bool CIncrementalMemDataObject::Remove(const char* name)
{
    if (!name)
        return true;
    const auto found = m_Entries.find(std::string_view(name));
    if (found != m_Entries.end())
        m_Entries.erase(found);
    return true;
}

void CIncrementalMemDataObject::SetBase(const CIncrementalMemDataObject* base)
{
    // Values already shared with the old base stay alive through their shared pointers, so freeing
    // that base leaves this snapshot complete.
    m_Base = base;
    m_Unchanged = false;
}

}  // namespace Zephal::Serialization
