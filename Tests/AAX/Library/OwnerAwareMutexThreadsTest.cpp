/*
 * Checks OwnerAwareMutex and its COwnerAwareLock guard across threads. The tests expect Lock to
 * return true only when it takes the mutex, and false when the calling thread already owns it. So
 * one Unlock releases however many Locks are nested, and an Unlock from a thread that does not own
 * the mutex changes nothing.
 */
#include "AAX/Library/OwnerAwareMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
namespace ZEPHAL_UNITY_ID {

using ZephalExt::AAXPlugin::COwnerAwareLock;
using ZephalExt::AAXPlugin::OwnerAwareMutex;

TEST(OwnerAwareMutexThreadsTest, NestedLockOnOneThreadLocksOnce)
{
    OwnerAwareMutex mutex;
    EXPECT_TRUE(mutex.Lock());
    EXPECT_FALSE(mutex.Lock());
    mutex.Unlock();
    EXPECT_TRUE(mutex.Lock());  // the single outer unlock released it
    mutex.Unlock();
}

TEST(OwnerAwareMutexThreadsTest, ASecondThreadWaitsForTheOuterUnlock)
{
    OwnerAwareMutex mutex;
    std::atomic<bool> entered{false};
    ASSERT_TRUE(mutex.Lock());
    EXPECT_FALSE(mutex.Lock());
    std::thread other([&] {
        mutex.Unlock();  // not the owner: ignored
        COwnerAwareLock lock(mutex);
        entered = true;
    });
    // The pause lets the other thread reach its guard; entered still being false shows that
    // neither its stray Unlock nor the owner's nested Lock freed the mutex.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load());
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

TEST(OwnerAwareMutexThreadsTest, ManyThreadsCountUnderTheLock)
{
    OwnerAwareMutex mutex;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                COwnerAwareLock outer(mutex);
                COwnerAwareLock inner(mutex);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 8000);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
