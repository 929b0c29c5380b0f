#pragma once

#include "Core/Command.h"
#include "Core/RefreshTime.h"
#include "Core/TimerProvider.h"
#include "DataModel/BaseCaptureObjectLink.h"
#include "Desktop/Clock.h"

#include <cstdint>

namespace Zephal::DataModel {

// A link that moves its destination toward the source's value over a duration instead of jumping:
// each transfer starts a move, which a periodic timer steps with the elapsed time. The end of a
// source gesture reaches the destination only when the running move has finished, so the host sees
// the whole glide inside the gesture; with no move running it is delivered at once. A running move
// goes on after the link is disabled or paused; only new moves need an active link.
//
// The timer ticks for the whole life of the link on the provider's thread; the source's events are
// expected on that same thread.
template <class S, class D>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<S, D>, public virtual Core::IRefreshTime
{
public:
    static constexpr int kDefaultDurationMs = 250;
    static constexpr int kDefaultRefreshTimeMs = 50;

    // timers may be null (then only moves of duration 0 or less happen); clock null is the
    // system's monotonic clock. Neither is owned.
    TCaptureObjectTimeLink(System::ITimerProvider* timers, S* source, D* destination, Desktop::IClock* clock = nullptr)
        : TBaseCaptureObjectLink<S, D>(source, destination), m_Timers(timers)
    {
        SetClock(clock);
        RestartTimer();
    }
    // Stops the timer; a capture still held on the destination is ended by the base.
    ~TCaptureObjectTimeLink() override
    {
        StopTimer();
        m_Moving = false;
        m_CaptureEndPending = false;
    }

    // A period below 1 ms is taken as 1 ms, so the timer keeps ticking.
    void SetRefreshTime(int ms) override
    {
        if (ms < 1)
            ms = 1;
        if (ms == m_RefreshTimeMs)
            return;
        m_RefreshTimeMs = ms;
        RestartTimer();
    }
    int GetRefreshTime() const override { return m_RefreshTimeMs; }

    // The length of the next moves; 0 or less moves at once.
    virtual void SetDuration(int ms) { m_DurationMs = ms; }
    double GetDuration() const { return m_DurationMs; }

    // Not owned; null returns to the system's monotonic clock.
    void SetClock(Desktop::IClock* clock) { m_Clock = clock != nullptr ? clock : &MonotonicClock(); }

    // True only while a step writes the destination.
    bool IsStepping() const { return m_Stepping; }
    bool IsMoving() const { return m_Moving; }
    bool IsCaptureEndPending() const { return m_CaptureEndPending; }

protected:
    // Records the move from the destination's value toward the source's; false when there is
    // nothing to move (an end missing, or the destination already there).
    virtual bool PrepareMove() = 0;
    // Writes the destination at progress in [0, 1]; false when the move should stop.
    virtual bool ApplyProgress(double progress) = 0;

    void Transfer() override
    {
        m_StartNs = m_Clock->NowNs();
        m_Moving = PrepareMove();
        if (m_DurationMs <= 0)
            OnTimer();
        if (!m_Moving)
            DeliverPendingCaptureEnd();
    }

    void OnSourceCaptureBegin() override
    {
        TBaseCaptureObjectLink<S, D>::OnSourceCaptureBegin();
        m_CaptureEndPending = false;
    }

    // Whatever the enabled and paused state: the end is owed for as long as the link holds the
    // destination captured, and waits for a running move.
    void OnSourceCaptureEnd() override
    {
        m_CaptureEndPending = true;
        if (!m_Moving)
            DeliverPendingCaptureEnd();
    }

    // Disabling while the destination is held lets the running move finish inside the gesture.
    void ReleaseDestinationCapture() override { OnSourceCaptureEnd(); }

    void OnTimer()
    {
        if (!m_Moving)
            return;
        double progress = 1.0;
        if (m_DurationMs > 0) {
            const double elapsedMs = static_cast<double>(m_Clock->NowNs() - m_StartNs) / 1e6;
            progress = elapsedMs / m_DurationMs;
            if (progress >= 1.0)
                progress = 1.0;
            if (progress <= 0.0)
                progress = 0.0;
        }
        const bool wasStepping = m_Stepping;
        m_Stepping = true;
        const bool proceed = ApplyProgress(progress);
        m_Stepping = wasStepping;
        if (progress != 1.0 && proceed)
            return;
        m_Moving = false;
        DeliverPendingCaptureEnd();
    }

private:
    static Desktop::IClock& MonotonicClock()
    {
        static Desktop::CMonotonicClock clock;
        return clock;
    }

    void DeliverPendingCaptureEnd()
    {
        if (!m_CaptureEndPending)
            return;
        m_CaptureEndPending = false;
        this->EndDestinationCapture();
    }

    void RestartTimer()
    {
        if (m_Timers == nullptr)
            return;
        StopTimer();
        m_Timers->StartTimer(m_RefreshTimeMs, &m_TickCommand);
    }

    void StopTimer()
    {
        if (m_Timers == nullptr)
            return;
        Core::ICommand* tick = &m_TickCommand;
        m_Timers->StopTimer(tick, false);
    }

    Desktop::IClock* m_Clock = nullptr;
    std::uint64_t m_StartNs = 0;
    bool m_Moving = false;
    bool m_Stepping = false;
    bool m_CaptureEndPending = false;
    System::ITimerProvider* m_Timers;
    double m_DurationMs = kDefaultDurationMs;
    int m_RefreshTimeMs = kDefaultRefreshTimeMs;
    Core::TCommand<TCaptureObjectTimeLink> m_TickCommand{this, &TCaptureObjectTimeLink::OnTimer};
};

}  // namespace Zephal::DataModel
