/*
 * Holds the last control change as three atomics behind a sequence counter, written by one thread
 * and read by any. Setters go through Store and notify only on a difference or when forced.
 * GetMessage retries until it reads a triple that no store overlapped. The timer proxy turns
 * source notifications into a pending flag that its tick announces.
 */
#include "Plugin/MIDICCMessage.h"

namespace Zephal::Audio::Plugin {

void CMIDICCMessage::GetMessage(int& channel, int& number, int& value) const
{
    for (;;) {
        // Acquiring loads keep the second read of the sequence after the values (without a fence,
        // which the thread sanitizer does not model); on x86 they cost what relaxed loads do.
        const unsigned before = m_Sequence.load(std::memory_order_acquire);
        channel = m_Channel.load(std::memory_order_acquire);
        number = m_Number.load(std::memory_order_acquire);
        value = m_Value.load(std::memory_order_acquire);
        // An odd count means a store is under way, and a count that moved means one finished in
        // between; either way all three values are read again.
        if ((before & 1u) == 0 && m_Sequence.load(std::memory_order_relaxed) == before)
            return;
    }
}

bool CMIDICCMessage::Store(int channel, int number, int value)
{
    // Compared before writing; only one thread writes, so the current values cannot change under
    // it.
    const bool differs = channel != GetChannel() || number != GetNumber() || value != GetValue();
    const unsigned sequence = m_Sequence.load(std::memory_order_relaxed);
    // Releasing stores keep the odd sequence before the values: a reader that sees a new value
    // then sees the sequence changed.
    m_Sequence.store(sequence + 1, std::memory_order_relaxed);
    m_Channel.store(channel, std::memory_order_release);
    m_Number.store(number, std::memory_order_release);
    m_Value.store(value, std::memory_order_release);
    m_Sequence.store(sequence + 2, std::memory_order_release);
    return differs;
}

void CMIDICCMessage::SetChannel(int channel)
{
    if (Store(channel, GetNumber(), GetValue()))
        m_ChangedEvent.Notify();
}

void CMIDICCMessage::SetNumber(int number)
{
    if (Store(GetChannel(), number, GetValue()))
        m_ChangedEvent.Notify();
}

void CMIDICCMessage::SetValue(int value)
{
    if (Store(GetChannel(), GetNumber(), value))
        m_ChangedEvent.Notify();
}

void CMIDICCMessage::SetFrom(const IConstMIDICCMessage& source, bool force)
{
    int channel = 0;
    int number = 0;
    int value = 0;
    source.GetMessage(channel, number, value);
    Set(channel, number, value, force);
}

void CMIDICCMessage::Set(int channel, int number, int value, bool force)
{
    // Store comes first so it runs even when force is set; with force first, the short circuit
    // would skip storing.
    if (Store(channel, number, value) || force)
        m_ChangedEvent.Notify();
}

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source,
                                                             System::ITimerProvider& timers)
    : m_Source(source), m_Timers(timers), m_Listener(new Core::TCommand<CConstMIDICCMessageTimerProxy>(
                                              this, &CConstMIDICCMessageTimerProxy::OnSourceChanged)),
      m_TimerCommand(new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer))
{
    m_Source.GetChangedEvent().AddListener(m_Listener);
    m_Timers.StartTimer(m_RefreshTime, m_TimerCommand);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
    // Both links are undone while every member still exists, since a notification or tick arriving
    // later would reach a destroyed proxy.
    m_Source.GetChangedEvent().RemoveListenerRef(m_Listener, true);
    m_Timers.StopTimer(m_TimerCommand, true);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int ms)
{
    m_RefreshTime = ms;
    // A pending flag survives the restart and is announced at the first tick of the new period.
    m_Timers.StopTimer(m_TimerCommand, true);
    m_TimerCommand = new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
    m_Timers.StartTimer(m_RefreshTime, m_TimerCommand);
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
    // Reading and clearing in one step keeps a change that arrives meanwhile for the next tick;
    // three changes within one period give one notification.
    if (m_Pending.exchange(false, std::memory_order_acq_rel))
        m_ChangedEvent.Notify();
}

}  // namespace Zephal::Audio::Plugin
