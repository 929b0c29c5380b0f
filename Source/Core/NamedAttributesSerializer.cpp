/*
 * Turns a named-attribute set into stream values and back. The writer walks the set's name and
 * value iterators in step and writes each pair as a CStoredAttribute under its decimal index,
 * after a "count". The reader reads "count", then each indexed object into a local list. Only
 * after every item has been read does it clear the set and store the pairs. CStoredAttribute is
 * the per-item form shared by both directions.
 */
#include "Core/NamedAttributesSerializer.h"

#include "Core/DataStream.h"
#include "Core/NamedAttributes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::Serialization {

namespace {

using Containers::IConstValueIterator;

// One attribute as the named text value it is stored as: the strings "name" and "value".
class CStoredAttribute : public virtual ISerializable
{
public:
    CStoredAttribute() = default;
    // A null name or value becomes empty text, so the stream is never handed a null string.
    CStoredAttribute(const char* name, const char* value) : m_Name(name ? name : ""), m_Value(value ? value : "") {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = stream.WriteString("name", m_Name.c_str());
        const bool value = stream.WriteString("value", m_Value.c_str());
        // Both writes run before the results are combined, so a failed name write does not stop
        // the value from being written.
        return name && value;
    }

    // Succeeds only when both texts are present.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        // The && short-circuits: when "name" is missing, "value" is not read at all.
        return ReadText(stream, "name", m_Name) && ReadText(stream, "value", m_Value);
    }

    std::string m_Name;
    std::string m_Value;

private:
    static bool ReadText(const IReadDataStream& stream, const char* key, std::string& out)
    {
        char* text = nullptr;
        if (!stream.ReadString(key, text))
            return false;
        // The text the stream returns is owned here and freed with delete[] once it has been
        // copied; a null text becomes empty.
        const std::unique_ptr<char[]> owner(text);
        out = text ? text : "";
        return true;
    }
};

}  // namespace

CNamedAttributesSerializer::CNamedAttributesSerializer(const Containers::IConstNamedAttributes& attributes)
    : m_Attributes(attributes)
{
}

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
    const std::unique_ptr<IConstValueIterator<const char*>> names(m_Attributes.GetNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(m_Attributes.GetValuesIterator());
    // Without both iterators, the set is written as an empty one.
    if (!names || !values)
        return stream.WriteInt("count", 0), true;
    int count = 0;
    // The first pass only counts the names, so that "count" can precede the items.
    for (names->First(); !names->IsDone(); names->Next())
        ++count;
    stream.WriteInt("count", count);
    int index = 0;
    // The second pass restarts both iterators and advances them together. Item i goes under the
    // key i; for example, the third pair is written under "2".
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        stream.WriteObject(std::to_string(index++).c_str(), CStoredAttribute(names->GetValue(), values->GetValue()));
    return true;
}

CNamedAttributesDeSerializer::CNamedAttributesDeSerializer(Containers::INamedAttributes& attributes)
    : m_Attributes(attributes)
{
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("count", count)) {
        m_Attributes.Clear();
        return true;
    }
    if (count < 0 || count > kMaxStoredCount)
        return false;
    // Every item is read before the set changes, so damaged data leaves it as it was.
    std::vector<std::pair<std::string, std::string>> items;
    // The reservation is capped at 1024, so a large stored count reserves little before the items
    // prove present. For example, count 5000 reserves 1024, and the vector grows as items arrive.
    items.reserve(static_cast<size_t>(count < 1024 ? count : 1024));
    for (int i = 0; i < count; ++i) {
        CStoredAttribute item;
        if (!stream.ReadObject(std::to_string(i).c_str(), item))
            return false;
        items.emplace_back(std::move(item.m_Name), std::move(item.m_Value));
    }
    // Clearing first makes the stored pairs replace the set's content rather than merge with it.
    m_Attributes.Clear();
    for (const auto& [name, value] : items)
        m_Attributes.SetValue(name.c_str(), value.c_str());
    return true;
}

}  // namespace Zephal::Serialization
