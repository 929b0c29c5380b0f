#pragma once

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

    // Both answer false once the record would pass kMaxRecordBytes: the record is then dropped.
    bool AddStart(int line, std::string_view name);
    bool AddAttribute(std::string_view name, std::string_view value);
    bool AddEnd(int line, std::string_view name);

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
    bool AddElement(bool start, int line, std::string_view name);
    CRecordedText Store(std::string_view text);

    std::string m_Content;
    std::string m_Texts;
    std::vector<CRecordedElement> m_Elements;
    std::vector<CRecordedAttribute> m_Attributes;
    size_t m_Size;
};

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
