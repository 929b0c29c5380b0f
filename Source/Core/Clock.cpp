/*
 * Reads CLOCK_MONOTONIC and folds its seconds and nanoseconds into one nanosecond count.
 */
#include "Core/Clock.h"

#include <time.h>

namespace Zephal::System {

std::uint64_t CMonotonicClock::NowNs() const
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace Zephal::System
