/*
 * Puts a timer-driven proxy in front of a parameter. The read-only proxy starts polling on
 * construction, stops it on destruction and republishes through CTimerProxyPolling; the writable
 * proxy writes and captures the source directly and announces at once.
 */
#include "DataModel/CaptureParamTimerProxy.h"

namespace Zephal::DataModel::Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(IConstCaptureParam& source, System::ITimerProvider* timers)
    : m_Source(source), m_Polling(source, source, timers, *this)
{
    m_Polling.Start();
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
    m_Polling.Stop();
}

void CConstCaptureParamTimerProxy::UpdateValue()
{
    // Clearing the flag here keeps the next tick from announcing the same change again.
    if (m_Polling.TakePendingChange())
        m_Polling.GetValueChangedEvent().Notify();
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider* timers)
    : CConstCaptureParamTimerProxy(source, timers), m_WritableSource(source)
{
}

void CCaptureParamTimerProxy::Set(float value)
{
    const float old = m_WritableSource.Get();
    // A change recorded before the write is announced together with this write.
    const bool wasPending = GetPolling().TakePendingChange();
    m_WritableSource.Set(value);
    // Absorbs the announcement the source made during its own Set.
    GetPolling().TakePendingChange();
    if (value != old || wasPending)
        GetPolling().GetValueChangedEvent().Notify();
}

void CCaptureParamTimerProxy::BeginCapture()
{
    // ExchangeCaptured returns the previous flag, so only the first of repeated BeginCapture calls
    // announces.
    const bool was = GetPolling().ExchangeCaptured(true);
    m_WritableSource.BeginCapture();
    if (!was)
        GetPolling().GetBeginCaptureEvent().Notify();
}

void CCaptureParamTimerProxy::EndCapture()
{
    const bool was = GetPolling().ExchangeCaptured(false);
    m_WritableSource.EndCapture();
    if (was)
        GetPolling().GetEndCaptureEvent().Notify();
}

}  // namespace Zephal::DataModel::Objects
