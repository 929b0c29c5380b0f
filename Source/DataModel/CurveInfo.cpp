#include "DataModel/CurveInfo.h"

#include "DataModel/TextCopy.h"
#include "Math/Constant.h"

namespace Zephal::DataModel::Objects {

CCurveInfo::CCurveInfo(const char* name, const char* comment) : m_Name(CopyText(name)), m_Comment(CopyText(comment))
{
    ListenToAxes();
}

CCurveInfo::CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo, const Math::IFunction* defaultFunction)
    : m_XInfo(xInfo), m_YInfo(yInfo), m_Name(CopyText(name)), m_Comment(CopyText(comment)),
      m_DefaultFunction(defaultFunction != nullptr ? defaultFunction->Clone() : nullptr)
{
    ListenToAxes();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(other), IConstCurveInfo(other), m_XInfo(other.m_XInfo), m_YInfo(other.m_YInfo),
      m_Name(CopyText(other.m_Name.get())), m_Comment(CopyText(other.m_Comment.get())),
      m_DefaultFunction(other.m_DefaultFunction ? other.m_DefaultFunction->Clone() : nullptr)
{
    ListenToAxes();
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other)
{
    CopyFrom(other);
    return *this;
}

CCurveInfo::~CCurveInfo()
{
    StopListeningToAxes();
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    if (m_DefaultFunction)
        return *m_DefaultFunction;
    if (!m_ConstantFunction)
        m_ConstantFunction = std::make_unique<Math::CConstantFunction>(m_YInfo.GetDefault());
    return *m_ConstantFunction;
}

void CCurveInfo::SetName(const char* name)
{
    m_Name = CopyText(name);  // the copy is made before the old text is freed
    m_ChangedEvent.Notify();
}

void CCurveInfo::SetComment(const char* comment)
{
    m_Comment = CopyText(comment);
    m_ChangedEvent.Notify();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& source)
{
    if (&source == this)
        return;
    StopListeningToAxes();
    m_XInfo.CopyFrom(source.GetXInfo());
    m_YInfo.CopyFrom(source.GetYInfo());
    m_Comment = CopyText(source.GetDescription());
    m_Name = CopyText(source.GetName());
    m_ConstantFunction.reset();
    m_DefaultFunction.reset(source.GetDefaultFunction().Clone());
    ListenToAxes();
    m_ChangedEvent.Notify();
}

void CCurveInfo::OnAxisInfoChanged()
{
    m_ConstantFunction.reset();
    m_ChangedEvent.Notify();
}

void CCurveInfo::ListenToAxes()
{
    StopListeningToAxes();
    m_XInfo.GetChangedEvent().AddListener(&m_AxisListener);
    m_YInfo.GetChangedEvent().AddListener(&m_AxisListener);
}

void CCurveInfo::StopListeningToAxes()
{
    m_XInfo.GetChangedEvent().RemoveListener(&m_AxisListener);
    m_YInfo.GetChangedEvent().RemoveListener(&m_AxisListener);
}

}  // namespace Zephal::DataModel::Objects
