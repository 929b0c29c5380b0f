/*
 * Measures elapsed time in nanosecond ticks from the monotonic clock. Start and Stop record
 * timestamps. The elapsed span ends at the current time while running, or at the stop time
 * otherwise. The millisecond conversions scale by numer/denom.
 */
#include "Core/PreciseCPUWatch.h"

#include "Core/Clock.h"

namespace Zephal::System {

CPreciseCPUWatch::CPreciseCPUWatch()
{
    // Both timestamps are equal here, so a watch that was never started reports 0 elapsed.
    m_Start = m_Stop = Now();
}

std::uint64_t CPreciseCPUWatch::Now()
{
    return CMonotonicClock().NowNs();
}

void CPreciseCPUWatch::Start()
{
    m_Start = Now();
    m_Running = true;
}

void CPreciseCPUWatch::Stop()
{
    m_Stop = Now();
    m_Running = false;
}

std::uint64_t CPreciseCPUWatch::GetElapsedTicks() const
{
    return (m_Running ? Now() : m_Stop) - m_Start;
}

double CPreciseCPUWatch::GetElapsedMs() const
{
    return static_cast<double>(GetElapsedTicks()) * m_Numer / (1000000.0 * m_Denom);
}

double CPreciseCPUWatch::GetElapsedSeconds() const
{
    return GetElapsedMs() * 0.001;
}

std::uint64_t CPreciseCPUWatch::MsToTicks(double ms) const
{
    const double ticks = static_cast<double>(m_Denom) / m_Numer * 1000000.0 * ms;
    // A zero or negative ms gives 0 ticks instead of converting a negative double to unsigned; 2.5
    // ms gives 2,500,000 ticks.
    return ticks > 0.0 ? static_cast<std::uint64_t>(ticks) : 0;
}

std::int64_t CPreciseCPUWatch::TicksToMs(std::uint64_t ticks) const
{
    return static_cast<std::int64_t>(static_cast<double>(ticks) * m_Numer / (1000000.0 * m_Denom));
}

}  // namespace Zephal::System
