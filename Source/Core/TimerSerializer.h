#pragma once

#include "Core/Command.h"
#include "Core/Enable.h"
#include "Core/EventProvider.h"
#include "Core/TimerProvider.h"

#include <list>

namespace Zephal::System {

// Lets many client timers share one timer of an underlying provider: the shared timer runs at the
// greatest common divisor of the client periods (multiples of 10 ms) and each client's time is
// counted here. No lock: clients are added and removed on the underlying provider's thread, where
// the ticks run too.
class CTimerSerializer : private virtual Core::ICommand, public virtual ITimerProvider, public virtual Core::IEnable
{
public:
    explicit CTimerSerializer(ITimerProvider* underlying);
    ~CTimerSerializer() override;

    // Adds a client; a command that already is a client gets a second entry.
    // The underlying provider's thread; allocates the client's entry; no lock.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // Removes the first client entry of the command.
    // The underlying provider's thread; frees; no lock.
    void StopTimer(Core::ICommand*& command, bool deleteCommand) override;

    // The underlying provider's thread; re-registers with it (which may lock and allocate).
    void SetEnabled(bool on) override;
    // The underlying provider's thread; no lock, no allocation.
    bool IsEnabled() const override { return m_Enabled; }
    // The underlying provider's thread; no lock, no allocation.
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnableChanged; }

    // Disables, replaces the underlying provider and enables again.
    // The underlying provider's thread; the providers may lock and allocate.
    void SetTimerProvider(ITimerProvider* provider);
    // Every client waits a full period again.
    // The underlying provider's thread; no lock, no allocation.
    void ResetCounters();
    // The shared period, -1 while there is no client.
    int GetCommonPeriod() const { return m_CommonPeriod; }
    // The command registered with the underlying provider.
    Core::ICommand* GetTickCommand() { return this; }

    // 10 below 10 ms, else rounded up to the next multiple of 10 (at most the last one an int holds).
    static int RoundPeriod(int periodMs);

private:
    struct CClient
    {
        Core::ICommand* command;
        int elapsed;
        int period;
        bool removed;
    };

    // The underlying provider's tick.
    // The underlying provider's thread (its tick); no lock, no allocation of its own.
    void Execute() override;
    void OnTick();
    int ComputeCommonPeriod() const;
    void Reregister();
    void EraseRemovedClients();

    std::list<CClient> m_Clients;
    int m_CommonPeriod = -1;
    ITimerProvider* m_Provider;
    bool m_Enabled = true;
    Core::CEventProvider m_EnableChanged;
    int m_TickDepth = 0;
};

}  // namespace Zephal::System
