/*
 * Keeps an object's name and description as owned strings and announces changes on its event.
 * Assignment and CopyFrom take both texts through CopyStrings and announce once.
 */
#include "DataModel/ObjectInfo.h"

namespace Zephal::DataModel {

CObjectInfo::CObjectInfo(const char* name, const char* description) : m_Name(name), m_Description(description)
{
}

// A copy shares no listeners with its source.
CObjectInfo::CObjectInfo(const CObjectInfo& other) : m_Name(other.m_Name), m_Description(other.m_Description)
{
}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other)
{
    // Self-assignment is skipped, so it announces nothing.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CObjectInfo::SetName(const char* name)
{
    m_Name.SetString(name);
    m_ChangedEvent.Notify();
}

void CObjectInfo::SetDescription(const char* description)
{
    m_Description.SetString(description);
    m_ChangedEvent.Notify();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other)
{
    // The event fires only after both texts are taken, so listeners never see a half-copied
    // description.
    CopyStrings(other);
    m_ChangedEvent.Notify();
}

void CObjectInfo::CopyStrings(const IConstObjectInfo& other)
{
    // Copy aside first: the source may be this very object.
    const Core::CCharString name(other.GetName());
    const Core::CCharString description(other.GetDescription());
    m_Name = name;
    m_Description = description;
}

}  // namespace Zephal::DataModel
