#include "SkinParser/RecordedReadings.h"

namespace Zephal::SkinEngine {

namespace {

// What an element costs besides its texts: the element, its vector and string headers.
constexpr size_t kElementOverhead = sizeof(CRecordedElement);
constexpr size_t kAttributeOverhead = sizeof(std::pair<std::string, std::string>);

}  // namespace

bool CRecordedReading::Charge(size_t bytes)
{
    if (bytes > kMaxRecordBytes - m_Size)
        return false;
    m_Size += bytes;
    return true;
}

bool CRecordedReading::AddElement(bool start, int line, std::string_view name)
{
    if (!Charge(kElementOverhead + name.size()))
        return false;
    CRecordedElement& element = m_Elements.emplace_back();
    element.m_Start = start;
    element.m_Line = line;
    element.m_Name = name;
    return true;
}

bool CRecordedReading::AddStart(int line, std::string_view name)
{
    return AddElement(true, line, name);
}

bool CRecordedReading::AddAttribute(std::string_view name, std::string_view value)
{
    if (m_Elements.empty() || !m_Elements.back().m_Start || !Charge(kAttributeOverhead + name.size() + value.size()))
        return false;
    m_Elements.back().m_Attributes.emplace_back(name, value);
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
