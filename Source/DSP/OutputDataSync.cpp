/*
 * Keeps m_Threshold as the whole number of samples per publication and recomputes it whenever
 * either rate changes. AddSamples adds block lengths into m_Counter, which IsDataDue compares with
 * the threshold and Reset clears.
 */
#include "DSP/OutputDataSync.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace Zephal::Audio::DSP {

int COutputDataSync::Threshold() const
{
    // Infinite refresh rates also give threshold 0, as do zero, negative and NaN ones.
    if (!(m_RefreshRate > 0) || !std::isfinite(m_RefreshRate))
        return 0;
    const double quotient = m_SampleRate / m_RefreshRate;
    if (!(quotient > 0))
        return 0;
    if (quotient >= double(INT_MAX))
        return INT_MAX;
    // Example: 48000 / 7 is 6857.14, so the threshold is 6857.
    return static_cast<int>(quotient);  // truncated toward zero
}

void COutputDataSync::SetRefreshRate(double hz)
{
    m_RefreshRate = hz;
    m_Threshold = Threshold();
}

void COutputDataSync::SetSampleRate(double rate)
{
    m_SampleRate = rate;
    m_Threshold = Threshold();
    m_Counter = m_Threshold;
}

void COutputDataSync::AddSamples(int count) noexcept
{
    // Summing in 64 bits, then clamping, keeps the counter at INT_MAX however many more samples
    // arrive.
    const int64_t sum = int64_t(m_Counter) + count;
    m_Counter = sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

}  // namespace Zephal::Audio::DSP
