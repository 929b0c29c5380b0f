/*
 * Stores one element's attributes in a vector whose first m_Count entries are live and whose rest
 * is spare storage reused by later appends. Lookups first test a 64-bit name filter, then search
 * linearly in short lists or through a name-to-position index that is rebuilt lazily for long
 * ones. AddEntry extends that index only while it is in step, and Remove and Clear drop it.
 * SubstituteVariables expands marker references value by value into the scratch texts, and swaps a
 * result into place only when it fits.
 */
#include "SkinParser/ElementAttributes.h"

#include "SkinParser/AttributeWalk.h"

#include <algorithm>
#include <utility>

namespace Zephal::SkinEngine {

// Walks the names or the values of the live entries.
class CElementAttributes::CIterator : public Containers::IConstValueIterator<const char*>
{
public:
    CIterator(const CElementAttributes& owner, bool names) : m_Owner(&owner), m_Names(names) {}

    // Nothing is current until First; the index is compared with the live count on each call, so
    // entries removed meanwhile shorten the walk.
    bool IsDone() const override { return !m_Started || m_Index >= m_Owner->m_Count; }
    void Reset() override { m_Started = false; }
    void First() override
    {
        m_Index = 0;
        m_Started = true;
    }
    void Next() override
    {
        if (!IsDone())
            ++m_Index;
    }
    const char* GetValue() const override
    {
        if (IsDone())
            return nullptr;
        const CEntry& entry = m_Owner->m_Entries[m_Index];
        return m_Names ? entry.GetName().c_str() : entry.m_Value.c_str();
    }

private:
    const CElementAttributes* m_Owner;
    bool m_Names;
    bool m_Started = false;
    size_t m_Index = 0;
};

const CElementAttributes::CEntry* CElementAttributes::Find(std::string_view name) const
{
    if (!MayHold(name))
        return nullptr;
    if (m_Count <= kLinearSearchLimit) {
        for (size_t i = 0; i < m_Count; ++i) {
            if (m_Entries[i].GetName() == name)
                return &m_Entries[i];
        }
        return nullptr;
    }
    // The index counts as in step only when it holds exactly m_Count names; otherwise it is
    // rebuilt whole. Example: the 17th append has no index to extend, so the next search rebuilds
    // all 17 positions, and an 18th append then adds its own.
    if (m_Positions.size() != m_Count) {
        m_Positions.clear();
        for (size_t i = 0; i < m_Count; ++i)
            m_Positions.emplace(m_Entries[i].GetName(), i);
    }
    const auto found = m_Positions.find(name);
    return found != m_Positions.end() ? &m_Entries[found->second] : nullptr;
}

CElementAttributes::CEntry* CElementAttributes::Find(std::string_view name)
{
    return const_cast<CEntry*>(std::as_const(*this).Find(name));
}

void CElementAttributes::Clear()
{
    // Entries past the count keep their string storage for the next element, and the filter bits
    // are reset because no name remains.
    m_Count = 0;
    m_NameBits = 0;
    if (!m_Positions.empty())
        m_Positions.clear();
}

const char* CElementAttributes::GetValue(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // Most names asked for are absent: answered here, before the search's heavier call.
    const std::string_view view(name);
    if (!MayHold(view))
        return nullptr;
    const CEntry* entry = Find(view);
    return entry != nullptr ? entry->m_Value.c_str() : nullptr;
}

Containers::IConstValueIterator<const char*>* CElementAttributes::GetNamesIterator() const
{
    return new CIterator(*this, true);
}

Containers::IConstValueIterator<const char*>* CElementAttributes::GetValuesIterator() const
{
    return new CIterator(*this, false);
}

std::string& CElementAttributes::ValueFor(std::string_view name)
{
    CEntry* entry = Find(name);
    if (entry == nullptr)
        return Append(name);
    // An existing name keeps its position and its storage; only the old value is dropped.
    entry->m_Value.clear();
    return entry->m_Value;
}

size_t CElementAttributes::AddDefault(const std::string& keptName, std::uint32_t number, std::string_view value)
{
    if (Find(keptName, number) != nullptr)
        return 0;
    (number == kUnnumbered ? Append(keptName) : AppendKept(keptName, number)).assign(value);
    // The bytes added are the lengths of the name and the value: name "width" with value "10"
    // gives 7.
    return keptName.size() + value.size();
}

size_t CElementAttributes::AddDefault(std::string_view name, std::string_view value)
{
    if (Find(name) != nullptr)
        return 0;
    Append(name).assign(value);
    return name.size() + value.size();
}

std::string& CElementAttributes::Append(std::string_view name)
{
    if (m_Count == m_Entries.size())
        m_Entries.emplace_back();
    CEntry& entry = m_Entries[m_Count];
    // Reset because a reused entry may have held a kept name, which GetName would otherwise
    // prefer.
    entry.m_KeptName = nullptr;
    entry.m_Name.assign(name);
    entry.m_NameNumber = kUnnumbered;
    return AddEntry(entry);
}

std::string& CElementAttributes::AppendKeptSlowly(const std::string& keptName, std::uint32_t number)
{
    if (m_Count == m_Entries.size())
        m_Entries.emplace_back();
    CEntry& entry = m_Entries[m_Count];
    // Points at the table's text instead of copying it; m_Name is left as it was and goes unread
    // while m_KeptName is set.
    entry.m_KeptName = &keptName;
    entry.m_NameNumber = number;
    return AddEntry(entry);
}

std::string& CElementAttributes::AddEntry(CEntry& entry)
{
    // Removal never clears this bit, so MayHold can only err towards searching.
    m_NameBits |= NameBit(entry.GetName());
    // An index in step with the list stays so.
    if (m_Count > kLinearSearchLimit && m_Positions.size() == m_Count)
        m_Positions.emplace(entry.GetName(), m_Count);
    ++m_Count;
    entry.m_Value.clear();
    return entry.m_Value;
}

void CElementAttributes::SetValue(const char* name, const char* value)
{
    // A null name is ignored, and a null value is stored as empty text.
    if (name != nullptr)
        ValueFor(name).assign(value != nullptr ? value : "");
}

void CElementAttributes::Remove(const char* name)
{
    const CEntry* entry = name != nullptr ? Find(name) : nullptr;
    if (entry == nullptr)
        return;
    // The removed entry's storage moves behind the live ones, for reuse.
    const auto first = m_Entries.begin() + (entry - m_Entries.data());
    // rotate keeps the other entries in order: live A B C D with B removed become A C D, with B
    // parked at index 3. Positions shift, so the index is dropped.
    std::rotate(first, first + 1, m_Entries.begin() + static_cast<std::ptrdiff_t>(m_Count));
    --m_Count;
    m_Positions.clear();
}

void CElementAttributes::Assign(const Containers::IConstNamedAttributes& other)
{
    // Assigning from itself is skipped, because Clear would empty the source before it is read.
    if (&other == static_cast<const Containers::IConstNamedAttributes*>(this))
        return;
    Clear();
    ForEachAttribute(other, [this](const char* name, const char* value) { SetValue(name, value); });
}

bool CElementAttributes::SubstituteVariables(const Containers::IConstNamedAttributes& variables, char marker,
                                             size_t maxLength, size_t* expanded)
{
    bool bounded = true;
    for (size_t i = 0; i < m_Count; ++i) {
        std::string& value = m_Entries[i].m_Value;
        if (value.find(marker) == std::string::npos)
            continue;
        switch (ExpandVariablesInto(value, variables, marker, maxLength)) {
        case EExpansion::Replaced:
            // The swap puts the expansion into the value and keeps the old value's buffer as
            // scratch for the next expansion.
            value.swap(m_Expanded);
            if (expanded != nullptr)
                *expanded += value.size();
            break;
        case EExpansion::TooLong:
            bounded = false;
            break;
        case EExpansion::Unchanged:
            break;
        }
    }
    return bounded;
}

CElementAttributes::EExpansion
CElementAttributes::ExpandVariablesInto(std::string_view text, const Containers::IConstNamedAttributes& variables,
                                        char marker, size_t maxLength)
{
    m_Expanded.clear();
    bool replaced = false;
    size_t copied = 0;
    // Example with marker '$' and x = "1": "a$x$b" gives "a1b"; in "$no$x$" the name "no" is
    // unknown, the scan reopens at index 3, replaces "$x$" and gives "$no1".
    for (size_t open = text.find(marker); open != std::string_view::npos;) {
        const size_t close = text.find(marker, open + 1);
        // An unclosed marker ends the scan, and the rest of the text is copied as it is.
        if (close == std::string_view::npos)
            break;
        m_VariableName.assign(text.substr(open + 1, close - open - 1));
        const char* value = variables.GetValue(m_VariableName.c_str());
        if (value == nullptr) {
            // An unknown name's closing marker may open the next reference.
            open = close;
            continue;
        }
        m_Expanded.append(text.substr(copied, open - copied)).append(value);
        // The length is checked after each replacement, so a runaway expansion stops early instead
        // of being built whole.
        if (m_Expanded.size() > maxLength)
            return EExpansion::TooLong;
        copied = close + 1;
        replaced = true;
        open = text.find(marker, copied);
    }
    if (!replaced)
        return EExpansion::Unchanged;
    m_Expanded.append(text.substr(copied));
    return m_Expanded.size() > maxLength ? EExpansion::TooLong : EExpansion::Replaced;
}

}  // namespace Zephal::SkinEngine
