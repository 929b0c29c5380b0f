#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zephal::SkinEngine {

// A text of a record: its place in the record's text store.
struct CRecordedText
{
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// One attribute of a recorded element start, in arrival order.
struct CRecordedAttribute
{
    CRecordedText name;
    CRecordedText value;
};

// One element start or end as the XML reader gave it while reading a file: its name, its
// attributes (starts only: a run of the record's attributes) and the line the reader stood on.
struct CRecordedElement
{
    bool start = true;
    int line = 0;
    CRecordedText name;
    std::uint32_t firstAttribute = 0;
    std::uint32_t attributeCount = 0;
    std::uint32_t nameNumber = UINT32_MAX;  // the name's number in the recording parser's name table, if any
};

// What one reading of a file gave: the file's bytes and every element start and end, in order.
// Kept only when the XML reader read the whole file without a warning, an error or an entity
// declaration, so that replaying the elements is exactly what reading the same bytes again gives.
// The texts of all elements share one store and the attributes one array: recording an element
// appends to them rather than allocating its own strings, as a first read records every element.
class CRecordedReading
{
public:
    explicit CRecordedReading(std::string_view content);

    // All answer false once the record would pass kMaxRecordBytes: the record is then dropped.
    // A name given with its number in the parser's name table (kUnnumbered for none) is stored
    // once, however many elements and attributes bear it.
    static constexpr std::uint32_t kUnnumbered = UINT32_MAX;
    bool AddStart(int line, std::string_view name, std::uint32_t nameNumber = kUnnumbered);
    bool AddAttribute(std::string_view name, std::string_view value, std::uint32_t nameNumber = kUnnumbered);
    bool AddEnd(int line, std::string_view name, std::uint32_t nameNumber = kUnnumbered);
    // Recording is over: the numbered names' places are no longer needed.
    void EndRecording();

    const std::string& GetContent() const { return m_Content; }
    const std::vector<CRecordedElement>& GetElements() const { return m_Elements; }
    // The attributes of a recorded start, and the texts of names and values.
    const CRecordedAttribute* GetAttributes(const CRecordedElement& element) const
    {
        return m_Attributes.data() + element.firstAttribute;
    }
    std::string_view GetText(const CRecordedText& text) const
    {
        return std::string_view(m_Texts).substr(text.offset, text.size);
    }
    // About the memory the record holds, in bytes.
    size_t GetSize() const { return m_Size; }

    static constexpr size_t kMaxRecordBytes = 8u * 1024 * 1024;

private:
    bool Charge(size_t bytes);
    bool AddElement(bool start, int line, std::string_view name, std::uint32_t nameNumber);
    CRecordedText Store(std::string_view text);
    // The name's place in the store, stored on its first use when numbered; false past the bound.
    bool StoreName(std::string_view name, std::uint32_t nameNumber, CRecordedText& stored);

    std::string m_Content;
    std::string m_Texts;
    std::vector<CRecordedElement> m_Elements;
    std::vector<CRecordedAttribute> m_Attributes;
    // Where each numbered name was stored, by number; size 0 for a name not stored yet.
    std::vector<CRecordedText> m_NamePlaces;
    size_t m_Size;
};

// Recording runs for every element of a first read: its steps are inline. An element or attribute
// costs the size of its entry besides its texts.
inline bool CRecordedReading::Charge(size_t bytes)
{
    // The bound keeps every offset and size of the text store within 32 bits.
    static_assert(kMaxRecordBytes <= UINT32_MAX);
    if (bytes > kMaxRecordBytes - m_Size)
        return false;
    m_Size += bytes;
    return true;
}

inline CRecordedText CRecordedReading::Store(std::string_view text)
{
    const CRecordedText stored{std::uint32_t(m_Texts.size()), std::uint32_t(text.size())};
    m_Texts.append(text);
    return stored;
}

inline bool CRecordedReading::StoreName(std::string_view name, std::uint32_t nameNumber, CRecordedText& stored)
{
    if (nameNumber == kUnnumbered) {
        if (!Charge(name.size()))
            return false;
        stored = Store(name);
        return true;
    }
    if (nameNumber >= m_NamePlaces.size())
        m_NamePlaces.resize(size_t(nameNumber) + 1);
    CRecordedText& place = m_NamePlaces[nameNumber];
    // An empty name is stored again each time it is used: it costs nothing.
    if (place.size == 0) {
        if (!Charge(name.size()))
            return false;
        place = Store(name);
    }
    stored = place;
    return true;
}

inline bool CRecordedReading::AddElement(bool start, int line, std::string_view name, std::uint32_t nameNumber)
{
    CRecordedText storedName;
    if (!Charge(sizeof(CRecordedElement)) || !StoreName(name, nameNumber, storedName))
        return false;
    m_Elements.push_back(CRecordedElement{start, line, storedName, std::uint32_t(m_Attributes.size()), 0, nameNumber});
    return true;
}

inline bool CRecordedReading::AddStart(int line, std::string_view name, std::uint32_t nameNumber)
{
    return AddElement(true, line, name, nameNumber);
}

inline bool CRecordedReading::AddAttribute(std::string_view name, std::string_view value, std::uint32_t nameNumber)
{
    CRecordedText storedName;
    if (m_Elements.empty() || !m_Elements.back().start || !Charge(sizeof(CRecordedAttribute) + value.size()) ||
        !StoreName(name, nameNumber, storedName))
        return false;
    m_Attributes.push_back(CRecordedAttribute{storedName, Store(value)});
    ++m_Elements.back().attributeCount;
    return true;
}

inline bool CRecordedReading::AddEnd(int line, std::string_view name, std::uint32_t nameNumber)
{
    return AddElement(false, line, name, nameNumber);
}

// The readings a parser keeps from parse to parse, by file identity, so that a file read again
// with the same bytes (the pre-pass's skin read again by the build, or the same skin reopened)
// is replayed rather than given to the XML reader. Bounded in count and bytes: past either bound
// nothing more is kept. Used by the parsing thread only.
class CRecordedReadings
{
public:
    static constexpr size_t kMaxReadings = 64;
    static constexpr size_t kMaxBytes = 32u * 1024 * 1024;

    // The reading kept for the file when it was made from exactly these bytes, else null.
    const CRecordedReading* Find(const std::string& identity, std::string_view content) const;
    // Whether a reading of that many bytes of content could still be kept.
    bool HasRoomFor(size_t contentBytes) const;
    // Keeps the reading in place of any earlier one of the file, when the bounds allow.
    void Keep(const std::string& identity, std::unique_ptr<CRecordedReading> reading);
    void Forget(const std::string& identity);
    void Clear();
    size_t GetCount() const { return m_Readings.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<CRecordedReading>> m_Readings;
    size_t m_Bytes = 0;
};

}  // namespace Zephal::SkinEngine
