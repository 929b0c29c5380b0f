#pragma once

#include "DataModel/CaptureFunction.h"
#include "DataModel/CurveInfo.h"

namespace Zephal::DataModel::Objects {

using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, IConstCurveInfo>;

// A read-only captured curve; a null function is replaced by an owned clone of the identity.
class CConstCaptureCurve : public TConstCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo>
{
public:
    CConstCaptureCurve(const Math::IFunction* function, bool owned);

    CCurveInfo& GetCurveInfo() { return m_Info; }
};

// A captured curve that starts as the identity and stores a copy of every function it is given.
class CCaptureCurve : public TCaptureFunction<CConstCaptureCurve, Math::IFunction, IConstCurveInfo>
{
public:
    CCaptureCurve() : TCaptureFunction(nullptr, true) {}
};

}  // namespace Zephal::DataModel::Objects
