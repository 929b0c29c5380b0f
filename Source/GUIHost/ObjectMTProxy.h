#pragma once

#include "Core/CriticalSection.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureObjectFactory.h"
#include "DataModel/CaptureObjectProxy.h"
#include "DataModel/CaptureSurface.h"
#include "GUIHost/CallCommand.h"
#include "GUIHost/CrossThreadLink.h"

#include <memory>
#include <utility>

namespace Zephal::DataModel {

// A read-only cross-thread proxy of a function object (a curve's function, a surface's), kept as
// owned clones. X is the source's read-only interface, whose value type is a constant reference to
// F; Info its description.
//
// The owner thread clones the source's function once per change into the pending slot, replacing an
// unapplied clone, and posts an update only when the slot was empty: at most one update is queued.
// The update moves the pending clone into the shown slot on the users' thread and notifies. See
// CCrossThreadLink for the threads and the deadlock rule. The source, its thread and both invokers
// must outlive the proxy.
template <class X, class Info, class F>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<X>
{
protected:
    using Copy = TCaptureObjectCopy<const F&>;
    using Owned = std::unique_ptr<F>;

public:
    // The users' thread; connects to the source on the owner thread (one clone) and waits for it.
    TConstObjectMTProxy(X& source, System::IThreadInvoker* users, System::IThreadInvoker* owner)
        : m_Source(source), m_Link(source, source, users, owner, *this, m_ValueListener)
    {
        auto readSource = TCallCommand([this] { m_Shown = CloneSource(); });
        m_Link.Connect(readSource);
    }
    TConstObjectMTProxy(const TConstObjectMTProxy&) = delete;
    TConstObjectMTProxy& operator=(const TConstObjectMTProxy&) = delete;
    // The users' thread; disconnects on the owner thread and waits; a queued update then does nothing.
    ~TConstObjectMTProxy() override { m_Link.Disconnect(); }

    // The users' thread; the shown clone, valid until the next applied update or write.
    const F& Get() const override { return *m_Shown; }
    // The users' thread; the source's own description, read directly.
    const Info& GetInfo() override { return m_Source.GetInfo(); }
    const Info& GetInfo() const override { return static_cast<const X&>(m_Source).GetInfo(); }

    // The users' thread; the proxy's own events.
    Core::IEventProvider& GetValueChangedEvent() override { return m_Link.GetValueChangedEvent(); }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Link.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Link.GetEndCaptureEvent(); }
    // The users' thread; atomic read.
    bool IsCaptured() const override { return m_Link.IsCaptured(); }

    // Shows the pending clone, when there is one, and notifies.
    // The users' thread; takes the pending slot's lock briefly; frees the previous clone.
    void UpdateValue() override
    {
        Owned pending;
        {
            Core::CAutoLock lock(m_PendingLock);
            pending = std::move(m_Pending);
        }
        if (!pending)
            return;
        m_Shown = std::move(pending);
        m_Link.GetValueChangedEvent().Notify();
    }
    // The users' thread; posted by the owner thread after a capture change.
    void UpdateCaptureState() { m_Link.UpdateCaptureState(); }

protected:
    // The owner thread; clones the source's function (allocates) outside the lock.
    Owned CloneSource() const { return Copy::NeverNull(Owned(static_cast<const X&>(m_Source).Get().Clone())); }

    // Replaces the shown clone by a clone of the value, cloned before the old one goes, so that the
    // value may be the shown clone itself. The old clone is handed back for the caller to free.
    // The users' thread; allocates.
    Owned ShowCloneOf(const F& value) { return std::exchange(m_Shown, Copy::NeverNull(Owned(value.Clone()))); }

    X& m_Source;
    Owned m_Shown;

private:
    // The owner thread.
    void OnSourceValueChanged()
    {
        Owned clone = CloneSource();
        bool hadPending;
        {
            Core::CAutoLock lock(m_PendingLock);
            hadPending = m_Pending != nullptr;
            std::swap(m_Pending, clone);
        }
        if (!hadPending)
            m_Link.PostUpdate();
    }

    mutable System::CCriticalSection m_PendingLock;
    Owned m_Pending;
    Core::TCommand<TConstObjectMTProxy> m_ValueListener{this, &TConstObjectMTProxy::OnSourceValueChanged};

protected:
    CCrossThreadLink m_Link;
};

// The writable cross-thread proxy of a function object. W is the source's writable interface. A
// write shows a clone of the value at once, sends the value to the source and waits; it notifies
// nothing itself: the source's change comes back as an update, which notifies.
template <class W, class X, class Info, class F>
class TObjectMTProxy : public TConstObjectMTProxy<X, Info, F>, public virtual TICaptureObjectProxy<X, W>
{
    using Base = TConstObjectMTProxy<X, Info, F>;

public:
    // The users' thread; connects to the source on the owner thread and waits for it.
    TObjectMTProxy(W& source, System::IThreadInvoker* users, System::IThreadInvoker* owner)
        : Base(source, users, owner), m_WritableSource(source)
    {
    }

    // The users' thread; allocates the shown clone, sends to the owner thread and waits. The value
    // may be the proxy's own shown function: the old clone is freed only after the source took it.
    void Set(const F& value) override
    {
        const typename Base::Owned previous = this->ShowCloneOf(value);
        auto write = TCallCommand([this, &value] { m_WritableSource.Set(value); });
        this->m_Link.SendToOwner(write);
    }
    // The users' thread; shows the gesture, sends it to the source and waits.
    void BeginCapture() override { this->m_Link.BeginCapture(m_WritableSource); }
    void EndCapture() override { this->m_Link.EndCapture(m_WritableSource); }

private:
    W& m_WritableSource;
};

extern template class TConstObjectMTProxy<Objects::IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
extern template class TObjectMTProxy<Objects::ICaptureCurve, Objects::IConstCaptureCurve, Objects::IConstCurveInfo,
                                     Math::IFunction>;
extern template class TConstObjectMTProxy<Objects::IConstCaptureSurface, Objects::IConstSurfaceInfo,
                                          Math::IBinaryFunction>;
extern template class TObjectMTProxy<Objects::ICaptureSurface, Objects::IConstCaptureSurface,
                                     Objects::IConstSurfaceInfo, Math::IBinaryFunction>;

namespace Objects {

using CConstCaptureCurveMTProxy = TConstObjectMTProxy<IConstCaptureCurve, IConstCurveInfo, Math::IFunction>;
using CCaptureCurveMTProxy = TObjectMTProxy<ICaptureCurve, IConstCaptureCurve, IConstCurveInfo, Math::IFunction>;
using CConstCaptureSurfaceMTProxy = TConstObjectMTProxy<IConstCaptureSurface, IConstSurfaceInfo, Math::IBinaryFunction>;
using CCaptureSurfaceMTProxy =
    TObjectMTProxy<ICaptureSurface, IConstCaptureSurface, IConstSurfaceInfo, Math::IBinaryFunction>;

}  // namespace Objects

}  // namespace Zephal::DataModel
