/*
 * Glides a destination parameter from its own value to the source's value, clamped into the
 * destination's range. PrepareMove fixes the start and the target and tells whether there is a
 * move; ApplyProgress then writes the linear blend for each progress.
 */
#include "DataModel/CaptureParamTimeLink.h"

namespace Zephal::DataModel::Objects {

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider* timers, IConstCaptureParam* source,
                                             ICaptureParam* destination, System::IClock* clock)
    : TCaptureObjectTimeLink(timers, source, destination, clock)
{
}

bool CCaptureParamTimeLink::PrepareMove()
{
    if (m_Source == nullptr || m_Destination == nullptr)
        return false;
    m_Start = m_Destination->Get();
    const IConstParamInfo& range = m_Destination->GetInfo();
    m_Target = m_Source->Get();
    if (m_Target > range.GetMax())
        m_Target = range.GetMax();
    if (m_Target < range.GetMin())
        m_Target = range.GetMin();
    // No move when clamping lands on the start: range [0, 1], destination at 1, source 5 gives
    // target 1.
    return m_Target != m_Start;
}

bool CCaptureParamTimeLink::ApplyProgress(double progress)
{
    if (m_Destination == nullptr)
        return true;
    if (m_Destination->Get() == m_Target)
        return false;
    // Start 0.2, target 1 and progress 0.5 give 0.6.
    m_Destination->Set(m_Start + static_cast<float>(progress) * (m_Target - m_Start));
    return true;
}

}  // namespace Zephal::DataModel::Objects
