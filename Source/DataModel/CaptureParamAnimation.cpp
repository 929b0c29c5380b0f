#include "DataModel/CaptureParamAnimation.h"

namespace Zephal::DataModel::Objects {

namespace {

// Sets a flag for the span of a scope, on every way out of it.
class CFlagScope
{
public:
    explicit CFlagScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;
    ~CFlagScope() { m_Flag = false; }

private:
    bool& m_Flag;
};

}  // namespace

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timers, ICaptureParam* target,
                                               System::IClock* clock)
    : m_TimeLink(timers, nullptr, nullptr, clock)
{
    if (!m_TimeLink.IsEnabled())
        m_TimeLink.SetEnabled(true);
    if (target != nullptr)
        Connect(*target);
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
    Disconnect();
}

void CCaptureParamAnimation::Connect(ICaptureParam& target)
{
    Disconnect();
    m_Info.CopyFrom(target.GetInfo());
    // Without a source the link moves nothing yet.
    m_TimeLink.SetDestination(&target);
    Set(target.Get());
    // The link's transfer on taking its source finds the target already at the animator's value.
    m_TimeLink.SetSource(this);
    target.GetValueChangedEvent().AddListener(&m_TargetListener);
    target.GetInfo().GetChangedEvent().AddListener(&m_TargetInfoListener);
}

void CCaptureParamAnimation::Disconnect()
{
    if (ICaptureParam* target = GetTarget()) {
        target->GetValueChangedEvent().RemoveListener(&m_TargetListener);
        target->GetInfo().GetChangedEvent().RemoveListener(&m_TargetInfoListener);
    }
    m_TimeLink.SetDestination(nullptr);
    m_TimeLink.SetSource(nullptr);
}

void CCaptureParamAnimation::Set(float value)
{
    // The flag keeps the target's echo of this write out, and must clear on every way out.
    CFlagScope writing(m_Writing);
    if (value == m_Value)
        return;
    m_Value = value;
    if (value > m_Info.GetMax())
        m_Value = m_Info.GetMax();
    else if (!(m_Value >= m_Info.GetMin()))
        m_Value = m_Info.GetMin();
    m_ValueChangedEvent.Notify();
}

void CCaptureParamAnimation::OnTargetValueChanged()
{
    ICaptureParam* target = GetTarget();
    if (target == nullptr || m_Writing || m_TimeLink.IsStepping())
        return;
    Set(target->Get());
}

void CCaptureParamAnimation::OnTargetInfoChanged()
{
    if (ICaptureParam* target = GetTarget())
        m_Info.CopyFrom(target->GetInfo());
}

void CCaptureParamAnimation::BeginCapture()
{
    if (m_Captured)
        return;
    m_Captured = true;
    m_BeginCaptureEvent.Notify();
}

void CCaptureParamAnimation::EndCapture()
{
    if (!m_Captured)
        return;
    m_Captured = false;
    m_EndCaptureEvent.Notify();
}

void CCaptureParamAnimation::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    m_TimeLink.SetDuration(m_Enabled ? m_DurationMs : 0);
    m_EnabledChangedEvent.Notify();
}

void CCaptureParamAnimation::SetDuration(int ms)
{
    m_DurationMs = ms;
    if (m_Enabled)
        m_TimeLink.SetDuration(ms);
}

}  // namespace Zephal::DataModel::Objects
