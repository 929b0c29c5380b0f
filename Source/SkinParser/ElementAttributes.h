#pragma once

#include "Core/NamedAttributes.h"

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zephal::SkinEngine {

// The hash of the parser's maps by element or attribute name: names are short, and looked up for
// every element, so a simple FNV-1a does better than the library's general hash.
struct CNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const
    {
        std::uint64_t hash = 14695981039346656037u;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        return static_cast<size_t>(hash);
    }
};

// The longest text that expanding variables, template parameters or repeat indexes may make, in bytes.
constexpr size_t kMaxExpandedText = 64 * 1024;

// The attributes of one element on its way through the parser's dispatch. Elements mostly carry
// few attributes: they are kept in arrival order and found by a linear search, with an index by
// name only for long lists (a hostile document may give one element thousands). The texts' storage
// is kept by Clear and reused by the next element, so that a warm set allocates nothing.
// Used by the parsing thread only.
class CElementAttributes : public Containers::INamedAttributes
{
public:
    CElementAttributes() = default;
    CElementAttributes(const CElementAttributes&) = delete;
    CElementAttributes& operator=(const CElementAttributes&) = delete;
    ~CElementAttributes() override = default;

    // The returned text stays valid until the set is next changed (any entry).
    const char* GetValue(const char* name) const override;
    Containers::IConstValueIterator<const char*>* GetNamesIterator() const override;
    Containers::IConstValueIterator<const char*>* GetValuesIterator() const override;

    void SetValue(const char* name, const char* value) override;
    void Remove(const char* name) override;
    void Clear() override;

    // The value's storage for name, emptied, for the caller to fill (a new entry when name is new).
    std::string& ValueFor(std::string_view name);
    // The same for a name the XML reader's name table keeps under number: the set is searched by
    // number and refers to the table's text rather than copying it, so the text must stay in place
    // and unchanged while the set holds it. One set takes numbers from one table only.
    static constexpr std::uint32_t kUnnumbered = UINT32_MAX;
    std::string& ValueFor(const std::string& keptName, std::uint32_t number);
    // Adds the pair unless name is present already; answers the bytes added (0 when present).
    size_t AddDefault(std::string_view name, std::string_view value);
    // The same for a name kept by the name table under number (as ValueFor's).
    size_t AddDefault(const std::string& keptName, std::uint32_t number, std::string_view value);
    // Clear, then every pair of other.
    void Assign(const Containers::IConstNamedAttributes& other);
    // Replaces marker-name-marker references to variables in every value that holds the marker,
    // exactly as Containers::ExpandVariables does (a replaced reference consumes both markers, an
    // unknown name's closing marker may open the next reference, replaced text is not scanned again).
    // A value whose expansion would be longer than maxLength is left as it was and the answer is
    // false; expanded grows by the length of every value that changed.
    bool SubstituteVariables(const Containers::IConstNamedAttributes& variables, char marker,
                             size_t maxLength = kMaxExpandedText, size_t* expanded = nullptr);

    int GetCount() const { return static_cast<int>(m_Count); }

private:
    struct CEntry
    {
        const std::string& GetName() const { return m_KeptName != nullptr ? *m_KeptName : m_Name; }

        const std::string* m_KeptName = nullptr;  // a numbered name's text, kept by its table
        std::string m_Name;                       // the name's own copy when it has no number
        std::string m_Value;
        std::uint32_t m_NameNumber = kUnnumbered;
    };
    class CIterator;

    // Lists up to this long are searched entry by entry.
    static constexpr size_t kLinearSearchLimit = 16;

    // One of 64 bits for a name, from its length and its first, middle and last bytes: element
    // handlers ask for many more names than an element carries, and most of those are answered by
    // one test.
    static std::uint64_t NameBit(std::string_view name)
    {
        if (name.empty())
            return 1;
        const auto first = static_cast<unsigned char>(name.front());
        const auto middle = static_cast<unsigned char>(name[(name.size() - 1) / 2]);
        const auto last = static_cast<unsigned char>(name.back());
        const std::uint64_t mixed =
            (name.size() * 0x9E3779B1u) ^ (first * 0x85EBCA77u) ^ (middle * 0x27D4EB2Fu) ^ (last * 0xC2B2AE3Du);
        return std::uint64_t(1) << ((mixed >> 26) & 63);
    }

    // False when name is surely absent.
    bool MayHold(std::string_view name) const { return (m_NameBits & NameBit(name)) != 0; }
    // A new entry for a name the set lacks; its value's storage, emptied.
    std::string& Append(std::string_view name);
    std::string& AppendKept(const std::string& keptName, std::uint32_t number);
    std::string& AppendKeptSlowly(const std::string& keptName, std::uint32_t number);
    // The new entry's value storage, emptied, once its name is set.
    std::string& AddEntry(CEntry& entry);
    CEntry* Find(std::string_view name);
    const CEntry* Find(std::string_view name) const;
    // The entry of a name kept by the name table under number, null when absent.
    CEntry* Find(const std::string& keptName, std::uint32_t number);
    enum class EExpansion
    {
        Unchanged,
        Replaced,
        TooLong,
    };
    // The expansion of text into m_Expanded, stopped as soon as it passes maxLength.
    EExpansion ExpandVariablesInto(std::string_view text, const Containers::IConstNamedAttributes& variables,
                                   char marker, size_t maxLength);

    // Entries from m_Count on are spare storage.
    std::vector<CEntry> m_Entries;
    size_t m_Count = 0;
    // The NameBit of every live name (and of names removed since the last Clear): a name whose bit
    // is clear is not in the set.
    std::uint64_t m_NameBits = 0;
    // Scratch texts of SubstituteVariables.
    std::string m_Expanded;
    std::string m_VariableName;
    // Position of every live name, for long lists; rebuilt when out of step.
    mutable std::unordered_map<std::string, size_t, CNameHash, std::equal_to<>> m_Positions;
};

// A first read fills a set for every element and a definition's defaults join it: the numbered
// path is inline.
inline CElementAttributes::CEntry* CElementAttributes::Find(const std::string& keptName, std::uint32_t number)
{
    if (number == kUnnumbered || m_Count > kLinearSearchLimit) [[unlikely]]
        return Find(std::string_view(keptName));
    CEntry* const end = m_Entries.data() + m_Count;
    for (CEntry* entry = m_Entries.data(); entry != end; ++entry) {
        // A numbered name is found by its number; names that came without one by their text.
        if (entry->m_NameNumber == number || (entry->m_NameNumber == kUnnumbered && entry->m_Name == keptName))
            return entry;
    }
    return nullptr;
}

inline std::string& CElementAttributes::ValueFor(const std::string& keptName, std::uint32_t number)
{
    CEntry* entry = Find(keptName, number);
    if (entry == nullptr)
        return number == kUnnumbered ? Append(keptName) : AppendKept(keptName, number);
    entry->m_Value.clear();
    return entry->m_Value;
}

inline std::string& CElementAttributes::AppendKept(const std::string& keptName, std::uint32_t number)
{
    // Short lists have no index to keep in step.
    if (m_Count >= kLinearSearchLimit || m_Count == m_Entries.size()) [[unlikely]]
        return AppendKeptSlowly(keptName, number);
    CEntry& entry = m_Entries[m_Count++];
    entry.m_KeptName = &keptName;
    entry.m_NameNumber = number;
    m_NameBits |= NameBit(keptName);
    entry.m_Value.clear();
    return entry.m_Value;
}

}  // namespace Zephal::SkinEngine
