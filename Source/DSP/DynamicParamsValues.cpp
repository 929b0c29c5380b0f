/*
 * Growable float vector for parameter values: the constructor zero-fills through SetCount and then
 * copies any given array, Assign takes another vector's count and values, and SetCount resizes
 * while keeping the values that remain.
 */
#include "DSP/DynamicParamsValues.h"

#include <algorithm>
#include <cstring>

namespace Zephal::Audio::DSP {

CDynamicParamsValues::CDynamicParamsValues(int count, const float* values)
{
    SetCount(count);
    if (values != nullptr && GetCount() > 0)
        std::copy_n(values, GetCount(), m_Values.GetData());
}

void CDynamicParamsValues::Assign(const CDynamicParamsValues& other)
{
    if (this == &other)
        return;
    m_Values.Core::TNCDynamicVector<float, Core::CStepGrowthStrategy>::Resize(other.GetCount(), true);
    if (m_Values.GetData() != nullptr && other.m_Values.GetData() != nullptr && other.GetCount() > 0)
        std::memcpy(m_Values.GetData(), other.m_Values.GetData(), sizeof(float) * size_t(other.GetCount()));
}

void CDynamicParamsValues::SetCount(int count)
{
    const int old = GetCount();
    // A refused resize leaves the count and values unchanged.
    if (!m_Values.Resize(count, false))
        return;
    // Only entries past the old count are new: growing from 3 to 5 zeroes indices 3 and 4.
    if (count > old)
        std::fill(m_Values.GetData() + old, m_Values.GetData() + count, 0.0f);
}

}  // namespace Zephal::Audio::DSP
