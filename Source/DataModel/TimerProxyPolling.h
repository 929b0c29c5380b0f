#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/TimerProvider.h"
#include "Core/Value.h"
#include "DataModel/Capture.h"
#include "DataModel/ProxyValueUpdate.h"

#include <atomic>

namespace Zephal::DataModel {

// The polling that every timer proxy shares. Listeners on the source only record, in flags, that
// the value changed and whether the source is captured; they may run on any thread. On each tick of
// the timer (on the provider's thread) the recorded capture begin, the value change (through the
// owner's UpdateValue) and the capture end are republished on the proxy's own events, in that
// order, each at most once. The source and the timer provider are not owned and must outlive this.
class CTimerProxyPolling
{
public:
    static constexpr int kDefaultRefreshTimeMs = 50;

    // A null timer provider makes the proxy publish only through UpdateValue.
    // The proxy's thread (the timer provider's); no allocation of its own.
    CTimerProxyPolling(Core::IValueChangedEventProvider& sourceValue, Core::IConstCapture& sourceCapture,
                       System::ITimerProvider* timers, IProxyValueUpdate& owner);
    CTimerProxyPolling(const CTimerProxyPolling&) = delete;
    CTimerProxyPolling& operator=(const CTimerProxyPolling&) = delete;
    ~CTimerProxyPolling();

    // Listens to the source, starts the timer at the default period and takes over the source's
    // capture state as the published one. Called once the owner is fully built; a value-copy
    // proxy takes its first copy in between (after listening, so that no change is missed).
    void Start()
    {
        StartPolling();
        TakeOverCaptureState();
    }
    // The proxy's thread; adds listeners to the source (its lock, if any) and starts the timer (allocates).
    void StartPolling();
    // The proxy's thread; no lock, no allocation.
    void TakeOverCaptureState();
    // Stops the timer and removes the listeners; later calls do nothing.
    // The proxy's thread; removes the listeners and stops the timer (may lock, frees).
    void Stop();

    // The tick.
    // The timer provider's thread; no lock; notifies the proxy's listeners there.
    void OnTimer();

    // Clears the pending change and says whether there was one. An announcement arriving after
    // this is kept for the next tick.
    // The proxy's thread; atomic, no lock, no allocation.
    bool TakePendingChange() { return m_ValueChanged.exchange(false, std::memory_order_acq_rel); }

    // The capture state published to the proxy's listeners.
    // The proxy's thread; no lock, no allocation.
    bool IsCaptured() const { return m_Captured; }
    // Sets the published capture state; returns the previous one.
    // The proxy's thread; no lock, no allocation.
    bool ExchangeCaptured(bool captured);

    // Restarts the timer, also with the current period. The period is kept as given; a period
    // below 1 ms runs the timer at 1 ms, so the proxy never spins.
    // The proxy's thread; restarts the timer (may lock and allocate in the provider).
    void SetRefreshTime(int ms);
    // The proxy's thread; no lock, no allocation.
    int GetRefreshTime() const { return m_RefreshTimeMs; }

    // A paused proxy ignores its ticks; the flags keep recording.
    // The proxy's thread; no lock, no allocation.
    void SetPaused(bool paused) { m_Enabled = !paused; }
    // The proxy's thread; no lock, no allocation.
    bool IsPaused() const { return !m_Enabled; }

    // The proxy's thread (its listeners are not locked); no allocation.
    Core::CEventProvider& GetValueChangedEvent() { return m_ValueChangedEvent; }
    // The proxy's thread; no allocation.
    Core::CEventProvider& GetBeginCaptureEvent() { return m_BeginCaptureEvent; }
    // The proxy's thread; no allocation.
    Core::CEventProvider& GetEndCaptureEvent() { return m_EndCaptureEvent; }

private:
    void StartTimer(int ms);
    void StopTimer();
    // Any thread the source notifies from, the audio thread included; atomic store only.
    void OnSourceValueChanged() { m_ValueChanged.store(true, std::memory_order_release); }
    // Any thread the source notifies from; atomic store only.
    void OnSourceCaptureBegin() { m_SourceCaptured.store(true, std::memory_order_release); }
    // Any thread the source notifies from; atomic store only.
    void OnSourceCaptureEnd() { m_SourceCaptured.store(false, std::memory_order_release); }

    Core::CEventProvider m_ValueChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    bool m_Captured = false;
    // Written by the source's listeners on whatever thread the source notifies from.
    std::atomic<bool> m_SourceCaptured{false};
    std::atomic<bool> m_ValueChanged{false};
    Core::IValueChangedEventProvider& m_SourceValue;
    Core::IConstCapture& m_SourceCapture;
    System::ITimerProvider* m_Timers;
    IProxyValueUpdate& m_Owner;
    Core::TCommand<CTimerProxyPolling> m_ValueListener{this, &CTimerProxyPolling::OnSourceValueChanged};
    Core::TCommand<CTimerProxyPolling> m_BeginCaptureListener{this, &CTimerProxyPolling::OnSourceCaptureBegin};
    Core::TCommand<CTimerProxyPolling> m_EndCaptureListener{this, &CTimerProxyPolling::OnSourceCaptureEnd};
    Core::ICommand* m_TimerCommand = nullptr;
    bool m_Enabled = true;
    bool m_Listening = false;
    int m_RefreshTimeMs = kDefaultRefreshTimeMs;
};

}  // namespace Zephal::DataModel
