#pragma once

#include "AAX/Library/Parameter.h"

#include <cmath>

namespace ZephalExt::AAXPlugin {

// The linear taper between min and max. A degenerate range (min = max) maps every value to 0
// instead of dividing by zero.
template <class T, int32_t Precision = -1>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperDelegate(T minimum, T maximum) : m_Minimum(minimum), m_Maximum(maximum) {}

    AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(m_Minimum, m_Maximum); }
    T GetMaximumValue() const override { return m_Maximum; }
    T GetMinimumValue() const override { return m_Minimum; }
    T ConstrainRealValue(T value) const override
    {
        if (value > m_Maximum)
            return m_Maximum;
        return value >= m_Minimum ? value : m_Minimum;  // a NaN gives the minimum
    }
    T NormalizedToReal(double normalized) const override
    {
        const double real = (double(m_Maximum) - double(m_Minimum)) * normalized + double(m_Minimum);
        return ConstrainRealValue(static_cast<T>(real));
    }
    double RealToNormalized(T value) const override
    {
        const double range = double(m_Maximum) - double(m_Minimum);
        if (range == 0.0)
            return 0.0;
        return (double(ConstrainRealValue(value)) - double(m_Minimum)) / range;
    }

private:
    T m_Minimum;
    T m_Maximum;
};

}  // namespace ZephalExt::AAXPlugin
