#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicCollection.h"
#include "Core/Lock.h"
#include "Core/MTEventProvider.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "Plugin/ValueFactory.h"

#include <atomic>

namespace Zephal::Audio::Plugin {

// One published output (a curve, a surface or a text) shared between the audio thread, which
// replaces it, and the readers (the window, the plug-in model), which only ever get new copies.
//
// Threads: CreateValue and SetValue take the shared lock (the internals' recursive lock) while they
// copy, on any thread; the three events are thread-safe providers; capture changes lock nothing but
// their provider. Readers must never take the shared lock while holding one of the providers'.
template <class T, class Info>
class TMTCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, Info>, public virtual Core::ILock
{
public:
    using Copy = typename DataModel::TICaptureObjectFactory<T, Info>::Copy;
    using StoredValue = Core::TValueFactory<T, Core::CEventProvider>;

    // No description, no lock, the stored value's initial copy; the collection completes it.
    // Construction, assignment and destruction: main thread, while no reader runs; allocate.
    TMTCaptureObjectFactory() = default;
    TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;
    // Takes the description, a new copy of the value and the lock; keeps its own listeners and
    // captured flag.
    TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory& other)
    {
        if (this == &other)
            return *this;
        m_Info = other.m_Info;
        m_Stored.SetValue(other.m_Stored.Peek());
        m_Lock = other.m_Lock;
        return *this;
    }
    ~TMTCaptureObjectFactory() override = default;

    // Readers' threads (main, model worker); no allocation; adding a listener locks the provider.
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChanged; }
    // Readers' threads; takes the shared lock and allocates the copy the caller owns.
    Copy CreateValue() const override
    {
        Core::CAutoLock guard(const_cast<TMTCaptureObjectFactory&>(*this));
        return m_Stored.CreateValue();
    }
    // Any thread; no allocation, no lock.
    const Info& GetInfo() override { return *m_Info; }
    // Any thread; no allocation, no lock.
    const Info& GetInfo() const override { return *m_Info; }
    // Any thread, the audio thread's publication included; the shared (recursive) lock; no allocation.
    void Lock() override
    {
        if (m_Lock != nullptr)
            m_Lock->Lock();
    }
    // The thread that locked; no allocation.
    void Unlock() override
    {
        if (m_Lock != nullptr)
            m_Lock->Unlock();
    }
    // Replaces the stored copy under the lock, then announces it (every call, even for an equal text).
    // Owner's thread, not the audio thread (the publication stores through GetStoredValue); allocates.
    void SetValue(T value) override
    {
        {
            Core::CAutoLock guard(*this);
            m_Stored.SetValue(value);
        }
        m_ValueChanged.Notify();
    }
    // Owner's thread; no allocation; notifying locks the provider.
    void BeginCapture() override
    {
        if (!m_Captured.exchange(true))
            m_BeginCapture.Notify();
    }
    // Owner's thread; no allocation; notifying locks the provider.
    void EndCapture() override
    {
        if (m_Captured.exchange(false))
            m_EndCapture.Notify();
    }
    // Any thread; no allocation, no lock.
    bool IsCaptured() const override { return m_Captured.load(); }
    // Readers' threads; no allocation; adding a listener locks the provider.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCapture; }
    // Readers' threads; no allocation; adding a listener locks the provider.
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCapture; }

    // The owner's side, for a publication that holds the shared lock itself, stores a batch of
    // values and announces them afterwards. Not for readers.
    // Main thread, at construction; no allocation.
    void SetInfo(const Info* info) { m_Info = info; }
    // Main thread, at construction; no allocation.
    void SetLock(Core::ILock* lock) { m_Lock = lock; }
    // Audio thread, with the shared lock held: the publication stores through it (a function of
    // the held one's shape is copied in place; a changed text is a new array).
    StoredValue& GetStoredValue() { return m_Stored; }
    // Audio thread, with the shared lock held; no allocation; locks the provider.
    void NotifyValueChanged() { m_ValueChanged.Notify(); }

private:
    StoredValue m_Stored;
    Core::ILock* m_Lock = nullptr;
    const Info* m_Info = nullptr;
    System::CMTEventProvider m_ValueChanged;
    System::CMTEventProvider m_BeginCapture;
    System::CMTEventProvider m_EndCapture;
    std::atomic<bool> m_Captured{false};
};

// The published outputs of one kind: one holder per description, in order, fixed for the life of
// the collection. Readers see the holders as read-only factories.
template <class T, class Info>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<TMTCaptureObjectFactory<T, Info>,
                                               DataModel::TIConstCaptureObjectFactory<T, Info>>
{
public:
    using Holder = TMTCaptureObjectFactory<T, Info>;

    // One holder per description, each with a copy of the matching value (values holds at least as
    // many entries) and the shared lock, which is not owned. No listener exists yet, so nothing is
    // locked or announced.
    TConstMTCaptureObjectFactories(const Containers::IConstVector<Info>& infos,
                                   const Containers::IConstValueVector<T>& values, Core::ILock* lock)
    {
        const int count = infos.GetCount();
        this->GetVector().Resize(count, true);
        for (int i = 0; i < count; ++i) {
            Holder& holder = this->GetVector()[i];
            holder.SetInfo(&infos.GetAt(i));
            holder.GetStoredValue().SetValue(values.GetAt(i));
            holder.SetLock(lock);
        }
    }

    Holder& GetHolder(int index) { return this->GetVector()[index]; }
};

using CCurveHolders = TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CStringHolders = TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>;
using CSurfaceHolders =
    TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

// What readers see of each kind.
using IConstCurveHolders = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>;
using IConstStringHolders =
    Containers::IVector<DataModel::TIConstCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>>;
using IConstSurfaceHolders = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>>;

extern template class TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
extern template class TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>;
extern template class TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

}  // namespace Zephal::Audio::Plugin
