#pragma once

#include <functional>

namespace OrvaneHost {

// The CPU time the calling thread has used so far, in seconds: what a busy machine takes from the
// thread (time on other cores, waits for a core) is not counted.
double ThreadCpuSeconds();

// How two workloads are weighed against each other.
struct CCostRounds
{
    int m_Rounds = 5;  // independent comparisons; the least disturbed one is judged
    int m_Slices = 8;  // turns of each side within a round, taken in alternation
};

// The cost of the measured workload against the reference: each round gives both sides their
// slices in alternation (the side that starts alternates from round to round), each slice timed on
// the clock, and makes the ratio of the two sides' sums; the answer is the lowest ratio of all
// rounds. A machine busy elsewhere can slow a slice of either side, never speed one up, so the best
// round is the one nearest to the workloads' own cost. Each call of a side does one slice of work.
double BestRoundCostRatio(const std::function<void()>& measured, const std::function<void()>& reference,
                          const CCostRounds& rounds, const std::function<double()>& clock = ThreadCpuSeconds);

}  // namespace OrvaneHost
