/*
 * Lets many client timers share one registration with an underlying provider. Each client period
 * is rounded to a multiple of 10 ms, and the shared tick runs at their greatest common divisor.
 * Each tick adds the shared period to every client's elapsed time and runs the clients whose
 * period is reached. Starting and stopping recompute the shared period and re-register only when
 * it changes. Clients stopped during a tick are only marked, and are erased once the outermost
 * tick ends.
 */
#include "Core/TimerSerializer.h"

#include <limits>
#include <numeric>

namespace Zephal::System {

using Core::ICommand;

CTimerSerializer::CTimerSerializer(ITimerProvider* underlying) : m_Provider(underlying)
{
}

CTimerSerializer::~CTimerSerializer() = default;

int CTimerSerializer::RoundPeriod(int periodMs)
{
    if (periodMs < 10)
        return 10;
    // The last multiple of ten an int holds stands for any longer period.
    constexpr int kLongest = std::numeric_limits<int>::max() / 10 * 10;
    if (periodMs > kLongest)
        return kLongest;
    // The kLongest check keeps periodMs + 9 from overflowing; 11 gives (11 + 9) / 10 * 10 = 20,
    // while 20 stays 20.
    return (periodMs + 9) / 10 * 10;
}

void CTimerSerializer::StartTimer(int periodMs, ICommand* command)
{
    const int period = RoundPeriod(periodMs);
    m_Clients.push_back(CClient{command, 0, period, false});
    const int previous = m_CommonPeriod;
    if (previous == -1) {
        m_CommonPeriod = period;
    } else {
        // Periods 30 and 20 give a shared tick of 10, so the 30 ms client runs on every third
        // tick.
        m_CommonPeriod = std::gcd(previous, period);
        if (m_CommonPeriod == 0)
            m_CommonPeriod = 10;
    }
    // While disabled the new period is only stored; SetEnabled(true) registers with it later.
    if (m_CommonPeriod != previous && m_Enabled)
        Reregister();
}

void CTimerSerializer::StopTimer(ICommand*& command, bool deleteCommand)
{
    for (auto it = m_Clients.begin(); it != m_Clients.end(); ++it) {
        if (it->command == command && !it->removed) {
            // During a tick the walk may stand on this entry: mark it, the walk unlinks it.
            if (m_TickDepth > 0)
                it->removed = true;
            else
                m_Clients.erase(it);
            break;
        }
    }
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
    // With no live client left, the provider's timer is dropped and the period returns to -1;
    // m_Enabled keeps its value.
    if (ComputeCommonPeriod() == -1) {
        ICommand* self = this;
        if (m_Provider != nullptr)
            m_Provider->StopTimer(self, false);
        m_CommonPeriod = -1;
        return;
    }
    const int previous = m_CommonPeriod;
    m_CommonPeriod = ComputeCommonPeriod();
    if (m_CommonPeriod != previous && m_Enabled)
        Reregister();
}

int CTimerSerializer::ComputeCommonPeriod() const
{
    int common = -1;
    for (const CClient& client : m_Clients) {
        if (client.removed)
            continue;
        common = common == -1 ? client.period : std::gcd(common, client.period);
    }
    if (common != -1 && common < 10)
        common = 10;
    return common;
}

void CTimerSerializer::Reregister()
{
    // Stopping and then starting again makes the provider drop the old registration and register
    // the current m_CommonPeriod; each step also notifies m_EnableChanged.
    SetEnabled(false);
    SetEnabled(true);
}

void CTimerSerializer::SetEnabled(bool on)
{
    if (on == m_Enabled)
        return;
    m_Enabled = on;
    if (m_Provider != nullptr) {
        // Enabling with no client (-1) takes the stop branch, so nothing is registered.
        if (on && m_CommonPeriod != -1) {
            m_Provider->StartTimer(m_CommonPeriod, this);
        } else {
            ICommand* self = this;
            m_Provider->StopTimer(self, false);
        }
    }
    m_EnableChanged.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider)
{
    // The timer is stopped on the old provider before the pointer changes; afterwards the
    // serializer is enabled even if it was disabled before.
    SetEnabled(false);
    m_Provider = provider;
    SetEnabled(true);
}

void CTimerSerializer::ResetCounters()
{
    for (CClient& client : m_Clients)
        client.elapsed = 0;
}

void CTimerSerializer::Execute()
{
    OnTick();
}

void CTimerSerializer::OnTick()
{
    if (m_Clients.empty())
        return;
    // Clients started by a command during this tick wait for the next one.
    const auto last = std::prev(m_Clients.end());
    // A nonzero depth makes StopTimer mark entries instead of erasing them, so no walk loses its
    // iterator.
    ++m_TickDepth;
    for (auto it = m_Clients.begin();; ++it) {
        if (!it->removed) {
            // Shared period 10, client period 30: elapsed goes 10, 20, 30, then the command runs
            // and elapsed returns to 0.
            it->elapsed += m_CommonPeriod;
            if (it->elapsed >= it->period) {
                it->elapsed = 0;
                it->command->Execute();
            }
        }
        // The test comes after the step, so the walk stops at the entry that was last when the
        // tick began; list iterators stay valid while entries are appended.
        if (it == last)
            break;
    }
    if (--m_TickDepth == 0)
        EraseRemovedClients();
}

void CTimerSerializer::EraseRemovedClients()
{
    for (auto it = m_Clients.begin(); it != m_Clients.end();)
        it = it->removed ? m_Clients.erase(it) : std::next(it);
}

}  // namespace Zephal::System
