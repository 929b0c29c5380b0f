#include "SkinParser/RecordedReadings.h"

namespace Zephal::SkinEngine {

namespace {

// What an element and an attribute cost besides their texts.
constexpr size_t kElementOverhead = sizeof(CRecordedElement);
constexpr size_t kAttributeOverhead = sizeof(CRecordedAttribute);

}  // namespace

CRecordedReading::CRecordedReading(std::string_view content) : m_Content(content), m_Size(content.size())
{
    // Room for about what a skin's markup records (names and values are about half its bytes),
    // so that recording grows its stores rarely; the room reserved stays near the content's size.
    m_Texts.reserve(content.size() / 2);
    m_Elements.reserve(content.size() / 64);
    m_Attributes.reserve(content.size() / 64);
}

bool CRecordedReading::Charge(size_t bytes)
{
    // The bound keeps every offset and size of the text store within 32 bits.
    static_assert(kMaxRecordBytes <= UINT32_MAX);
    if (bytes > kMaxRecordBytes - m_Size)
        return false;
    m_Size += bytes;
    return true;
}

CRecordedText CRecordedReading::Store(std::string_view text)
{
    const CRecordedText stored{std::uint32_t(m_Texts.size()), std::uint32_t(text.size())};
    m_Texts.append(text);
    return stored;
}

bool CRecordedReading::AddElement(bool start, int line, std::string_view name)
{
    if (!Charge(kElementOverhead + name.size()))
        return false;
    m_Elements.push_back(CRecordedElement{start, line, Store(name), std::uint32_t(m_Attributes.size()), 0});
    return true;
}

bool CRecordedReading::AddStart(int line, std::string_view name)
{
    return AddElement(true, line, name);
}

bool CRecordedReading::AddAttribute(std::string_view name, std::string_view value)
{
    if (m_Elements.empty() || !m_Elements.back().start || !Charge(kAttributeOverhead + name.size() + value.size()))
        return false;
    const CRecordedText storedName = Store(name);
    m_Attributes.push_back(CRecordedAttribute{storedName, Store(value)});
    ++m_Elements.back().attributeCount;
    return true;
}

bool CRecordedReading::AddEnd(int line, std::string_view name)
{
    return AddElement(false, line, name);
}

const CRecordedReading* CRecordedReadings::Find(const std::string& identity, std::string_view content) const
{
    const auto found = m_Readings.find(identity);
    if (found == m_Readings.end() || found->second->GetContent() != content)
        return nullptr;
    return found->second.get();
}

bool CRecordedReadings::HasRoomFor(size_t contentBytes) const
{
    return m_Readings.size() < kMaxReadings && contentBytes < kMaxBytes - m_Bytes &&
           contentBytes <= CRecordedReading::kMaxRecordBytes;
}

void CRecordedReadings::Keep(const std::string& identity, std::unique_ptr<CRecordedReading> reading)
{
    if (reading == nullptr)
        return;
    Forget(identity);
    if (m_Readings.size() >= kMaxReadings || reading->GetSize() > kMaxBytes - m_Bytes)
        return;
    m_Bytes += reading->GetSize();
    m_Readings.emplace(identity, std::move(reading));
}

void CRecordedReadings::Forget(const std::string& identity)
{
    if (const auto earlier = m_Readings.find(identity); earlier != m_Readings.end()) {
        m_Bytes -= earlier->second->GetSize();
        m_Readings.erase(earlier);
    }
}

void CRecordedReadings::Clear()
{
    m_Readings.clear();
    m_Bytes = 0;
}

}  // namespace Zephal::SkinEngine
