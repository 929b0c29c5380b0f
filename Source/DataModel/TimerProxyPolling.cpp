/*
 * Turns source notifications, which may arrive on any thread, into events published on the timer's
 * thread. Source listeners only set two atomic flags. Each tick compares the recorded capture
 * state with the published one and republishes begin, then the value update, then end.
 * StartPolling and TakeOverCaptureState must run before ticks are meaningful, and Stop before
 * destruction.
 */
#include "DataModel/TimerProxyPolling.h"

#include <algorithm>

namespace Zephal::DataModel {

CTimerProxyPolling::CTimerProxyPolling(Core::IValueChangedEventProvider& sourceValue,
                                       Core::IConstCapture& sourceCapture, System::ITimerProvider* timers,
                                       IProxyValueUpdate& owner)
    : m_SourceValue(sourceValue), m_SourceCapture(sourceCapture), m_Timers(timers), m_Owner(owner)
{
}

CTimerProxyPolling::~CTimerProxyPolling()
{
    Stop();
}

void CTimerProxyPolling::StartPolling()
{
    m_SourceCapture.GetBeginCaptureEvent().AddListener(&m_BeginCaptureListener);
    m_SourceCapture.GetEndCaptureEvent().AddListener(&m_EndCaptureListener);
    m_SourceValue.GetValueChangedEvent().AddListener(&m_ValueListener);
    m_Listening = true;
    // The timer starts after the listeners, so no change that arrives after this line is missed.
    StartTimer(kDefaultRefreshTimeMs);
    m_RefreshTimeMs = kDefaultRefreshTimeMs;
}

void CTimerProxyPolling::TakeOverCaptureState()
{
    const bool captured = m_SourceCapture.IsCaptured();
    // Both the flag and the published state take the source's current value, so the first tick
    // sees no capture transition.
    m_SourceCaptured.store(captured, std::memory_order_release);
    m_Captured = captured;
}

void CTimerProxyPolling::Stop()
{
    // The timer goes first, so that no tick reaches a proxy being taken apart.
    StopTimer();
    // Listener removal runs once; a second Stop, for example from the destructor, only finds the
    // timer already gone.
    if (!m_Listening)
        return;
    m_Listening = false;
    m_SourceCapture.GetBeginCaptureEvent().RemoveListener(&m_BeginCaptureListener);
    m_SourceCapture.GetEndCaptureEvent().RemoveListener(&m_EndCaptureListener);
    m_SourceValue.GetValueChangedEvent().RemoveListener(&m_ValueListener);
}

void CTimerProxyPolling::OnTimer()
{
    // A paused proxy leaves the flags alone. Capture transitions that happen during the pause
    // collapse into the state found at the first tick after resuming.
    if (!m_Enabled)
        return;
    const bool was = m_Captured;
    m_Captured = m_SourceCaptured.load(std::memory_order_acquire);
    // A capture that begins and ends between two ticks leaves the flag equal to the published
    // state. Only UpdateValue runs then, and no begin or end is published.
    if (was == m_Captured) {
        m_Owner.UpdateValue();
    } else if (m_Captured) {
        m_BeginCaptureEvent.Notify();
        m_Owner.UpdateValue();
    } else {
        // On release, the final value is published before the end of the capture.
        m_Owner.UpdateValue();
        m_EndCaptureEvent.Notify();
    }
}

bool CTimerProxyPolling::ExchangeCaptured(bool captured)
{
    const bool was = m_Captured;
    m_Captured = captured;
    return was;
}

void CTimerProxyPolling::SetRefreshTime(int ms)
{
    // The old timer is stopped before a new one starts, so at most one timer drives the ticks.
    StopTimer();
    StartTimer(ms);
    m_RefreshTimeMs = ms;
}

void CTimerProxyPolling::StartTimer(int ms)
{
    // With no provider no command is created, so m_TimerCommand stays null and StopTimer returns
    // early.
    if (m_Timers == nullptr)
        return;
    m_TimerCommand = new Core::TCommand<CTimerProxyPolling>(this, &CTimerProxyPolling::OnTimer);
    // A period of 0 or -5 ms runs at 1 ms, while SetRefreshTime still stores the period as given.
    m_Timers->StartTimer(std::max(ms, 1), m_TimerCommand);
}

void CTimerProxyPolling::StopTimer()
{
    if (m_TimerCommand == nullptr)
        return;
    m_Timers->StopTimer(m_TimerCommand, true);
    m_TimerCommand = nullptr;
}

}  // namespace Zephal::DataModel
