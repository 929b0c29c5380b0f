#include "Core/CriticalSection.h"
#include "Core/Event.h"
#include "Core/MTEventProvider.h"
#include "Core/WaitableEvent.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Clock = std::chrono::steady_clock;
using Zephal::Core::CAutoLock;
using Zephal::Core::ICommand;
using Zephal::System::CCriticalSection;
using Zephal::System::CEvent;
using Zephal::System::CMTEventProvider;
using Zephal::System::CWaitableEvent;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(LockThreadsTest, RecursivelyLockedSectionIsFreeAfterMatchingUnlocks)
{
    CCriticalSection section;
    section.Lock();
    section.Lock();
    section.Unlock();
    section.Unlock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        CAutoLock guard(section);
        entered.store(true);
    });
    other.join();
    EXPECT_TRUE(entered.load());
}

TEST(LockThreadsTest, SectionExcludesOtherThreads)
{
    CCriticalSection section;
    int counter = 0;  // guarded only by the section: TSan reports a race if it does not exclude
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                CAutoLock guard(section);
                CAutoLock again(section);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

TEST(EventThreadsTest, SetWakesEveryWaiter)
{
    CEvent event;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int t = 0; t < 4; ++t) {
        waiters.emplace_back([&] {
            if (event.Wait(-1))
                woken.fetch_add(1);
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 4);
}

TEST(EventThreadsTest, TimedWaitLastsAboutItsTime)
{
    CEvent manual;
    auto start = Clock::now();
    EXPECT_TRUE(manual.Wait(50));
    EXPECT_GE(MillisecondsSince(start), 45);

    CWaitableEvent automatic;
    start = Clock::now();
    EXPECT_TRUE(automatic.Wait(50));
    EXPECT_GE(MillisecondsSince(start), 45);
}

TEST(EventThreadsTest, TimedWaitEndedBySignalLeavesTheFlagSet)
{
    CWaitableEvent event;
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        event.Signal();
    });
    auto start = Clock::now();
    EXPECT_TRUE(event.Wait(5000));
    const long long waited = MillisecondsSince(start);
    EXPECT_LT(waited, 4000);
    signaller.join();
    if (waited < 10)
        return;  // a very slow start let the signal come before the wait: it was consumed at once
    // Still set: the next wait returns at once and consumes it; the one after it times out.
    start = Clock::now();
    EXPECT_TRUE(event.Wait(3000));
    EXPECT_LT(MillisecondsSince(start), 2000);
    start = Clock::now();
    EXPECT_TRUE(event.Wait(30));
    EXPECT_GE(MillisecondsSince(start), 25);
}

TEST(EventThreadsTest, UntimedWaitReturnsOnlyAfterSignalAndConsumesIt)
{
    CWaitableEvent event;
    std::atomic<bool> signalled{false};
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        signalled.store(true);
        event.Signal();
    });
    EXPECT_TRUE(event.Wait(-1));
    EXPECT_TRUE(signalled.load());
    signaller.join();
    const auto start = Clock::now();
    EXPECT_TRUE(event.Wait(20));
    EXPECT_GE(MillisecondsSince(start), 15);
}

// Each listener bumps a plain counter: the provider's lock must make the notifications exclusive.
class CBump : public ICommand
{
public:
    void Execute() override { ++count; }
    long count = 0;
};

// Connects a fresh listener from inside the notification (the lock is recursive), then removes it.
class CConnector : public ICommand
{
public:
    explicit CConnector(CMTEventProvider& provider) : m_Provider(provider) {}
    void Execute() override
    {
        m_Provider.AddListener(&m_Inner);
        m_Provider.RemoveListener(&m_Inner);
    }

private:
    CMTEventProvider& m_Provider;
    CBump m_Inner;
};

TEST(MTEventProviderThreadsTest, NotifiersAndListenerChangesFromSeveralThreads)
{
    CMTEventProvider provider;
    CBump bump;
    CConnector connector(provider);
    provider.AddListener(&bump);
    provider.AddListener(&connector);

    constexpr int kNotifies = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kNotifies; ++i)
                provider.Notify();
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < kNotifies; ++i) {
            CBump transient;
            provider.AddListener(&transient);
            provider.RemoveListener(&transient);
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(bump.count, 3 * kNotifies);
}

// An object owning a locked provider whose middle listener notifies a shared provider and then
// deletes the object, as a window closed by its own button does.
class CClosingOwner
{
public:
    explicit CClosingOwner(CMTEventProvider& shared) : m_Shared(shared)
    {
        m_Closed.AddListener(&m_Extra);
        m_Closed.AddListener(&m_Closer);
        m_Closed.AddListener(&m_Extra);
    }
    CMTEventProvider m_Closed;

private:
    void Close()
    {
        m_Shared.Notify();
        delete this;
    }

    CMTEventProvider& m_Shared;
    CBump m_Extra;
    Zephal::Core::TCommand<CClosingOwner> m_Closer{this, &CClosingOwner::Close};
};

// Owners whose own provider's listener deletes them, on several threads at once, while each of those
// listeners also notifies a provider shared by all threads: every notification is counted once, and
// a provider deleted from inside its notification leaves no lock held (ThreadSanitizer reports a
// mutex destroyed while locked) and reads nothing freed.
TEST(MTEventProviderThreadsTest, ListenersDeletingTheirProvidersOwnerOnSeveralThreads)
{
    CMTEventProvider shared;
    CBump bump;
    shared.AddListener(&bump);

    constexpr int kOwners = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < kOwners; ++i) {
                auto* owner = new CClosingOwner(shared);
                owner->m_Closed.Notify();
            }
        });
    }
    threads.emplace_back([&shared] {
        for (int i = 0; i < kOwners; ++i) {
            CBump transient;
            shared.AddListener(&transient);
            shared.RemoveListener(&transient);
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(bump.count, 3 * kOwners);
}

// A provider notified without pause while its only listener comes and goes: a listener added is
// reached by a later notification, and once removed it never runs again.
TEST(MTEventProviderThreadsTest, ListenerComingAndGoingOnAnOtherwiseEmptyProvider)
{
    CMTEventProvider provider;
    std::atomic<bool> stop{false};
    std::atomic<long> notifications{0};
    std::thread notifier([&] {
        while (!stop.load()) {
            provider.Notify();
            notifications.fetch_add(1);
        }
    });
    // Waits (up to a bound) until the notifier has finished two more notifications, the second of
    // which began after this call.
    const auto awaitTwoMore = [&] {
        const long target = notifications.load() + 2;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (notifications.load() < target && Clock::now() < deadline)
            std::this_thread::yield();
    };

    class CCount : public ICommand
    {
    public:
        void Execute() override { count.fetch_add(1); }
        std::atomic<long> count{0};
    };
    constexpr int kRounds = 200;
    int reached = 0;
    for (int round = 0; round < kRounds; ++round) {
        CCount listener;
        provider.AddListener(&listener);
        awaitTwoMore();
        reached += listener.count.load() > 0 ? 1 : 0;
        provider.RemoveListener(&listener);
        const long atRemoval = listener.count.load();
        awaitTwoMore();
        EXPECT_EQ(listener.count.load(), atRemoval);
    }
    stop.store(true);
    notifier.join();
    EXPECT_EQ(reached, kRounds);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
