#pragma once

#include "Core/Command.h"
#include "Core/MTEventProvider.h"
#include "Core/RefreshTime.h"
#include "Core/TimerProvider.h"

#include <atomic>

namespace Zephal::Audio::Plugin {

// A MIDI control change: channel 1 to 16 (0 before a first message), controller number and value
// 0 to 127.
class IConstMIDICCMessage
{
public:
    virtual int GetChannel() const = 0;
    virtual int GetNumber() const = 0;
    virtual int GetValue() const = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~IConstMIDICCMessage() = default;

    // The three values of one message; a message replaced meanwhile is never mixed into them.
    virtual void GetMessage(int& channel, int& number, int& value) const
    {
        channel = GetChannel();
        number = GetNumber();
        value = GetValue();
    }
};

class IMIDICCMessage : public virtual IConstMIDICCMessage
{
public:
    // Each stores the value and notifies when it differs.
    virtual void SetChannel(int channel) = 0;
    virtual void SetNumber(int number) = 0;
    virtual void SetValue(int value) = 0;
    // Takes the source's three values and notifies once when force is set or any value differs.
    virtual void SetFrom(const IConstMIDICCMessage& source, bool force) = 0;
};

// The last control change an instance received. One thread writes it (the audio thread, once per
// buffer that held control changes), any thread reads it: the values are atomics behind a sequence
// counter, so GetMessage never mixes two messages, and nothing waits on the audio thread but the
// change event's own short lock, held while its listeners run (the only listeners are timer
// proxies, which raise a flag). Listeners are added and removed on any thread.
class CMIDICCMessage : public virtual IMIDICCMessage
{
public:
    CMIDICCMessage() = default;
    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;
    ~CMIDICCMessage() override = default;

    int GetChannel() const override { return m_Channel.load(std::memory_order_relaxed); }
    int GetNumber() const override { return m_Number.load(std::memory_order_relaxed); }
    int GetValue() const override { return m_Value.load(std::memory_order_relaxed); }
    Core::IEventProvider& GetChangedEvent() override { return m_ChangedEvent; }
    void GetMessage(int& channel, int& number, int& value) const override;

    void SetChannel(int channel) override;
    void SetNumber(int number) override;
    void SetValue(int value) override;
    void SetFrom(const IConstMIDICCMessage& source, bool force) override;
    // SetFrom with the three values of a decoded message.
    void Set(int channel, int number, int value, bool force);

private:
    // Stores the values between two steps of the sequence counter; true when any differs.
    bool Store(int channel, int number, int value);

    std::atomic<unsigned> m_Sequence{0};
    std::atomic<int> m_Channel{0};
    std::atomic<int> m_Number{0};
    std::atomic<int> m_Value{0};
    System::CMTEventProvider m_ChangedEvent;
};

// A view of a message for another thread: however often the source changes, its own listeners hear
// of it at most once per refresh period (50 ms at first), on the timer provider's thread, and then
// read the source's latest values through the getters. The source and the timer provider are not
// owned and must outlive the proxy. Built, used and destroyed on the timer provider's thread.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime
{
public:
    CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source, System::ITimerProvider& timers);
    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
    // Detaches from the source, stops the timer, then lets its own listeners go.
    ~CConstMIDICCMessageTimerProxy() override;

    int GetChannel() const override { return m_Source.GetChannel(); }
    int GetNumber() const override { return m_Source.GetNumber(); }
    int GetValue() const override { return m_Source.GetValue(); }
    Core::IEventProvider& GetChangedEvent() override { return m_ChangedEvent; }
    void GetMessage(int& channel, int& number, int& value) const override
    {
        m_Source.GetMessage(channel, number, value);
    }

    // Restarts the timer with the new period.
    void SetRefreshTime(int ms) override;
    int GetRefreshTime() const override { return m_RefreshTime; }
    // The tick: notifies once when the source changed since the last tick.
    void OnTimer();

private:
    void OnSourceChanged() { m_Pending.store(true, std::memory_order_release); }

    Core::CEventProvider m_ChangedEvent;
    std::atomic<bool> m_Pending{false};
    IConstMIDICCMessage& m_Source;
    System::ITimerProvider& m_Timers;
    Core::ICommand* m_Listener;
    Core::ICommand* m_TimerCommand;
    int m_RefreshTime = 50;
};

}  // namespace Zephal::Audio::Plugin
