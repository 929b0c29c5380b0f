/*
 * Samples a curve into a surface history on a timer. Construction connects the source and starts
 * sampling at the default period; Connect first disconnects, then takes the history default and
 * the axes from the curve.
 */
#include "DataModel/CaptureSurfaceFromCurveOverTime.h"

#include "Math/Constant.h"

namespace Zephal::DataModel::Objects {

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve& source,
                                                                   System::ITimerProvider* timers,
                                                                   System::IClock* clock)
    : TCaptureObjectOverTime(timers, clock, kDefaultRefreshTimeMs)
{
    Connect(source);
    StartSampling(kDefaultRefreshTimeMs);
}

void CCaptureSurfaceFromCurveOverTime::Connect(IConstCaptureCurve& source)
{
    Disconnect();
    m_Source = &source;
    const IConstCurveInfo& curveInfo = source.GetInfo();
    // A constant at the curve's default y answers wherever the history has no sample.
    m_History.SetDefaultFunction(Math::CConstantFunction(curveInfo.GetYInfo().GetDefault()));
    m_Info.SetYInfo(curveInfo.GetXInfo());
    m_Info.SetZInfo(curveInfo.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    m_Source = nullptr;
    m_History.SetDefaultFunction(Math::CConstantFunction(0.0f));
    NotifyValueChanged();
}

}  // namespace Zephal::DataModel::Objects
