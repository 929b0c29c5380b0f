#pragma once
// The CPU time the whole process has used, for tests that bound what a hostile input may cost.

#include <ctime>

namespace Zephal::TestSupport {

inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace Zephal::TestSupport
