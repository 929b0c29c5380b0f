#pragma once

#include "DataModel/CaptureObjectProxy.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "GUIHost/CallCommand.h"
#include "GUIHost/CrossThreadLink.h"
#include "GUIHost/ValueHolders.h"

namespace Zephal::DataModel {

// A read-only cross-thread proxy of a captured value kept by copy (a parameter's float, a text).
// X is the source's read-only interface, Info its description, T its value type, Holder the kind
// of copy (Objects::CParamFloatValueHolder, Objects::CStringValueHolder).
//
// Two copies: the shown one, which every read returns and only the users' thread writes, and the
// pending one, which the owner thread fills from the source. A source change that leaves the pending
// copy different from the shown one posts an update to the users' thread, which applies the latest
// pending value and notifies; several changes before it runs collapse into the last, and a change
// back to the shown value notifies nobody. See CCrossThreadLink for the threads and the deadlock
// rule. The source, its thread and both invokers must outlive the proxy.
template <class X, class Info, class T, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<X>
{
public:
    // The users' thread; connects to the source on the owner thread and waits for it.
    TConstCaptureValueMTProxy(X& source, System::IThreadInvoker* users, System::IThreadInvoker* owner)
        : m_Source(source), m_Link(source, source, users, owner, *this, m_ValueListener)
    {
        auto readSource = TCallCommand([this] {
            m_Shown.Set(m_Source.Get());
            m_Pending.Set(m_Shown.Get());
        });
        m_Link.Connect(readSource);
    }
    TConstCaptureValueMTProxy(const TConstCaptureValueMTProxy&) = delete;
    TConstCaptureValueMTProxy& operator=(const TConstCaptureValueMTProxy&) = delete;
    // The users' thread; disconnects on the owner thread and waits; a queued update then does nothing.
    ~TConstCaptureValueMTProxy() override { m_Link.Disconnect(); }

    // The users' thread; the shown copy; no lock, no allocation.
    T Get() const override { return m_Shown.Get(); }
    // The users' thread; the source's own description, read directly.
    const Info& GetInfo() override { return m_Source.GetInfo(); }
    const Info& GetInfo() const override { return static_cast<const X&>(m_Source).GetInfo(); }

    // The users' thread; the proxy's own events.
    Core::IEventProvider& GetValueChangedEvent() override { return m_Link.GetValueChangedEvent(); }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Link.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Link.GetEndCaptureEvent(); }
    // The users' thread; atomic read.
    bool IsCaptured() const override { return m_Link.IsCaptured(); }

    // Applies the pending value when it differs from the shown one, and notifies once. The pending
    // value is read again after each application: a change that the owner thread compared with the
    // old shown value while this ran is applied here rather than lost.
    // The users' thread (posted, or called by the model before it restores a state); a text is
    // copied under the pending holder's lock.
    void UpdateValue() override
    {
        bool changed = false;
        for (;;) {
            const typename Holder::Snapshot pending = m_Pending.Copy();
            if (!m_Shown.Differs(Holder::View(pending)))
                break;
            m_Shown.Set(Holder::View(pending));
            changed = true;
        }
        if (changed)
            m_Link.GetValueChangedEvent().Notify();
    }
    // The users' thread; posted by the owner thread after a capture change.
    void UpdateCaptureState() { m_Link.UpdateCaptureState(); }

protected:
    // The owner thread: takes the source's value as pending and posts an update when it differs
    // from the shown one (locks a text's holders, one at a time).
    void OnSourceValueChanged()
    {
        m_Echoed = true;
        // During a write the users' thread waits in its send and applies no update meanwhile: the
        // send's return hands the pending copy over, so no barrier is needed against UpdateValue.
        if (m_Writing)
            m_Pending.SetWhileOtherWaits(m_Source.Get());
        else
            m_Pending.Set(m_Source.Get());
        if (m_Shown.Differs(m_Pending.Get()))
            m_Link.PostUpdate();
    }

