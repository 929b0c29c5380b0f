#include "GUIHost/CrossThreadLink.h"

#include "GUIHost/CallCommand.h"

namespace Zephal::DataModel {

// Read by the commands a link posts, which hold it by plain pointer: posting takes no reference count.
// Only the users' thread reads or clears it: the posted commands run there and the link is
// disconnected there. The link frees it at once when it never posted; otherwise it posts its release
// after disconnecting, when nothing can post any more, so that the users' invoker, which runs its
// queue in order, runs every earlier command first (or drops them unrun with it).
class CCrossThreadLink::CLifeline
{
public:
    explicit CLifeline(CCrossThreadLink* link) : m_Link(link) {}
    CCrossThreadLink* Get() const { return m_Link.load(std::memory_order_acquire); }
    void Clear() { m_Link.store(nullptr, std::memory_order_release); }

private:
    std::atomic<CCrossThreadLink*> m_Link;
};

// A posted call to the proxy, owned by the users' invoker, harmless once the proxy is gone.
class CCrossThreadLink::CPostedCall : public Core::ICommand
{
public:
    enum EKind
    {
        kUpdateValue,
        kUpdateCaptureState,
    };

    CPostedCall(const CLifeline* lifeline, EKind kind) : m_Lifeline(lifeline), m_Kind(kind) {}

    void Execute() override
    {
        CCrossThreadLink* link = m_Lifeline->Get();
        if (link == nullptr)
            return;
        if (m_Kind == kUpdateValue)
            link->m_Proxy.UpdateValue();
        else
            link->UpdateCaptureState();
    }

private:
    const CLifeline* m_Lifeline;
    EKind m_Kind;
};

// The lifeline's release, queued behind the commands that read it; frees it run or dropped.
class CCrossThreadLink::CLifelineRelease : public Core::ICommand
{
public:
    explicit CLifelineRelease(std::unique_ptr<CLifeline> lifeline) : m_Lifeline(std::move(lifeline)) {}
    void Execute() override {}

private:
    std::unique_ptr<CLifeline> m_Lifeline;
};

CCrossThreadLink::CCrossThreadLink(Core::IValueChangedEventProvider& sourceValue, Core::IConstCapture& sourceCapture,
                                   System::IThreadInvoker* users, System::IThreadInvoker* owner,
                                   IProxyValueUpdate& proxy, Core::ICommand& valueListener)
    : m_Users(users), m_Owner(owner), m_SourceValue(sourceValue), m_SourceCapture(sourceCapture), m_Proxy(proxy),
      m_ValueListener(valueListener), m_Lifeline(std::make_unique<CLifeline>(this))
{
}

CCrossThreadLink::~CCrossThreadLink()
{
    Disconnect();
    // Disconnected: no listener runs any more, so every command that reads the lifeline is queued.
    if (m_Posted.load(std::memory_order_relaxed))
        m_Users->Post(new CLifelineRelease(std::move(m_Lifeline)), true);
}

void CCrossThreadLink::Connect(Core::ICommand& readSource)
{
    if (m_Connected)
        return;
    m_Connected = true;
    auto connect = TCallCommand([this, &readSource] {
        AddListeners();
        readSource.Execute();
        const bool captured = m_SourceCapture.IsCaptured();
        m_PendingCaptured.store(captured);
        m_ShownCaptured.store(captured);
    });
    SendToOwner(connect);
    if (IsCaptured())
        m_BeginCaptureEvent.Notify();
}

void CCrossThreadLink::Disconnect()
{
    m_Lifeline->Clear();
    if (!m_Connected)
        return;
    m_Connected = false;
    auto disconnect = TCallCommand([this] { RemoveListeners(); });
    SendToOwner(disconnect);
}

void CCrossThreadLink::SendToOwner(Core::ICommand& command)
{
    // The command lives on this stack: the caller waits until it has run (or was dropped unrun).
    if (m_Owner != nullptr)
        m_Owner->Send(&command, false);
    else
        command.Execute();
}

void CCrossThreadLink::PostUpdate()
{
    // Without a users' invoker both sides are one thread: the update applies at once.
    if (m_Users != nullptr)
        Post(CPostedCall::kUpdateValue);
    else
        m_Proxy.UpdateValue();
}

void CCrossThreadLink::PostCaptureState()
{
    if (m_Users != nullptr)
        Post(CPostedCall::kUpdateCaptureState);
    else
        UpdateCaptureState();
}

void CCrossThreadLink::Post(int kind)
{
    m_Posted.store(true, std::memory_order_relaxed);
    m_Users->Post(new CPostedCall(m_Lifeline.get(), CPostedCall::EKind(kind)), true);
}

void CCrossThreadLink::AddListeners()
{
    m_SourceCapture.GetBeginCaptureEvent().AddListener(&m_BeginCaptureListener);
    m_SourceCapture.GetEndCaptureEvent().AddListener(&m_EndCaptureListener);
    m_SourceValue.GetValueChangedEvent().AddListener(&m_ValueListener);
}

void CCrossThreadLink::RemoveListeners()
{
    m_SourceCapture.GetBeginCaptureEvent().RemoveListener(&m_BeginCaptureListener);
    m_SourceCapture.GetEndCaptureEvent().RemoveListener(&m_EndCaptureListener);
    m_SourceValue.GetValueChangedEvent().RemoveListener(&m_ValueListener);
}

void CCrossThreadLink::OnSourceCaptureBegin()
{
    m_PendingCaptured.store(true);
    if (!m_ShownCaptured.load())
        PostCaptureState();
}

void CCrossThreadLink::OnSourceCaptureEnd()
{
    m_PendingCaptured.store(false);
    if (m_ShownCaptured.load())
        PostCaptureState();
}

void CCrossThreadLink::UpdateCaptureState()
{
    // Read again after each store, as the value proxies do: a change the owner thread compared with
    // the old shown flag meanwhile is applied here rather than lost.
    const bool was = IsCaptured();
    for (;;) {
        const bool pending = m_PendingCaptured.load();
        if (pending == m_ShownCaptured.load())
            break;
        m_ShownCaptured.store(pending);
    }
    const bool captured = IsCaptured();
    if (captured != was)
        (captured ? m_BeginCaptureEvent : m_EndCaptureEvent).Notify();
}

void CCrossThreadLink::BeginCapture(Core::ICapture& source)
{
    const bool was = m_ShownCaptured.exchange(true);
    auto begin = TCallCommand([&source] { source.BeginCapture(); });
    SendToOwner(begin);
    if (!was)
        m_BeginCaptureEvent.Notify();
}

void CCrossThreadLink::EndCapture(Core::ICapture& source)
{
    const bool was = m_ShownCaptured.exchange(false);
    auto end = TCallCommand([&source] { source.EndCapture(); });
    SendToOwner(end);
    if (was)
        m_EndCaptureEvent.Notify();
}

}  // namespace Zephal::DataModel
