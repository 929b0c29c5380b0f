#include "DataModel/StringInfo.h"

namespace Zephal::DataModel::Objects {

void CStringInfo::AnnounceChange() const
{
    // The change event of the base is the provider itself; reach its Notify through its own face.
    if (const auto* notify = dynamic_cast<const Core::INotify*>(&GetChangedEvent()))
        notify->Notify();
}

CStringInfo& CStringInfo::operator=(const CStringInfo& other)
{
    CopyFrom(static_cast<const IConstStringInfo&>(other));
    return *this;
}

void CStringInfo::SetDefault(const char* text)
{
    m_Default.SetString(text);
    AnnounceChange();
}

void CStringInfo::CopyFrom(const IConstStringInfo& source)
{
    if (&source == this)
        return;
    CopyStrings(source);
    m_Default.SetString(source.GetDefault());
    AnnounceChange();
}

void CStringInfo::CopyFrom(const IConstObjectInfo& source)
{
    if (const auto* stringInfo = dynamic_cast<const IConstStringInfo*>(&source))
        CopyFrom(*stringInfo);
    else
        CObjectInfo::CopyFrom(source);
}

}  // namespace Zephal::DataModel::Objects
