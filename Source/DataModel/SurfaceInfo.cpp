#include "DataModel/SurfaceInfo.h"

#include "DataModel/TextCopy.h"

namespace Zephal::DataModel::Objects {

// Surface description: three axis descriptions plus a name and a comment. This object listens to
// each axis's change event. Every change made through this class, and each copy, ends with a
// single announcement of m_ChangedEvent.
CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment) : m_Name(CopyText(name)), m_Comment(CopyText(comment))
{
    ListenToAxes();
}

// The texts are copied rather than shared. The listener registration belongs to this object, so it
// is made anew, and the copy announces nothing.
CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other)
    : IConstObjectInfo(other), IConstSurfaceInfo(other), m_XInfo(other.m_XInfo), m_YInfo(other.m_YInfo),
      m_ZInfo(other.m_ZInfo), m_Name(CopyText(other.m_Name.get())), m_Comment(CopyText(other.m_Comment.get()))
{
    ListenToAxes();
}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other)
{
    CopyFrom(other);
    return *this;
}

CSurfaceInfo::~CSurfaceInfo()
{
    StopListeningToAxes();
}

void CSurfaceInfo::SetName(const char* name)
{
    // Announces even when the text is unchanged.
    m_Name = CopyText(name);
    m_ChangedEvent.Notify();
}

void CSurfaceInfo::SetComment(const char* comment)
{
    m_Comment = CopyText(comment);
    m_ChangedEvent.Notify();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& source)
{
    if (&source == this)
        return;
    // Not listening while the axes are copied keeps their change events from reaching
    // m_AxisListener; the single announcement comes at the end.
    StopListeningToAxes();
    m_XInfo.CopyFrom(source.GetXInfo());
    m_YInfo.CopyFrom(source.GetYInfo());
    m_ZInfo.CopyFrom(source.GetZInfo());
    // The comment is taken from the source's description.
    m_Comment = CopyText(source.GetDescription());
    m_Name = CopyText(source.GetName());
    ListenToAxes();
    m_ChangedEvent.Notify();
}

void CSurfaceInfo::ListenToAxes()
{
    // Removing before adding means each axis holds this listener once, however often this is
    // called.
    StopListeningToAxes();
    for (CParamInfo* axis : {&m_XInfo, &m_YInfo, &m_ZInfo})
        axis->GetChangedEvent().AddListener(&m_AxisListener);
}

void CSurfaceInfo::StopListeningToAxes()
{
    for (CParamInfo* axis : {&m_XInfo, &m_YInfo, &m_ZInfo})
        axis->GetChangedEvent().RemoveListener(&m_AxisListener);
}

}  // namespace Zephal::DataModel::Objects
