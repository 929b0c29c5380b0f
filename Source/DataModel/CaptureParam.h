#pragma once

#include "DataModel/CaptureValue.h"
#include "DataModel/ParamInfo.h"

namespace Zephal::DataModel::Objects {

using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;
using ICaptureParam = TICaptureObject<float, IConstParamInfo>;

// The data model's float parameter. Every SetValue clamps the value to the description's range as
// it is at that call (not a number and min > max give max), announces a real change on the
// value-changed event and then every assignment on the value-set event. A later change of the range
// leaves the stored value alone.
class CCaptureParam : public virtual ICaptureParam
{
public:
    CCaptureParam() = default;
    CCaptureParam(const CCaptureParam&) = delete;
    CCaptureParam& operator=(const CCaptureParam&) = delete;

    // For the owner to fill in the description before handing the parameter out.
    CParamInfo& GetParamInfo() { return m_Info; }
    const IConstParamInfo& GetInfo() override { return m_Info; }
    const IConstParamInfo& GetInfo() const override { return m_Info; }

    float Get() const override { return m_Value; }
    void Set(float value) override;
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    // Notified by every SetValue, changed or not, after the value-changed listeners.
    Core::IEventProvider& GetValueSetEvent() { return m_ValueSetEvent; }

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Capture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Capture.IsCaptured(); }
    void BeginCapture() override { m_Capture.BeginCapture(); }
    void EndCapture() override { m_Capture.EndCapture(); }

private:
    CParamInfo m_Info;
    float m_Value = 0.0f;
    Core::CEventProvider m_ValueChangedEvent;
    Core::CCapture m_Capture;
    Core::CEventProvider m_ValueSetEvent;
};

}  // namespace Zephal::DataModel::Objects
