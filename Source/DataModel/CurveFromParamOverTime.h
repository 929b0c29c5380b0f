#pragma once

#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureObjectOverTime.h"
#include "DataModel/CaptureParam.h"
#include "Math/SweptValues.h"

namespace Zephal::DataModel::Objects {

// The recent history of a float parameter as a curve: y is the parameter's value, x the time in
// seconds relative to the newest sample, from minus the duration to 0. Samples every 50 ms over
// 10 s unless told otherwise.
class CCurveFromParamOverTime : public TCaptureObjectOverTime<const Math::IFunction&, IConstCurveInfo, CCurveInfo,
                                                              IConstCaptureParam, Math::CSweptValues>
{
public:
    static constexpr int kDefaultRefreshTimeMs = 50;

    CCurveFromParamOverTime(IConstCaptureParam& source, System::ITimerProvider* timers,
                            Desktop::IClock* clock = nullptr);

    // Keeps the samples; takes the parameter's default as the history's default and its
    // description as the y axis, announcing nothing.
    void Connect(IConstCaptureParam& source) override;
    // Keeps the samples, which now answer 0 where there are none; announces nothing.
    void Disconnect() override;

    // For the creator to give the curve its name and comment.
    CCurveInfo& GetCurveInfo() { return m_Info; }
};

}  // namespace Zephal::DataModel::Objects
