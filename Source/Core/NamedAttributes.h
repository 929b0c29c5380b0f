#pragma once

#include "Core/ValueIterator.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Zephal::Containers {

// A read-only set of named text attributes (names are unique and compared exactly).
class IConstNamedAttributes
{
public:
    // The value text, or null when the name is absent or null.
    virtual const char* GetValue(const char* name) const = 0;
    // New iterators over the names and over the values; for an unchanged set both walk the
    // entries in the same order. The caller deletes them.
    virtual IConstValueIterator<const char*>* GetNamesIterator() const = 0;
    virtual IConstValueIterator<const char*>* GetValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() = default;
};

class INamedAttributes : public virtual IConstNamedAttributes
{
public:
    // Nothing for a null name; a null value stores the empty text.
    virtual void SetValue(const char* name, const char* value) = 0;
    virtual void Remove(const char* name) = 0;
    virtual void Clear() = 0;
};

// The hashed name-to-text map behind skin element attributes, defines and variables.
class CNamedAttributes : public virtual INamedAttributes
{
public:
    CNamedAttributes() = default;
    CNamedAttributes(const CNamedAttributes& other);
    explicit CNamedAttributes(const IConstNamedAttributes& other);
    CNamedAttributes& operator=(const CNamedAttributes& other);
    ~CNamedAttributes() override = default;

    // The returned text stays valid until the entry is changed or removed.
    const char* GetValue(const char* name) const override;
    IConstValueIterator<const char*>* GetNamesIterator() const override;
    IConstValueIterator<const char*>* GetValuesIterator() const override;

    void SetValue(const char* name, const char* value) override;
    void Remove(const char* name) override;
    void Clear() override;

    // Sets every pair of other; names other lacks are kept.
    void CopyFrom(const IConstNamedAttributes& other);

    int GetCount() const { return static_cast<int>(m_Entries.size()); }

    // Calls visit(name, value) for every entry, in the iterators' order, without allocating them.
    template <class TVisit>
    void ForEach(const TVisit& visit) const
    {
        for (const auto& [name, value] : m_Entries)
            visit(name, value);
    }

private:
    struct CNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using CEntries = std::unordered_map<std::string, std::string, CNameHash, std::equal_to<>>;

    CEntries m_Entries;
};

}  // namespace Zephal::Containers
