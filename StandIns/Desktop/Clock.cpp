/*
 * Implements the real monotonic clock in nanoseconds and the manual clock's lock-free forward
 * move.
 */
#include "Desktop/Clock.h"

#include <time.h>

namespace Zephal::Desktop {

std::uint64_t CMonotonicClock::NowNs() const
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

bool CManualClock::AdvanceTo(std::uint64_t t)
{
    std::uint64_t current = m_Now.load();
    // On failure, current reloads, so the loop stops once the clock reaches or passes t.
    while (current < t && !m_Now.compare_exchange_weak(current, t)) {
    }
    return true;
}

}  // namespace Zephal::Desktop
