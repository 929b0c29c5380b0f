/*
 * Binds the sampled curve to its source parameter, whose default and description become the
 * history's default and the curve's y axis.
 */
#include "DataModel/CurveFromParamOverTime.h"

namespace Zephal::DataModel::Objects {

CCurveFromParamOverTime::CCurveFromParamOverTime(IConstCaptureParam& source, System::ITimerProvider* timers,
                                                 System::IClock* clock)
    : TCaptureObjectOverTime(timers, clock, kDefaultRefreshTimeMs)
{
    Connect(source);
    // Sampling starts only after Connect, so the first sample already has a source.
    StartSampling(kDefaultRefreshTimeMs);
}

void CCurveFromParamOverTime::Connect(IConstCaptureParam& source)
{
    m_Source = nullptr;
    m_History.SetDefaultValue(0.0f);
    m_Source = &source;
    m_History.SetDefaultValue(source.GetInfo().GetDefault());
    m_Info.SetYInfo(source.GetInfo());
}

void CCurveFromParamOverTime::Disconnect()
{
    m_Source = nullptr;
    // Samples are kept; only gaps now read 0 instead of the old parameter's default.
    m_History.SetDefaultValue(0.0f);
}

}  // namespace Zephal::DataModel::Objects
