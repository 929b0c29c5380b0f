#pragma once

#include "DataModel/CaptureObjectFactory.h"
#include "DataModel/CaptureObjectProxy.h"
#include "DataModel/CaptureValue.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "DataModel/TimerProxyPolling.h"

namespace Zephal::DataModel {

// A read-only captured object that polls a source handing out copies of its value (curves,
// surfaces, texts that another thread replaces). Between two ticks it only records what the source
// announced; a tick that finds a change pending takes one fresh copy, replaces the held one and
// notifies once, whether or not the copy differs. Capture begin and end are republished around it
// as by the parameter proxies. GetValue shows the held copy, valid until the next published change;
// a text proxy shows "" while it holds no text. The source and the timer provider are not owned and
// must outlive the proxy.
template <class T, class Info>
class TConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, Info>>
{
    using CopyTraits = TCaptureObjectCopy<T>;

public:
    using Source = TIConstCaptureObjectFactory<T, Info>;

    // The proxy's thread; starts polling and takes a first copy (allocates; the source locks).
    TConstCaptureObjectTimerProxy(Source& source, System::ITimerProvider* timers)
        : m_Source(source), m_Polling(source, source, timers, *this)
    {
        m_Polling.StartPolling();
        m_Held = CopyTraits::NeverNull(m_Source.CreateValue());
        m_Polling.TakeOverCaptureState();
    }
    TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
    TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;
    ~TConstCaptureObjectTimerProxy() override { m_Polling.Stop(); }

    // The proxy's thread; the held copy; no lock, no allocation.
    T Get() const override { return CopyTraits::View(m_Held); }
    // The proxy's thread; no lock, no allocation.
    const Info& GetInfo() override { return m_Source.GetInfo(); }
    // The proxy's thread; no lock, no allocation.
    const Info& GetInfo() const override { return m_Source.GetInfo(); }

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

    // Publishes a pending change now, also while paused: one new copy, one notification.
    // The proxy's thread; a pending change takes a new copy under the source's lock (allocates).
    void UpdateValue() override
    {
        if (!m_Polling.TakePendingChange())
            return;
        m_Held = CopyTraits::NeverNull(m_Source.CreateValue());
        m_Polling.GetValueChangedEvent().Notify();
    }
    // The tick, run by the timer provider.
    // The timer provider's thread; may take a copy as UpdateValue does.
    virtual void OnTimer() { m_Polling.OnTimer(); }

    // The proxy's thread; no lock, no allocation.
    void SetPaused(bool paused) { m_Polling.SetPaused(paused); }
    // The proxy's thread; no lock, no allocation.
    bool IsPaused() const { return m_Polling.IsPaused(); }

private:
    Source& m_Source;
    typename CopyTraits::Owned m_Held;
    CTimerProxyPolling m_Polling;
};

extern template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
extern template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
extern template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;

namespace Objects {

using CConstCaptureCurveTimerProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo>;
using CConstCaptureSurfaceTimerProxy = TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using CConstCaptureStringTimerProxy = TConstCaptureObjectTimerProxy<const char*, IConstStringInfo>;

}  // namespace Objects

}  // namespace Zephal::DataModel
