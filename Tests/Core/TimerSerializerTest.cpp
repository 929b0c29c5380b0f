/*
 * Checks a serializer that drives many client commands from one timer of a provider. Each client's
 * period is rounded up to a multiple of ten, and the serializer registers its tick command at a
 * common period that fits every client (30 and 50 give 10). Each common tick moves the clients'
 * counters forward and runs the ones whose own period has passed. Adding or removing clients
 * re-registers the tick, and enabling or disabling adds or removes it and notifies listeners.
 */
#include "Core/TimerSerializer.h"

#include "Support/FakeThreading.h"

#include <functional>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::System::CTimerSerializer;
using Zephal::TestSupport::CCountingCommand;
using Zephal::TestSupport::CManualTimerProvider;

// Runs a function: lets a client act on the serializer from inside its own tick.
class CLambdaCommand : public ICommand
{
public:
    // Lets a client start or stop timers on the serializer from inside its own tick.
    explicit CLambdaCommand(std::function<void()> body) : m_Body(std::move(body)) {}
    void Execute() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

class TimerSerializerTest : public ::testing::Test
{
protected:
    // The command the serializer registers with its provider.
    ICommand* Tick() { return serializer.GetTickCommand(); }
    // Each TickAll fires every timer the provider holds once, which amounts to one common period.
    void TickTimes(int count)
    {
        for (int i = 0; i < count; ++i)
            provider.TickAll();
    }

