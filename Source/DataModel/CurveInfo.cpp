/*
 * Implements the curve description, with an optional explicit default function that is cloned on
 * construction and copy. It also keeps a lazily built constant of the y axis default, used when no
 * explicit function exists. The cache is dropped on axis changes and on copies.
 */
#include "DataModel/CurveInfo.h"

#include "Math/Constant.h"

namespace Zephal::DataModel::Objects {

CCurveInfo::CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo, const Math::IFunction* defaultFunction)
    : TFunctionInfo(name, comment, xInfo, yInfo),
      m_DefaultFunction(defaultFunction != nullptr ? defaultFunction->Clone() : nullptr)
{
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(other), IConstCurveInfo(other), TFunctionInfo(other),
      m_DefaultFunction(other.m_DefaultFunction ? other.m_DefaultFunction->Clone() : nullptr)
{
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other)
{
    CopyFrom(other);
    return *this;
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    if (m_DefaultFunction)
        return *m_DefaultFunction;
    // Example: with no explicit function and a y default of 0.5, the first call builds a constant
    // 0.5 and later calls reuse it until the cache is dropped.
    if (!m_ConstantFunction)
        m_ConstantFunction = std::make_unique<Math::CConstantFunction>(GetYInfo().GetDefault());
    return *m_ConstantFunction;
}

void CCurveInfo::OnAxisInfoChanged()
{
    // Reset before the base announces, so listeners asking for the default function get a constant
    // of the new y default.
    m_ConstantFunction.reset();
    TFunctionInfo::OnAxisInfoChanged();
}

void CCurveInfo::CopyOwnFields(const IConstCurveInfo& source)
{
    m_ConstantFunction.reset();
    // Example: copying a description whose default is the cached constant 2 gives the copy an
    // explicit clone of that constant, which later y axis changes no longer alter.
    m_DefaultFunction.reset(source.GetDefaultFunction().Clone());
}

}  // namespace Zephal::DataModel::Objects
