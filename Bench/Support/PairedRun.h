#pragma once

#include <ctime>

#include <malloc.h>

#include <benchmark/benchmark.h>

namespace Zephal::Bench {

// The CPU time of the calling thread, in seconds.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The CPU seconds that each of two sides took over a paired run.
struct CPairedSeconds
{
    double first = 0.0;
    double second = 0.0;
};

// Fixes the C library's trim and mapping thresholds, so that neither side's speed depends on the
// heap's state left by what ran before (with the default, adaptive thresholds, a side that frees
// a large block may give the memory back to the system and fetch it again on every step).
inline void PinAllocatorThresholds()
{
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

// Runs two sides in turn in one benchmark loop, each iteration one turn of each (a turn calls its
// side's step turnSteps times), the side that goes first alternating: both meet the same state of
// the machine, which a side measured in a run (or a process) of its own does not. A turn should be
// long enough that refilling the caches at its start costs either side little. The allocator's
// thresholds are pinned first (PinAllocatorThresholds).
template <class First, class Second>
CPairedSeconds RunPaired(benchmark::State& state, int turnSteps, First&& firstStep, Second&& secondStep)
{
    PinAllocatorThresholds();
    CPairedSeconds seconds;
    bool firstGoesFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool runFirst = (turn == 0) == firstGoesFirst;
            const double start = ThreadSeconds();
            for (int step = 0; step < turnSteps; ++step) {
                if (runFirst)
                    firstStep();
                else
                    secondStep();
            }
            (runFirst ? seconds.first : seconds.second) += ThreadSeconds() - start;
        }
        firstGoesFirst = !firstGoesFirst;
    }
    return seconds;
}

// Sets the counters of a paired run: "ratio", the first side's CPU time over the second's, and each
// side's milliseconds per step under the names given.
inline void SetPairedCounters(benchmark::State& state, const CPairedSeconds& seconds, int turnSteps,
                              const char* firstName, const char* secondName)
{
    const double steps = turnSteps * static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters[firstName] = steps > 0.0 ? 1e3 * seconds.first / steps : 0.0;
    state.counters[secondName] = steps > 0.0 ? 1e3 * seconds.second / steps : 0.0;
}

}  // namespace Zephal::Bench
