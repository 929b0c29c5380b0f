/*
 * Weighs the CPU cost of two workloads by timing them in alternating slices on the calling
 * thread's CPU clock. BestRoundCostRatio sums each side's slices per round and keeps the smallest
 * measured-to-reference ratio over all rounds.
 */
#include "orvane-host/CostComparison.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace OrvaneHost {

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

double BestRoundCostRatio(const std::function<void()>& measured, const std::function<void()>& reference,
                          const CCostRounds& rounds, const std::function<double()>& clock)
{
    auto timed = [&clock](const std::function<void()>& work) {
        const double start = clock();
        work();
        return clock() - start;
    };
    double best = std::numeric_limits<double>::infinity();
    // For example, round ratios of 1.3, 1.1 and 1.25 give 1.1.
    for (int round = 0; round < rounds.m_Rounds; ++round) {
        double measuredTime = 0.0;
        double referenceTime = 0.0;
        for (int slice = 0; slice < rounds.m_Slices; ++slice) {
            // Even rounds start with the measured side and odd rounds with the reference.
            if (round % 2 == 0) {
                measuredTime += timed(measured);
                referenceTime += timed(reference);
            } else {
                referenceTime += timed(reference);
                measuredTime += timed(measured);
            }
        }
        // A reference too short for the clock to see says nothing about the ratio.
        if (referenceTime > 0.0)
            best = std::min(best, measuredTime / referenceTime);
    }
    // Infinity when no round counts: zero rounds, or a reference time of zero in every round.
    return best;
}

}  // namespace OrvaneHost
