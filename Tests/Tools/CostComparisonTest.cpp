// The validator weighs two workloads by the CPU time each takes, in alternating slices over several
// rounds, and judges the round a busy machine disturbed least.
#include "orvane-host/CostComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

// A clock that only the workloads move: each adds its cost, and a "busy machine" adds more to the
// slices it disturbs.
struct CScriptedClock
{
    double m_Now = 0.0;
    std::string m_Order;
    std::function<double()> Clock()
    {
        return [this] { return m_Now; };
    }
};

TEST(CostComparisonTest, TheSidesTakeTurnsAndTheLeastDisturbedRoundIsJudged)
{
    CScriptedClock clock;
    int slice = 0;
    // The measured side costs 3, the reference 2; in every round but round 2 a busy machine adds 10
    // to one slice of the measured side.
    auto measured = [&] {
        const bool disturbed = slice % 4 == 1 && slice / 4 != 2;
        clock.m_Now += 3.0 + (disturbed ? 10.0 : 0.0);
        clock.m_Order += 'm';
        ++slice;
    };
    auto reference = [&] {
        clock.m_Now += 2.0;
        clock.m_Order += 'r';
    };
    EXPECT_DOUBLE_EQ(BestRoundCostRatio(measured, reference, CCostRounds{5, 4}, clock.Clock()), 12.0 / 8.0);
    EXPECT_EQ(clock.m_Order, "mrmrmrmr"
                             "rmrmrmrm"
                             "mrmrmrmr"
                             "rmrmrmrm"
                             "mrmrmrmr");
}

TEST(CostComparisonTest, ARoundTheClockCannotSeeIsNotJudged)
{
    CScriptedClock clock;
    int round = 0;
    auto measured = [&] { clock.m_Now += round++ < 2 ? 1.0 : 4.0; };
    auto reference = [&] { clock.m_Now += round <= 2 ? 0.0 : 2.0; };
    EXPECT_DOUBLE_EQ(BestRoundCostRatio(measured, reference, CCostRounds{4, 1}, clock.Clock()), 2.0);
}

// Busy work of about the given CPU time on the calling thread.
void SpinFor(double seconds)
{
    const double end = ThreadCpuSeconds() + seconds;
    volatile double sink = 0.0;
    while (ThreadCpuSeconds() < end)
        sink = sink + std::sqrt(sink + 1.0);
}

// Sleeping costs no CPU time: measured on a wall clock the sleeping side would cost twice the
// spinning one, on the thread's CPU clock it costs next to nothing, however busy the machine is. The
// spin is long beside what a loaded or virtual machine charges a thread for going to sleep and
// waking up (a millisecond and more has been seen), so only a wall clock could reach the limit.
TEST(CostComparisonTest, CostIsTheThreadsCpuTime)
{
    auto sleeping = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    auto spinning = [] { SpinFor(0.010); };
    EXPECT_LT(BestRoundCostRatio(sleeping, spinning, CCostRounds{3, 2}), 0.5);
}

// Equal work on a machine whose every core is busy with other threads still weighs about the same:
// far from the validator's limit of twice the cost.
TEST(CostComparisonTest, EqualWorkWeighsTheSameOnABusyMachine)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
        load.emplace_back([&stop] {
            volatile double sink = 0.0;
            while (!stop.load(std::memory_order_relaxed))
                sink = sink + std::sqrt(sink + 1.0);
        });
    }
    auto work = [] {
        volatile double sink = 0.0;
        for (int i = 0; i < 200000; ++i)
            sink = sink + std::sqrt(sink + double(i));
    };
    const double ratio = BestRoundCostRatio(work, work, CCostRounds{5, 4});
    stop = true;
    for (std::thread& thread : load)
        thread.join();
    EXPECT_GT(ratio, 0.5);
    EXPECT_LT(ratio, 1.5);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
