/*
 * Tests for CPreciseCPUWatch, whose ticks are nanoseconds, covering its millisecond conversions
 * and its elapsed time while running, stopped, or between a start and stop set by hand. They also
 * check that CMonotonicClock only moves forward and that the watch reads the same clock.
 */
#include "Core/PreciseCPUWatch.h"

#include "Core/Clock.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::System::CMonotonicClock;
using Zephal::System::CPreciseCPUWatch;

TEST(PreciseCPUWatchTest, TicksAreNanosecondsBothWays)
{
    CPreciseCPUWatch watch;
    EXPECT_EQ(watch.GetNumer(), 1u);
    EXPECT_EQ(watch.GetDenom(), 1u);
    // One millisecond is 1,000,000 ticks, 0.5 ms is 500,000, and a negative time gives 0.
    const std::pair<double, std::uint64_t> cases[] = {{0, 0}, {1, 1000000}, {100, 100000000}, {0.5, 500000}, {-3, 0}};
    for (auto [ms, ticks] : cases)
        EXPECT_EQ(watch.MsToTicks(ms), ticks) << ms;
    // The conversion truncates: 1,999,999 ticks is 1 ms.
    EXPECT_EQ(watch.TicksToMs(1999999), 1);  // truncated
    EXPECT_EQ(watch.TicksToMs(2000000), 2);
}

TEST(PreciseCPUWatchTest, ElapsedRunsWhileRunningAndFreezesWhenStopped)
{
    CPreciseCPUWatch watch;
    // Starting 5 ms in the past while running makes the elapsed time at least 5,000,000 ticks.
    watch.SetStart(CPreciseCPUWatch::Now() - 5000000);
    watch.SetRunning(true);
    EXPECT_GE(watch.GetElapsedTicks(), 5000000u);
    EXPECT_GE(watch.GetElapsedMs(), 5.0);
    watch.Stop();
    const std::uint64_t frozen = watch.GetElapsedTicks();
    EXPECT_EQ(watch.GetElapsedTicks(), frozen);
    EXPECT_FALSE(watch.IsRunning());

    watch.SetStart(100);
    watch.SetStop(2500100);
    // 2,500,100 − 100 = 2,500,000 ticks, which is 2.5 ms or 0.0025 s.
    EXPECT_EQ(watch.GetElapsedTicks(), 2500000u);
    EXPECT_DOUBLE_EQ(watch.GetElapsedMs(), 2.5);
    EXPECT_DOUBLE_EQ(watch.GetElapsedSeconds(), 0.0025);

    watch.Start();
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_LT(watch.GetElapsedMs(), 1000.0);
}

TEST(MonotonicClockTest, NeverGoesBackAndCannotBeMovedByHand)
{
    CMonotonicClock clock;
    const std::uint64_t first = clock.NowNs();
    // AdvanceTo returns false and leaves the clock unmoved, so less than a second has passed.
    EXPECT_FALSE(clock.AdvanceTo(first + 1000000000u));
    EXPECT_LT(clock.NowNs() - first, 1000000000u);
    // The watch reads the same clock: its "now" lies between two readings of it.
    const std::uint64_t watchNow = CPreciseCPUWatch::Now();
    EXPECT_GE(watchNow, first);
    EXPECT_GE(clock.NowNs(), watchNow);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
