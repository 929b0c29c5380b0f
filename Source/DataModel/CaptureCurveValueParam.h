#pragma once

#include "DataModel/BaseFunctionValueParam.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"

namespace Zephal::DataModel::Objects {

// A read-only float parameter whose value is a curve read at the value of an x parameter, f(x),
// computed at every read; without both inputs it reads as its description's default. Its
// description is a copy of the curve's y-axis description. Connecting an input announces nothing.
class CCaptureCurveValueParam : public CBaseFunctionValueParam
{
public:
    // Either input may be null.
    CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* xParam);
    ~CCaptureCurveValueParam() override;

    void SetCurve(IConstCaptureCurve* curve);
    void SetXParam(IConstCaptureParam* xParam);
    // Drops the curve, then the x parameter.
    void Disconnect() override;

    float Get() const override;

private:
    IConstCaptureCurve* m_Curve = nullptr;
    IConstCaptureParam* m_XParam = nullptr;
    CInput m_XInput{*this};
    CInput m_CurveInput{*this};
};

}  // namespace Zephal::DataModel::Objects
