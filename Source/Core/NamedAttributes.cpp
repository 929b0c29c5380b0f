/*
 * Stores name/value text pairs in m_Entries, looked up with a string_view. Names and values are
 * exposed through two separate iterators over the same entries, and CopyFrom walks such a pair of
 * iterators in step.
 */
#include "Core/NamedAttributes.h"

#include <memory>

namespace Zephal::Containers {

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : m_Entries(other.m_Entries)
{
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other)
{
    CopyFrom(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
    m_Entries = other.m_Entries;
    return *this;
}

const char* CNamedAttributes::GetValue(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = m_Entries.find(std::string_view(name));
    return found == m_Entries.end() ? nullptr : found->second.c_str();
}

// The iterator is allocated with new and the caller deletes it, as CopyFrom does with unique_ptr.
IConstValueIterator<const char*>* CNamedAttributes::GetNamesIterator() const
{
    return new TStdConstValueIterator<const char*, CEntries, CFirstAdapt>(m_Entries);
}

IConstValueIterator<const char*>* CNamedAttributes::GetValuesIterator() const
{
    return new TStdConstValueIterator<const char*, CEntries, CSecondAdapt>(m_Entries);
}

void CNamedAttributes::SetValue(const char* name, const char* value)
{
    if (!name)
        return;
    const auto found = m_Entries.find(std::string_view(name));
    if (found != m_Entries.end())
        found->second = value ? value : "";
    else
        m_Entries.emplace(name, value ? value : "");
}

void CNamedAttributes::Remove(const char* name)
{
    if (!name)
        return;
    const auto found = m_Entries.find(std::string_view(name));
    if (found != m_Entries.end())
        m_Entries.erase(found);
}

void CNamedAttributes::Clear()
{
    m_Entries.clear();
}

void CNamedAttributes::CopyFrom(const IConstNamedAttributes& other)
{
    // Copying from itself returns at once.
    if (&other == static_cast<const IConstNamedAttributes*>(this))
        return;
    const std::unique_ptr<IConstValueIterator<const char*>> names(other.GetNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(other.GetValuesIterator());
    if (!names || !values)
        return;
    // Names and values are paired by position, and the walk stops at the end of the shorter one.
    // Existing names are overwritten or added to, but never removed, so the constructor from an
    // interface starts from empty.
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        SetValue(names->GetValue(), values->GetValue());
}

}  // namespace Zephal::Containers
