/*
 * Connects each framework parameter to its host parameter. The adapter keeps an atomic cached
 * value, pushes framework writes to the host, takes host updates back, publishes output values and
 * raises change and capture events. SetUp binds an adapter to one description by index. The host
 * parameter is attached later, so every host call is guarded for null. The template sizes the
 * adapter array from the descriptions and sets up one adapter per description.
 */
#include "AAX/PluginParamAdapter.h"

#include "AAX/PluginParameter.h"

#include <cmath>

namespace ZephalExt::AAXPlugin {

using Zephal::DataModel::Objects::IConstParamInfo;

const IConstParamInfo& CAAXPluginParamAdapter::GetInfo()
{
    return m_Descriptions->GetAt(m_Index);
}

const IConstParamInfo& CAAXPluginParamAdapter::GetInfo() const
{
    return m_Descriptions->GetAt(m_Index);
}

bool CAAXPluginParamAdapter::Differs(float value) const
{
    const float cached = Get();
    // With < and > instead of !=, 0.0 and -0.0 also count as equal.
    return value < cached || value > cached;  // a NaN never differs
}

void CAAXPluginParamAdapter::SetUp(const ParamInfos* descriptions, int index, int number)
{
    m_Descriptions = descriptions;
    m_Index = index;
    // Number 5 gives the identifier "P5".
    m_Identifier.Format("P%d", number);
    // Null descriptions leave the cached value as it was.
    if (descriptions)
        m_CachedValue.store(descriptions->GetAt(index).GetDefault(), std::memory_order_relaxed);
}

void CAAXPluginParamAdapter::Set(float value)
{
    // A value that is no number changes nothing (constraining it would move the parameter to an end).
    if (!m_HostParameter || std::isnan(value))
        return;
    // States, presets, MIDI and the window all set values as the host holds them: within the range,
    // on a step.
    value = m_HostParameter->ConstrainValue(value);
    // The comparison comes after constraining. A request that rounds to the current step, such as
    // 2.4 on a 0 to 10 integer parameter holding 2, therefore sends nothing to the host.
    if (!Differs(value))
        return;
    // The cache is stored before the notification, so listeners that call Get see the new value.
    m_CachedValue.store(value, std::memory_order_relaxed);
    m_HostParameter->SetValue(value);
    m_ValueChanged.Notify();
}

void CAAXPluginParamAdapter::BeginCapture()
{
    // Repeated begin calls touch the host and notify only once. EndCapture mirrors this, so an
    // unmatched end does nothing.
    if (m_IsCaptured)
        return;
    m_IsCaptured = true;
    if (m_HostParameter)
        m_HostParameter->Touch();
    m_Captured.Notify();
}

void CAAXPluginParamAdapter::EndCapture()
{
    if (!m_IsCaptured)
        return;
    m_IsCaptured = false;
    if (m_HostParameter)
        m_HostParameter->Release();
    m_Released.Notify();
}

void CAAXPluginParamAdapter::OnHostValue(double normalized)
{
    if (!m_HostParameter)
        return;
    const auto& taper = m_HostParameter->GetTaper();
    const double current = taper.RealToNormalized(Get());
    const float value = taper.NormalizedToReal(normalized);
    // The value is compared twice. The normalized comparison makes an echo of the cached value
    // change nothing. The real comparison after the taper ignores two normalized values that map
    // to the same real value.
    if (!(current < normalized || current > normalized) || !Differs(value))
        return;
    m_CachedValue.store(value, std::memory_order_relaxed);
    m_ValueChanged.Notify();
}

void CAAXPluginParamAdapter::PublishValue(float value)
{
    if (!Differs(value) || !m_HostParameter)
        return;
    m_CachedValue.store(value, std::memory_order_relaxed);
    // The value goes to the host unconstrained. Because the cache is already stored, the host
    // parameter's forward back to OnHostValue finds no difference and does not notify a second
    // time.
    m_HostParameter->UpdateNormalizedValue(m_HostParameter->GetTaper().RealToNormalized(value));
    m_ValueChanged.Notify();
}

template <class Element>
void TAAXPluginParamsAdapter<Element>::SetUp(const ParamInfos* descriptions, int firstNumber)
{
    const int count = descriptions ? descriptions->GetCount() : 0;
    // The array is rebuilt only when the count changes, which drops every adapter along with its
    // host link. With the same count, the existing adapters are set up again in place. A count of
    // 0, as for null descriptions, frees the array.
    if (count != m_Count) {
        m_Adapters.reset(count > 0 ? new CAAXPluginParamAdapter[static_cast<size_t>(count)] : nullptr);
        m_Count = count;
    }
    for (int i = 0; i < m_Count; ++i)
        m_Adapters[i].SetUp(descriptions, i, firstNumber + i);
}

template class TAAXPluginParamsAdapter<Zephal::DataModel::Objects::ICaptureParam>;
template class TAAXPluginParamsAdapter<Zephal::DataModel::Objects::IConstCaptureParam>;

}  // namespace ZephalExt::AAXPlugin