    X& m_Source;
    Holder m_Shown;
    Holder m_Pending;
    Core::TCommand<TConstCaptureValueMTProxy> m_ValueListener{this, &TConstCaptureValueMTProxy::OnSourceValueChanged};
    CCrossThreadLink m_Link;
    // Owner thread only: set by every source change, so that a write can tell whether the source
    // announced one.
    bool m_Echoed = false;
    // Owner thread only: a write sent by the users' thread is running, and that thread waits for it.
    bool m_Writing = false;
};

// The writable cross-thread value proxy. W is the source's writable interface. A write shows the
// new value at once, sends it to the source and waits, then notifies when the shown value changed.
// The source's own reaction comes back as a source change: when it keeps something else (a
// parameter clamped to its range) an update brings the kept value over. A source that keeps its
// current value without announcing anything (a parameter already at the bound it clamps to) is read
// back after the write, so the shown value never stays one the source refused.
template <class W, class X, class Info, class T, class Holder>
class TCaptureValueMTProxy : public TConstCaptureValueMTProxy<X, Info, T, Holder>,
                             public virtual TICaptureObjectProxy<X, W>
{
    using Base = TConstCaptureValueMTProxy<X, Info, T, Holder>;

public:
    // The users' thread; connects to the source on the owner thread and waits for it.
    TCaptureValueMTProxy(W& source, System::IThreadInvoker* users, System::IThreadInvoker* owner)
        : Base(source, users, owner), m_WritableSource(source)
    {
    }

    // The users' thread; sends the value to the owner thread and waits (a text is passed by pointer,
    // valid while the caller waits); notifies after the source has taken it.
    void Set(T value) override
    {
        // The send below orders the shown copy before the owner thread's comparisons with it; an
        // update the owner thread skipped meanwhile is one this write overrides.
        const bool changed = this->m_Shown.Differs(value);
        if (changed)
            this->m_Shown.SetWhileOtherWaits(value);
        auto write = TCallCommand([this, value] {
            this->m_Echoed = false;
            // Cleared however the write ends (a listener of the source may throw).
            struct CWriting
            {
                bool& m_Flag;
                explicit CWriting(bool& flag) : m_Flag(flag) { m_Flag = true; }
                ~CWriting() { m_Flag = false; }
            } writing(this->m_Writing);
            m_WritableSource.Set(value);
            if (!this->m_Echoed)
                this->OnSourceValueChanged();
        });
        this->m_Link.SendToOwner(write);
        if (changed)
            this->m_Link.GetValueChangedEvent().Notify();
    }
    // The users' thread; shows the gesture, sends it to the source and waits.
    void BeginCapture() override { this->m_Link.BeginCapture(m_WritableSource); }
    void EndCapture() override { this->m_Link.EndCapture(m_WritableSource); }

private:
    W& m_WritableSource;
};

extern template class TConstCaptureValueMTProxy<Objects::IConstCaptureParam, Objects::IConstParamInfo, float,
                                                Objects::CParamFloatValueHolder>;
extern template class TCaptureValueMTProxy<Objects::ICaptureParam, Objects::IConstCaptureParam,
                                           Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
extern template class TConstCaptureValueMTProxy<Objects::IConstCaptureString, Objects::IConstStringInfo, const char*,
                                                Objects::CStringValueHolder>;
extern template class TCaptureValueMTProxy<Objects::ICaptureString, Objects::IConstCaptureString,
                                           Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;

namespace Objects {

using CConstCaptureParamMTProxy =
    TConstCaptureValueMTProxy<IConstCaptureParam, IConstParamInfo, float, CParamFloatValueHolder>;
using CCaptureParamMTProxy =
    TCaptureValueMTProxy<ICaptureParam, IConstCaptureParam, IConstParamInfo, float, CParamFloatValueHolder>;
using CConstCaptureStringMTProxy =
    TConstCaptureValueMTProxy<IConstCaptureString, IConstStringInfo, const char*, CStringValueHolder>;
using CCaptureStringMTProxy =
    TCaptureValueMTProxy<ICaptureString, IConstCaptureString, IConstStringInfo, const char*, CStringValueHolder>;

}  // namespace Objects

}  // namespace Zephal::DataModel
