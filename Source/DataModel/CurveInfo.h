#pragma once

#include "Core/Command.h"
#include "DataModel/ParamInfo.h"
#include "Math/FunctionModel.h"

#include <memory>

namespace Zephal::DataModel::Objects {

// What a curve is: the descriptions of its argument (x) and value (y) axes and the function a curve
// holds when nothing else is known.
class IConstCurveInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() = 0;
    // Never null. Valid until the description next changes.
    virtual const Math::IFunction& GetDefaultFunction() const = 0;
};

// The curve description. Every change of an axis is announced once on the curve's own change event.
// Without an explicit default function, the default is a constant of the y axis's default, cached
// until the next axis change.
class CCurveInfo : public virtual IConstCurveInfo
{
public:
    CCurveInfo(const char* name = nullptr, const char* comment = nullptr);
    // The default function, when given, is cloned; the caller keeps its own object.
    CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xInfo, const IConstParamInfo& yInfo,
               const Math::IFunction* defaultFunction);
    CCurveInfo(const CCurveInfo& other);
    CCurveInfo& operator=(const CCurveInfo& other);
    ~CCurveInfo() override;

    const char* GetName() const override { return m_Name.get(); }
    const char* GetDescription() const override { return m_Comment.get(); }
    Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

    const IConstParamInfo& GetXInfo() const override { return m_XInfo; }
    const IConstParamInfo& GetXInfo() override { return m_XInfo; }
    const IConstParamInfo& GetYInfo() const override { return m_YInfo; }
    const IConstParamInfo& GetYInfo() override { return m_YInfo; }
    const Math::IFunction& GetDefaultFunction() const override;

    void SetXInfo(const IConstParamInfo& info) { m_XInfo.CopyFrom(info); }
    void SetYInfo(const IConstParamInfo& info) { m_YInfo.CopyFrom(info); }
    void SetName(const char* name);
    void SetComment(const char* comment);

    // Takes every field of the source, keeps a clone of its default function (so the copy always has
    // an explicit one), then announces once.
    void CopyFrom(const IConstCurveInfo& source);

private:
    void OnAxisInfoChanged();
    void ListenToAxes();
    void StopListeningToAxes();

    CParamInfo m_XInfo;
    CParamInfo m_YInfo;
    std::unique_ptr<char[]> m_Name;
    std::unique_ptr<char[]> m_Comment;
    mutable Core::CEventProvider m_ChangedEvent;
    Core::TCommand<CCurveInfo> m_AxisListener{this, &CCurveInfo::OnAxisInfoChanged};
    std::unique_ptr<Math::IFunction> m_DefaultFunction;
    mutable std::unique_ptr<Math::IFunction> m_ConstantFunction;
};

}  // namespace Zephal::DataModel::Objects
