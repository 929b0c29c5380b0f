#pragma once

#include "DataModel/CaptureObjectTimeLink.h"
#include "DataModel/CaptureParam.h"

namespace Zephal::DataModel::Objects {

// Makes a float parameter glide linearly to the value of another, clamped into its own range.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<IConstCaptureParam, ICaptureParam>
{
public:
    CCaptureParamTimeLink(System::ITimerProvider* timers, IConstCaptureParam* source = nullptr,
                          ICaptureParam* destination = nullptr, System::IClock* clock = nullptr);

protected:
    bool PrepareMove() override;
    bool ApplyProgress(double progress) override;

private:
    float m_Start = 0.0f;
    float m_Target = 0.0f;
};

}  // namespace Zephal::DataModel::Objects
