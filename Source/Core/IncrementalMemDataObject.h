#pragma once

#include "Core/DataStream.h"
#include "Core/IncrementalDataBuffer.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Zephal::Serialization {

// An in-memory snapshot stream that compares every value written into it with the snapshot before
// it (its base) and shares the values that did not change, so each snapshot is complete while
// costing memory only for what changed. A snapshot in which every written value, at every nesting
// level, equals the base's value of the same name and kind reports IsUnchanged.
class CIncrementalMemDataObject : public virtual IReadWriteDataStream
{
public:
    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* base = nullptr);
    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;
    ~CIncrementalMemDataObject() override;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& text) const override;
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteData(const char* name, const void* data, int size) override;
    bool WriteObject(const char* name, const ISerialize& object) override;

    bool HasValue(const char* name) const;
    // Releases every value and clears the unchanged flag.
    void Clear();
    // Releases the value of the name; true also when there was none.
    bool Remove(const char* name);

    bool IsUnchanged() const { return m_Unchanged; }
    // A new base (or none) clears the unchanged flag.
    void SetBase(const CIncrementalMemDataObject* base);
    // Makes the flag true again when there is a base, before the snapshot is written anew.
    void ResetUnchanged() { m_Unchanged = m_Base != nullptr; }

    // The value stored under the name, or null; values shared with other snapshots are the same
    // buffer.
    const CIncrementalDataBuffer* FindBuffer(const char* name) const;
    int GetCount() const { return static_cast<int>(m_Entries.size()); }

private:
    using CSharedValue = std::shared_ptr<const CIncrementalDataBuffer>;
    struct CNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    const CSharedValue* FindShared(const char* name) const;
    // Shares the base's value when equal is true for it; otherwise stores a new value made by set.
    template <class IsEqual, class Set>
    bool WriteValue(const char* name, const IsEqual& equal, const Set& set);

    const CIncrementalMemDataObject* m_Base;
    std::unordered_map<std::string, CSharedValue, CNameHash, std::equal_to<>> m_Entries;
    bool m_Unchanged;
};

}  // namespace Zephal::Serialization
