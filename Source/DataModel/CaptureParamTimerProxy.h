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
    CConstCaptureParamTimerProxy(IConstCaptureParam& source, System::ITimerProvider* timers);
    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;
    ~CConstCaptureParamTimerProxy() override;

    float Get() const override { return m_Source.Get(); }
    const IConstParamInfo& GetInfo() override { return m_Source.GetInfo(); }
    const IConstParamInfo& GetInfo() const override { return m_Source.GetInfo(); }

    Core::IEventProvider& GetValueChangedEvent() override { return m_Polling.GetValueChangedEvent(); }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Polling.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Polling.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Polling.IsCaptured(); }

    void SetRefreshTime(int ms) override { m_Polling.SetRefreshTime(ms); }
    int GetRefreshTime() const override { return m_Polling.GetRefreshTime(); }

    // Publishes a pending value change now, also while paused.
    void UpdateValue() override;
    // The tick, run by the timer provider.
    virtual void OnTimer() { m_Polling.OnTimer(); }

    void SetPaused(bool paused) { m_Polling.SetPaused(paused); }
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
    void Set(float value) override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    ICaptureParam& m_WritableSource;
};

}  // namespace Zephal::DataModel::Objects
