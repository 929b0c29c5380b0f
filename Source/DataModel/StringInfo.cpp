/*
 * Copies string descriptions and announces each change through the base object's notification.
 */
#include "DataModel/StringInfo.h"

namespace Zephal::DataModel::Objects {

CStringInfo& CStringInfo::operator=(const CStringInfo& other)
{
    // The cast selects the string overload, so the default text is copied too and there is a
    // single announcement.
    CopyFrom(static_cast<const IConstStringInfo&>(other));
    return *this;
}

void CStringInfo::SetDefault(const char* text)
{
    m_Default.SetString(text);
    NotifyChanged();
}

// Self-copy returns early and announces nothing.
void CStringInfo::CopyFrom(const IConstStringInfo& source)
{
    if (&source == this)
        return;
    CopyStrings(source);
    m_Default.SetString(source.GetDefault());
    NotifyChanged();
}

void CStringInfo::CopyFrom(const IConstObjectInfo& source)
{
    // A source that is not a string description provides only the base object's parts, and the
    // default text stays as it was.
    if (const auto* stringInfo = dynamic_cast<const IConstStringInfo*>(&source))
        CopyFrom(*stringInfo);
    else
        CObjectInfo::CopyFrom(source);
}

}  // namespace Zephal::DataModel::Objects
