/*
 * Owns a heap array of m_Count floats, filled from a raw array, with zeros, or from another
 * vector. A zero or negative count leaves m_Values null, which Contains treats as empty.
 */
#include "DSP/ParamsValues.h"

#include <algorithm>

namespace Zephal::Audio::DSP {

CParamsValues::CParamsValues(int count, const float* values) : m_Count(std::max(count, 0))
{
    if (m_Count == 0)
        return;
    m_Values = new float[m_Count];
    if (values != nullptr)
        std::copy_n(values, m_Count, m_Values);
    else
        std::fill_n(m_Values, m_Count, 0.0f);
}

CParamsValues::CParamsValues(const Containers::IConstValueVector<float>& source)
    : m_Count(std::max(source.GetCount(), 0))
{
    if (m_Count == 0)
        return;
    m_Values = new float[m_Count];
    for (int i = 0; i < m_Count; ++i)
        m_Values[i] = source.GetAt(i);
}

CParamsValues::~CParamsValues()
{
    // delete[] on a null pointer does nothing, so an empty vector needs no test here.
    delete[] m_Values;
}

}  // namespace Zephal::Audio::DSP
