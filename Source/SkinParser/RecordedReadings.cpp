#include "SkinParser/RecordedReadings.h"

namespace Zephal::SkinEngine {

CRecordedReading::CRecordedReading(std::string_view content) : m_Content(content), m_Size(content.size())
{
    // Room for about what a skin's markup records (names and values are about half its bytes),
    // so that recording grows its stores rarely; the room reserved stays near the content's size.
    m_Texts.reserve(content.size() / 2);
    m_Elements.reserve(content.size() / 64);
    m_Attributes.reserve(content.size() / 64);
}

void CRecordedReading::EndRecording()
{
    m_NamePlaces = {};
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
