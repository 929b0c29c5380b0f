#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/Enable.h"
#include "Core/EventProvider.h"
#include "Core/RefreshTime.h"
#include "DataModel/CaptureObjectWrapper.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureParamTimeLink.h"
#include "DataModel/DisconnectAndPause.h"

namespace Zephal::DataModel::Objects {

// A writable float parameter bound to another one, its target. A value written to the animator
// makes the target glide to it linearly over a duration, one step per timer period; a change of the
// target made by anyone else is copied into the animator at once (and ends a glide there). So the
// animator shows where the target is heading, or where it stands. Disabled, the target jumps in one
// step. The glide is a time link from the animator to the target. Everything runs on the thread of
// the timer provider, which is also the thread that writes the animator and the target.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime
{
public:
    static constexpr int kDefaultDurationMs = 250;

    // The target may be null (connect it later). The timer provider and the clock (null: the
    // system's monotonic clock) are not owned.
    CCaptureParamAnimation(System::ITimerProvider* timers, ICaptureParam* target, Desktop::IClock* clock = nullptr);
    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;
    ~CCaptureParamAnimation() override;

    // Binds to a new target (dropping the old one), takes its description and starts where it stands.
    void Connect(ICaptureParam& target) override;
    void Disconnect() override;

    const IConstParamInfo& GetInfo() override { return m_Info; }
    const IConstParamInfo& GetInfo() const override { return m_Info; }
    float Get() const override { return m_Value; }
    // Clamps to the target's range (a NaN gives the minimum) and announces every write of another
    // value, also when clamping gives the value already held; the target then glides there.
    void Set(float value) override;
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    bool IsCaptured() const override { return m_Captured; }
    void BeginCapture() override;
    void EndCapture() override;

    // Gliding on or off.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChangedEvent; }

    // The length of a glide; while disabled it is kept for the next enabling.
    void SetDuration(int ms);
    int GetDuration() const { return m_DurationMs; }

    // The period of the glide's steps.
    void SetRefreshTime(int ms) override { m_TimeLink.SetRefreshTime(ms); }
    int GetRefreshTime() const override { return m_TimeLink.GetRefreshTime(); }

    // While paused, writes stay in the animator; resuming glides the target to the animator's value.
    void SetPaused(bool paused) override { m_TimeLink.SetPaused(paused); }
    bool IsPaused() const { return m_TimeLink.IsPaused(); }

    ICaptureParam* GetTarget() const { return m_TimeLink.GetDestination(); }

private:
    void OnTargetValueChanged();
    void OnTargetInfoChanged();

    float m_Value = 0.0f;
    bool m_Captured = false;
    bool m_Enabled = true;
    int m_DurationMs = kDefaultDurationMs;
    Core::CEventProvider m_ValueChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    Core::CEventProvider m_EnabledChangedEvent;
    // Declared after the events it listens to, so that it goes first.
    CCaptureParamTimeLink m_TimeLink;
    CParamInfo m_Info;
    Core::TCommand<CCaptureParamAnimation> m_TargetListener{this, &CCaptureParamAnimation::OnTargetValueChanged};
    Core::TCommand<CCaptureParamAnimation> m_TargetInfoListener{this, &CCaptureParamAnimation::OnTargetInfoChanged};
    bool m_Writing = false;
};

}  // namespace Zephal::DataModel::Objects
