#include "Core/Event.h"
#include "Core/CriticalSection.h"
#include "Core/WaitableEvent.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::System::CEvent;
using Zephal::System::CWaitableEvent;
using Zephal::System::MakeWaitDeadline;

struct CDeadlineCase
{
    long seconds;
    long microseconds;
    int ms;
    long expectedSeconds;
    long expectedNanoseconds;
};

TEST(EventTest, DeadlineCarriesIntoTheNextSecond)
{
    const CDeadlineCase cases[] = {
        {10, 999000, 1, 11, 0},  // 1 ms before the end of a second
        {10, 0, 0, 10, 0},      {10, 500000, 250, 10, 750000000}, {10, 999999, 2500, 13, 499999000}, {0, 0, 1000, 1, 0},
    };
    for (const CDeadlineCase& c : cases) {
        timeval now{c.seconds, c.microseconds};
        const timespec deadline = MakeWaitDeadline(now, c.ms);
        EXPECT_EQ(deadline.tv_sec, c.expectedSeconds) << c.seconds << "." << c.microseconds << " + " << c.ms;
        EXPECT_EQ(deadline.tv_nsec, c.expectedNanoseconds) << c.seconds << "." << c.microseconds << " + " << c.ms;
    }
}

TEST(EventTest, ManualResetStaysSetUntilReset)
{
    CEvent event;
    EXPECT_TRUE(event.Wait(0));  // immediate time-out is not a failure
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(-1));  // still set: returns at once
    EXPECT_TRUE(event.Reset());
    EXPECT_TRUE(event.Wait(1));
    EXPECT_TRUE(CEvent(true).Wait(-1));
}

TEST(EventTest, AutoResetIsConsumedByOneWait)
{
    CWaitableEvent event;
    EXPECT_TRUE(event.Signal());
    EXPECT_TRUE(event.Wait(-1));  // returns at once and clears
    // The next wait would block: a short timed wait ends by its deadline, flag unchanged.
    EXPECT_TRUE(event.Wait(5));
    EXPECT_TRUE(event.Signal());
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(CWaitableEvent(true).Wait(-1));
}

TEST(CriticalSectionTest, RecursiveLockingByOneThread)
{
    Zephal::System::CCriticalSection section;
    section.Lock();
    section.Lock();
    section.Unlock();
    section.Unlock();
    {
        Zephal::Core::CAutoLock outer(section);
        Zephal::Core::CAutoLock inner(section);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
