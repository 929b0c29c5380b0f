#pragma once

#include "DataModel/FunctionInfo.h"
#include "DataModel/ParamInfo.h"
#include "Math/FunctionModel.h"

#include <cstddef>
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

template <>
struct TFunctionAxes<IConstCurveInfo>
{
    static constexpr std::size_t Count = 2;
    static const IConstParamInfo& Get(const IConstCurveInfo& info, std::size_t axis)
    {
        return axis == 0 ? info.GetXInfo() : info.GetYInfo();
    }
};

// The curve description. Without an explicit default function, the default is a constant of the y
// axis's default, cached until the next axis change.
class CCurveInfo : public TFunctionInfo<IConstCurveInfo>
{
public:
    CCurveInfo(const char* name = nullptr, const char* comment = nullptr) : TFunctionInfo(name, comment) {}
    // The default function, when given, is cloned; the caller keeps its own object.
    CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xInfo, const IConstParamInfo& yInfo,
               const Math::IFunction* defaultFunction);
    // Clones an explicit default function; the cached constant is not copied.
    CCurveInfo(const CCurveInfo& other);
    CCurveInfo& operator=(const CCurveInfo& other);

    const Math::IFunction& GetDefaultFunction() const override;

private:
    // Drops the cached constant, then announces.
    void OnAxisInfoChanged() override;
    // Within CopyFrom: drops the cached constant and keeps a clone of the source's default function,
    // so that a copy always has an explicit one.
    void CopyOwnFields(const IConstCurveInfo& source) override;

    std::unique_ptr<Math::IFunction> m_DefaultFunction;
    mutable std::unique_ptr<Math::IFunction> m_ConstantFunction;
};

}  // namespace Zephal::DataModel::Objects
