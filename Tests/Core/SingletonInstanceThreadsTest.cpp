/*
 * Eight threads each create, acquire and destroy a user 2000 times against one shared CTracked.
 * CTracked flags any moment at which two instances are alive at once. The test therefore checks
 * three things: creating and deleting the shared instance never overlap across threads, every
 * Acquire sees an instance, and nothing is left alive once all threads have joined.
 */
#include "Core/SingletonInstance.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::TSingletonInstance;

// Counts live instances; a second live instance means two users created it.
struct CTracked
{
    CTracked()
    {
        // fetch_add returns the count from before the increment. A nonzero value means another
        // instance was still alive during this construction.
        if (live.fetch_add(1) != 0)
            overlapping.store(true);
        created.fetch_add(1);
    }
    virtual ~CTracked() { live.fetch_sub(1); }
    static inline std::atomic<int> live{0};
    static inline std::atomic<int> created{0};
    static inline std::atomic<bool> overlapping{false};
};

TEST(SingletonInstanceThreadsTest, UsersOnManyThreadsShareOneInstance)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<bool> mismatch{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&mismatch] {
            for (int i = 0; i < kRounds; ++i) {
                TSingletonInstance<CTracked> user;
                user.Acquire();
                if (user.GetInstance() == nullptr)
                    mismatch.store(true);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(mismatch.load());
    EXPECT_FALSE(CTracked::overlapping.load());
    EXPECT_EQ(CTracked::live.load(), 0);
    // The instance is deleted and recreated whenever the user count drops to zero, so the number
    // of creations depends on timing and only a lower bound is checked.
    EXPECT_GE(CTracked::created.load(), 1);
    EXPECT_EQ(TSingletonInstance<CTracked>::GetInstance(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
