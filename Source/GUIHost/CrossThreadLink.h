#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/ThreadInvoker.h"
#include "Core/Value.h"
#include "DataModel/Capture.h"
#include "DataModel/ProxyValueUpdate.h"

#include <atomic>
#include <memory>

namespace Zephal::DataModel {

// What every cross-thread proxy shares: the link between the source's thread (the owner thread,
// where the source and its listeners run) and the users' thread (where the proxy is built, read,
// written, notified and destroyed).
//
// Changes travel from the owner thread to the users' thread by posted commands; writes, capture
// gestures, connection and disconnection travel the other way by sent commands, for which the
// users' thread waits. Deadlock rule: nothing that runs on the owner thread may Send to the users'
// thread, since the users' thread may at that moment be waiting in a Send to the owner thread.
// The proxies only ever Post to the users' thread.
//
// A posted command holds the proxy's lifeline rather than the proxy: when the proxy is destroyed
// while a command is still queued on the users' thread, the command runs later and does nothing.
// The users' invoker must run its posted commands in the order posted (the lifeline is released by
// a command posted behind them).
// The capture flags are single atomic words, written by one thread and read by the other.
// A null owner invoker runs the owner's side at once; a null users' invoker applies updates at once:
// for a source and users on one thread.
class CCrossThreadLink
{
public:
    // The users' thread; no allocation beyond the lifeline. Nothing is connected yet.
    CCrossThreadLink(Core::IValueChangedEventProvider& sourceValue, Core::IConstCapture& sourceCapture,
                     System::IThreadInvoker* users, System::IThreadInvoker* owner, IProxyValueUpdate& proxy,
                     Core::ICommand& valueListener);
    CCrossThreadLink(const CCrossThreadLink&) = delete;
    CCrossThreadLink& operator=(const CCrossThreadLink&) = delete;
    // Disconnects when still connected.
    ~CCrossThreadLink();

    // Runs, on the owner thread, the listeners' registration, readSource (which copies the source's
    // value into the proxy's copies) and the reading of the source's capture state, and waits; then
    // notifies capture begin when the source was captured.
    // The users' thread; sends to the owner thread and waits.
    void Connect(Core::ICommand& readSource);
    // Removes the listeners on the owner thread and waits; commands still queued for the proxy
    // are disarmed. Later calls do nothing.
    // The users' thread; sends to the owner thread and waits.
    void Disconnect();

    // Runs the command on the owner thread and waits for it.
    // The users' thread; the invoker may allocate and locks.
    void SendToOwner(Core::ICommand& command);
    // Queues the proxy's UpdateValue for the users' thread.
    // Any thread (the owner thread from the listeners); allocates one small command.
    void PostUpdate();

    // The users' thread: applies the capture state the owner thread last saw.
    void UpdateCaptureState();
    // The users' thread: shows the gesture at once, sends it to the source and waits; the source's
    // echo finds nothing to post.
    void BeginCapture(Core::ICapture& source);
    void EndCapture(Core::ICapture& source);
    // The users' thread; atomic read.
    bool IsCaptured() const { return m_ShownCaptured.load(); }

    // The proxy's own events, notified on the users' thread only.
    Core::CEventProvider& GetValueChangedEvent() { return m_ValueChangedEvent; }
    Core::CEventProvider& GetBeginCaptureEvent() { return m_BeginCaptureEvent; }
    Core::CEventProvider& GetEndCaptureEvent() { return m_EndCaptureEvent; }

private:
    class CLifeline;
    class CPostedCall;
    class CLifelineRelease;

    void PostCaptureState();
    // Any thread; allocates the command (kind: a CPostedCall::EKind).
    void Post(int kind);
    // The owner thread.
    void AddListeners();
    void RemoveListeners();
    void OnSourceCaptureBegin();
    void OnSourceCaptureEnd();

    Core::CEventProvider m_ValueChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    System::IThreadInvoker* m_Users;
    System::IThreadInvoker* m_Owner;
    std::atomic<bool> m_ShownCaptured{false};
    std::atomic<bool> m_PendingCaptured{false};
    Core::IValueChangedEventProvider& m_SourceValue;
    Core::IConstCapture& m_SourceCapture;
    IProxyValueUpdate& m_Proxy;
    Core::ICommand& m_ValueListener;
    Core::TCommand<CCrossThreadLink> m_BeginCaptureListener{this, &CCrossThreadLink::OnSourceCaptureBegin};
    Core::TCommand<CCrossThreadLink> m_EndCaptureListener{this, &CCrossThreadLink::OnSourceCaptureEnd};
    std::unique_ptr<CLifeline> m_Lifeline;
    // Set by every post: the lifeline is then released through the users' queue.
    std::atomic<bool> m_Posted{false};
    bool m_Connected = false;
};

}  // namespace Zephal::DataModel
