#include "DataModel/CaptureParam.h"

namespace Zephal::DataModel::Objects {

void CCaptureParam::Set(float value)
{
    const float min = m_Info.GetMin();
    const float max = m_Info.GetMax();
    float clamped = value;
    if (min > clamped)
        clamped = min;
    if (!(max >= clamped))  // also catches a value that is not a number
        clamped = max;
    if (clamped != m_Value) {
        m_Value = clamped;
        m_ValueChangedEvent.Notify();
    }
    m_ValueSetEvent.Notify();
}

}  // namespace Zephal::DataModel::Objects
