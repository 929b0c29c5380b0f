/*
 * Reads a curve at the value of an x parameter; either input may be null, and the curve's y
 * description becomes this parameter's description.
 */
#include "DataModel/CaptureCurveValueParam.h"

namespace Zephal::DataModel::Objects {

CCaptureCurveValueParam::CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* xParam)
{
    SetCurve(curve);
    SetXParam(xParam);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    Disconnect();
}

void CCaptureCurveValueParam::SetCurve(IConstCaptureCurve* curve)
{
    m_CurveInput.Detach();
    // Stops following the old curve's description first; a null curve leaves the last copied
    // description in place.
    FollowValueAxis(nullptr, nullptr);
    m_Curve = curve;
    if (m_Curve == nullptr)
        return;
    const IConstCurveInfo& info = m_Curve->GetInfo();
    FollowValueAxis(&info, &info.GetYInfo());
    m_CurveInput.Attach(m_Curve);
}

void CCaptureCurveValueParam::SetXParam(IConstCaptureParam* xParam)
{
    m_XParam = xParam;
    m_XInput.Attach(m_XParam);
}

void CCaptureCurveValueParam::Disconnect()
{
    SetCurve(nullptr);
    SetXParam(nullptr);
}

float CCaptureCurveValueParam::Get() const
{
    // Falls back to the default of the last copied y description, so a dropped curve still reads
    // as that default.
    if (m_Curve == nullptr || m_XParam == nullptr)
        return m_Info.GetDefault();
    return m_Curve->Get().Evaluate(m_XParam->Get());
}

}  // namespace Zephal::DataModel::Objects
