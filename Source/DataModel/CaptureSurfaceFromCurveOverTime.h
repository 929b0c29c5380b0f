#pragma once

#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureObjectOverTime.h"
#include "DataModel/CaptureSurface.h"
#include "Math/SweptCurvesFunction.h"

namespace Zephal::DataModel::Objects {

// The recent history of a curve as a surface: x is the time in seconds (minus the duration to 0),
// y the curve's x, z the curve's value. Samples every 100 ms over 10 s unless told otherwise; every
// sample holds its own copy of the curve.
class CCaptureSurfaceFromCurveOverTime
    : public TCaptureObjectOverTime<const Math::IBinaryFunction&, IConstSurfaceInfo, CSurfaceInfo, IConstCaptureCurve,
                                    Math::CSweptCurvesFunction>
{
public:
    static constexpr int kDefaultRefreshTimeMs = 100;

    CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve& source, System::ITimerProvider* timers,
                                     Desktop::IClock* clock = nullptr);

    // Disconnects (announcing once), then takes the curve: its y default as the history's default,
    // its x and y descriptions as the surface's y and z axes. Keeps the samples.
    void Connect(IConstCaptureCurve& source) override;
    // Keeps the samples, which now answer 0 where there are none; announces the change.
    void Disconnect() override;

    // For the creator to give the surface its name and comment.
    CSurfaceInfo& GetSurfaceInfo() { return m_Info; }

protected:
    void OnHistoryReshaped() override { NotifyValueChanged(); }
};

}  // namespace Zephal::DataModel::Objects
