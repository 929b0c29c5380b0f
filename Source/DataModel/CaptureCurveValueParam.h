#pragma once

#include "DataModel/CaptureFunctionValueParam.h"

namespace Zephal::DataModel::Objects {

// f(x): a curve read at the value of an x parameter.
class CCaptureCurveValueParam : public TCaptureFunctionValueParam<IConstCaptureCurve, 1>
{
public:
    // Either input may be null.
    CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* xParam)
    {
        SetCurve(curve);
        SetXParam(xParam);
    }

    void SetCurve(IConstCaptureCurve* curve) { SetFunctionSource(curve); }
    void SetXParam(IConstCaptureParam* xParam) { SetArgument(0, xParam); }
};

}  // namespace Zephal::DataModel::Objects