    CManualTimerProvider provider;
    // Declared after the provider, so it is built after it and destroyed before it.
    CTimerSerializer serializer{&provider};
};

TEST_F(TimerSerializerTest, PeriodsAreRoundedUpToTenMilliseconds)
{
    // Values below ten, including zero and negatives, become 10 and 11 becomes 20. Near the int
    // limit the period goes down to 2147483640, the largest multiple of ten that fits, and does
    // not overflow.
    const std::pair<int, int> cases[] = {{-5, 10},
                                         {0, 10},
                                         {5, 10},
                                         {10, 10},
                                         {11, 20},
                                         {95, 100},
                                         {100, 100},
                                         {2147483647, 2147483640},
                                         {2147483641, 2147483640}};
    for (auto [given, expected] : cases)
        EXPECT_EQ(CTimerSerializer::RoundPeriod(given), expected) << given;
}

TEST_F(TimerSerializerTest, CommonPeriodFollowsTheClients)
{
    CCountingCommand thirty;
    CCountingCommand fifty;
    // -1 when no client is registered.
    EXPECT_EQ(serializer.GetCommonPeriod(), -1);
    // 25 rounds up to 30, which is the only period and so the common one.
    serializer.StartTimer(25, &thirty);
    EXPECT_EQ(serializer.GetCommonPeriod(), 30);
    EXPECT_EQ(provider.PeriodOf(Tick()), 30);
    serializer.StartTimer(50, &fifty);
    // 30 and 50 have only 10 in common, so the tick is registered at 10.
    EXPECT_EQ(serializer.GetCommonPeriod(), 10);
    EXPECT_EQ(provider.PeriodOf(Tick()), 10);

    // StopTimer takes the pointer by reference; with false it leaves both the pointer and the
    // command unchanged.
    ICommand* removed = &thirty;
    serializer.StopTimer(removed, false);
    EXPECT_EQ(removed, &thirty);
    EXPECT_EQ(serializer.GetCommonPeriod(), 50);
    EXPECT_EQ(provider.PeriodOf(Tick()), 50);

    ICommand* last = &fifty;
    serializer.StopTimer(last, false);
    EXPECT_EQ(serializer.GetCommonPeriod(), -1);
    // Removing the last client takes the tick off the provider.
    EXPECT_FALSE(provider.Has(Tick()));
}

TEST_F(TimerSerializerTest, ClientsRunEveryTheirOwnPeriod)
{
    CCountingCommand thirty;
    CCountingCommand forty;
    serializer.StartTimer(25, &thirty);
    serializer.StartTimer(40, &forty);
    ASSERT_EQ(serializer.GetCommonPeriod(), 10);
    // Twelve ticks of 10 ms make 120 ms: the 30 ms client runs at 30, 60, 90 and 120 (four times)
    // and the 40 ms client at 40, 80 and 120 (three times).
    TickTimes(12);
    EXPECT_EQ(thirty.runs, 4);
    EXPECT_EQ(forty.runs, 3);

    CCountingCommand twenty;
    // 15 rounds up to 20, so four more ticks (40 ms) run the new client twice, counted from when
    // it was added.
    serializer.StartTimer(15, &twenty);
    EXPECT_EQ(serializer.GetCommonPeriod(), 10);
    TickTimes(4);
    EXPECT_EQ(twenty.runs, 2);
}

TEST_F(TimerSerializerTest, DuplicateClientRunsPerEntryAndStopsOneAtATime)
{
    CCountingCommand client;
    // The same pointer registered twice is two entries, and each one runs on every tick.
    serializer.StartTimer(10, &client);
    serializer.StartTimer(10, &client);
    TickTimes(1);
    EXPECT_EQ(client.runs, 2);
    ICommand* pointer = &client;
    // One stop removes only one of the two entries, so the next tick adds one run.
    serializer.StopTimer(pointer, false);
    TickTimes(1);
    EXPECT_EQ(client.runs, 3);
}

TEST_F(TimerSerializerTest, StopWithDeletionDeletesAndClearsThePointer)
{
    ICommand* owned = new CCountingCommand;
    serializer.StartTimer(10, owned);
    // With true the command is deleted and the caller's pointer is set to null.
    serializer.StopTimer(owned, true);
    EXPECT_EQ(owned, nullptr);

    ICommand* never = new CCountingCommand;  // not a client: still deleted
    serializer.StopTimer(never, true);
    EXPECT_EQ(never, nullptr);
}

TEST_F(TimerSerializerTest, ClientMayStopItselfOrAnotherDuringATick)
{
    CCountingCommand second;
    ICommand* secondPointer = &second;
    int selfRuns = 0;
    ICommand* selfPointer = nullptr;
    // Registered first, so it runs first on each tick and removes both itself and "second" before
    // "second" gets a turn.
    CLambdaCommand self([&] {
        ++selfRuns;
        serializer.StopTimer(selfPointer, false);
        serializer.StopTimer(secondPointer, false);
    });
    selfPointer = &self;
    CCountingCommand third;
    serializer.StartTimer(10, &self);
    serializer.StartTimer(10, &second);
    serializer.StartTimer(10, &third);
    // Only "third" keeps running over the three ticks.
    TickTimes(3);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(second.runs, 0);
    EXPECT_EQ(third.runs, 3);
}

TEST_F(TimerSerializerTest, ClientStartedDuringATickWaitsForTheNextOne)
{
    CCountingCommand late;
    bool started = false;
    // Registers "late" on its first run only.
    CLambdaCommand starter([&] {
        if (!started)
            serializer.StartTimer(10, &late);
        started = true;
    });
    serializer.StartTimer(10, &starter);
    // A client added during a tick does not run in that tick.
    TickTimes(1);
    EXPECT_EQ(late.runs, 0);
    TickTimes(1);
    EXPECT_EQ(late.runs, 1);
}

TEST_F(TimerSerializerTest, ResetCountersMakesEveryClientWaitAFullPeriod)
{
    CCountingCommand thirty;
    CCountingCommand ten;
    // After two ticks the 30 ms client is 20 ms along. ResetCounters sets that back to zero, so it
    // stays idle for the next two ticks and first runs on the third, where without the reset it
    // would have run one tick earlier.
    serializer.StartTimer(30, &thirty);
    serializer.StartTimer(10, &ten);
    TickTimes(2);
    serializer.ResetCounters();
    TickTimes(2);
    EXPECT_EQ(thirty.runs, 0);
    TickTimes(1);
    EXPECT_EQ(thirty.runs, 1);
}

TEST_F(TimerSerializerTest, DisablingRemovesTheUnderlyingTimerAndNotifies)
{
    CCountingCommand listener;
    serializer.GetEnableChangedEventProvider().AddListener(&listener);
    CCountingCommand client;
    serializer.StartTimer(20, &client);
    EXPECT_EQ(listener.runs, 2);  // registering the first period goes through a disable and an enable

    serializer.SetEnabled(false);
    // A second disable does nothing and sends no notification, so the count goes from 2 to 3, not
    // 4.
    serializer.SetEnabled(false);
    EXPECT_FALSE(serializer.IsEnabled());
    EXPECT_FALSE(provider.Has(Tick()));
    EXPECT_EQ(listener.runs, 3);

    serializer.SetEnabled(true);
    // Enabling registers the tick again at the current common period of 20.
    EXPECT_EQ(provider.PeriodOf(Tick()), 20);
    EXPECT_EQ(listener.runs, 4);

    // A new common period re-registers through a disable and an enable.
    CCountingCommand other;
    serializer.StartTimer(30, &other);
    EXPECT_EQ(provider.PeriodOf(Tick()), 10);
    // 20 and 30 give a common period of 10, and re-registering adds two more notifications, for a
    // total of 6.
    EXPECT_EQ(listener.runs, 6);
}

TEST_F(TimerSerializerTest, ClientsAddedWhileDisabledWaitForEnable)
{
    // Disabled before any client exists, so StartTimer does not register the tick.
    serializer.SetEnabled(false);
    CCountingCommand client;
    serializer.StartTimer(10, &client);
    EXPECT_FALSE(provider.Has(Tick()));
    serializer.SetEnabled(true);
    EXPECT_TRUE(provider.Has(Tick()));
}

TEST_F(TimerSerializerTest, SetTimerProviderMovesTheRegistration)
{
    CCountingCommand client;
    serializer.StartTimer(10, &client);
    CManualTimerProvider other;
    serializer.SetEnabled(false);
    // Setting a new provider moves the tick to it and leaves the serializer enabled, even though
    // it was disabled just before.
    serializer.SetTimerProvider(&other);
    EXPECT_TRUE(serializer.IsEnabled());
    EXPECT_FALSE(provider.Has(Tick()));
    EXPECT_TRUE(other.Has(Tick()));
    // One tick of the new provider at the common period of 10 runs the 10 ms client once.
    other.TickAll();
    EXPECT_EQ(client.runs, 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
