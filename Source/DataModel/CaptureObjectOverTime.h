#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/RefreshTime.h"
#include "Core/TimerProvider.h"
#include "DataModel/CaptureObjectWrapper.h"
#include "DataModel/ParamInfo.h"
#include "Desktop/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zephal::DataModel {

// The common body of the histories over time: a read-only captured object whose value is a swept
// function of the math layer (History) into which a timer adds one sample of the source per period,
// stamped with the seconds elapsed since the object was made. The source is polled, never listened
// to. Everything runs on the timer provider's thread. The source, the timer provider and the clock
// are not owned.
template <class T, class Info, class ConcreteInfo, class Source, class History>
class TCaptureObjectOverTime : public virtual TIConstCaptureObjectWrapper<T, Info>, public virtual Core::IRefreshTime
{
public:
    static constexpr int kDefaultDurationMs = 10000;
    // The fewest and the most samples a history is sized for, whatever duration and period ask.
    static constexpr int kMinCapacity = 2;
    static constexpr int kMaxCapacity = 1 << 16;

    TCaptureObjectOverTime(const TCaptureObjectOverTime&) = delete;
    TCaptureObjectOverTime& operator=(const TCaptureObjectOverTime&) = delete;
    ~TCaptureObjectOverTime() override { StopTimer(); }

    // Replaces the sampled object.
    virtual void Connect(Source& source) = 0;

    // The span of time the history covers (a negative span counts as 0): sizes and empties the
    // history and sets the time axis to [-span, 0] seconds.
    void SetDuration(int ms)
    {
        const float duration = static_cast<float>(std::max(ms, 0)) * 0.001f;
        m_History.SetDuration(duration);
        m_History.SetCapacity(CapacityFor(duration * 1000.0f / m_RefreshTimeMs));
        SetTimeAxis(duration);
        OnHistoryReshaped();
    }

    // The sampling period, at least 1 ms; restarts the timer and sizes and empties the history.
    void SetRefreshTime(int ms) override
    {
        m_RefreshTimeMs = static_cast<float>(std::max(ms, 1));
        StopTimer();
        StartTimer();
        const float durationMs = m_History.GetRing().GetDuration() * 1000.0f;
        m_History.SetCapacity(CapacityFor(std::trunc(durationMs) / m_RefreshTimeMs));
    }
    int GetRefreshTime() const override { return static_cast<int>(m_RefreshTimeMs); }

    // Paused ticks add nothing and notify nothing; the clock keeps running.
    void SetPaused(bool paused) { m_Running = !paused; }
    bool IsPaused() const { return !m_Running; }

    // The tick: one sample of the source, then a value-changed notification (also when the history
    // refused a time stamp that was not later than its newest one).
    void OnTimer()
    {
        if (!m_Running || m_Source == nullptr)
            return;
        m_History.AddSample(static_cast<float>(ElapsedSeconds()), m_Source->Get());
        m_ValueChangedEvent.Notify();
    }

    // The history itself; it changes in place at every sample.
    T Get() const override { return m_History; }
    const Info& GetInfo() override { return m_Info; }
    const Info& GetInfo() const override { return m_Info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    // Never notified: a history is never captured.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    bool IsCaptured() const override { return false; }

    const History& GetHistory() const { return m_History; }
    Source* GetSource() const { return m_Source; }

protected:
    // A null clock is the system's monotonic clock.
    TCaptureObjectOverTime(System::ITimerProvider* timers, Desktop::IClock* clock, int defaultRefreshTimeMs)
        : m_Info("", ""), m_RefreshTimeMs(static_cast<float>(defaultRefreshTimeMs)), m_Timers(timers),
          m_Clock(clock != nullptr ? clock : &m_MonotonicClock)
    {
    }

    // The end of the construction, after the first Connect: timer, duration, and time 0 = now.
    void StartSampling(int defaultRefreshTimeMs)
    {
        SetRefreshTime(defaultRefreshTimeMs);
        SetDuration(kDefaultDurationMs);
        m_StartNs = m_Clock->NowNs();
    }

    // After SetDuration has reshaped the history.
    virtual void OnHistoryReshaped() {}

    void NotifyValueChanged() { m_ValueChangedEvent.Notify(); }

    Source* m_Source = nullptr;
    History m_History;
    ConcreteInfo m_Info;

private:
    static int CapacityFor(float samples)
    {
        // Compared as floats first, so that no float beyond the int range is converted.
        if (!(samples >= static_cast<float>(kMinCapacity)))
            return kMinCapacity;
        if (samples >= static_cast<float>(kMaxCapacity))
            return kMaxCapacity;
        return static_cast<int>(samples);
    }

    void SetTimeAxis(float duration)
    {
        Objects::CParamInfo time(Objects::kParamReal, -duration, 0.0f, 0.0f, "time", "s", "", nullptr, 1);
        m_Info.SetXInfo(time);
    }

    double ElapsedSeconds() const
    {
        const std::uint64_t now = m_Clock->NowNs();
        return now > m_StartNs ? static_cast<double>(now - m_StartNs) * 1.0e-9 : 0.0;
    }

    void StartTimer()
    {
        if (m_Timers == nullptr)
            return;
        m_TimerCommand = new Core::TCommand<TCaptureObjectOverTime>(this, &TCaptureObjectOverTime::OnTimer);
        m_Timers->StartTimer(static_cast<int>(m_RefreshTimeMs), m_TimerCommand);
    }

    void StopTimer()
    {
        if (m_TimerCommand == nullptr)
            return;
        m_Timers->StopTimer(m_TimerCommand, true);
        m_TimerCommand = nullptr;
    }

    Core::CEventProvider m_ValueChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    float m_RefreshTimeMs;
    bool m_Running = true;
    System::ITimerProvider* m_Timers;
    Core::ICommand* m_TimerCommand = nullptr;
    Desktop::CMonotonicClock m_MonotonicClock;
    Desktop::IClock* m_Clock;
    std::uint64_t m_StartNs = 0;
};

}  // namespace Zephal::DataModel
