#pragma once

#include "DataModel/CaptureObjectProxy.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/TimerProxyPolling.h"

namespace Zephal::DataModel::Objects {

// A read-only float parameter that stands in front of another (its source) and republishes what the
// source announces at most once per period of a timer: capture begin, value change, capture end,
// in that order, on the timer provider's thread. Readers read the source's value live. The source's
// listeners may run on any thread and only record flags. The source and the timer provider are not
// owned and must outlive the proxy; the proxy has no description of its own.
class CConstCaptureParamTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstCaptureParam>
{
public:
    // The proxy's thread (the timer provider's); starts polling (allocates, locks the source's provider).
    CConstCaptureParamTimerProxy(IConstCaptureParam& source, System::ITimerProvider* timers);
    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;
    ~CConstCaptureParamTimerProxy() override;

    // The proxy's thread; reads the source live, so its lock if it has one; no allocation.
    float Get() const override { return m_Source.Get(); }
    // The proxy's thread; no lock, no allocation.
    const IConstParamInfo& GetInfo() override { return m_Source.GetInfo(); }
    // The proxy's thread; no lock, no allocation.
    const IConstParamInfo& GetInfo() const override { return m_Source.GetInfo(); }

    // The proxy's thread; no lock, no allocation.
    Core::IEventProvider& GetValueChangedEvent() override { return m_Polling.GetValueChangedEvent(); }
    // The proxy's thread; no lock, no allocation.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Polling.GetBeginCaptureEvent(); }
    // The proxy's thread; no lock, no allocation.
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Polling.GetEndCaptureEvent(); }
    // The proxy's thread; no lock, no allocation.
    bool IsCaptured() const override { return m_Polling.IsCaptured(); }

    // The proxy's thread; restarts the timer (may lock and allocate in the provider).
    void SetRefreshTime(int ms) override { m_Polling.SetRefreshTime(ms); }
    // The proxy's thread; no lock, no allocation.
    int GetRefreshTime() const override { return m_Polling.GetRefreshTime(); }

    // Publishes a pending value change now, also while paused.
    // The proxy's thread; no lock, no allocation; notifies its listeners there.
    void UpdateValue() override;
    // The tick, run by the timer provider.
    // The timer provider's thread; no lock, no allocation; notifies its listeners there.
    virtual void OnTimer() { m_Polling.OnTimer(); }

    // The proxy's thread; no lock, no allocation.
    void SetPaused(bool paused) { m_Polling.SetPaused(paused); }
    // The proxy's thread; no lock, no allocation.
    bool IsPaused() const { return m_Polling.IsPaused(); }

protected:
    CTimerProxyPolling& GetPolling() { return m_Polling; }

private:
    IConstCaptureParam& m_Source;
    CTimerProxyPolling m_Polling;
};

// The writable parameter proxy: writes go straight to the source and are announced at once, so the
// next tick republishes nothing for them.
class CCaptureParamTimerProxy : public CConstCaptureParamTimerProxy,
                                public virtual TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>
{
public:
    CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider* timers);

    // Announces at once when the requested value differs from the source's value before the write
    // (not the value the source keeps after clamping) or a change was pending.
    // The proxy's thread; writes the source (its lock, if any) and notifies at once; no allocation.
    void Set(float value) override;
    // The proxy's thread; captures the source (its lock, if any); no allocation.
    void BeginCapture() override;
    // The proxy's thread; releases the source (its lock, if any); no allocation.
    void EndCapture() override;

private:
    ICaptureParam& m_WritableSource;
};

}  // namespace Zephal::DataModel::Objects
