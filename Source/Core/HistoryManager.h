#pragma once

#include "Core/EventProvider.h"

#include <list>
#include <memory>

namespace Zephal::Serialization {

class ISerializable;
class CIncrementalMemDataObject;

// Undo and redo of one object's whole state, with an event for each availability.
class IHistoryManager
{
public:
    // Main thread (the window's undo and redo); no lock, no allocation.
    virtual bool CanRedo() const = 0;
    // Main thread; no lock, no allocation.
    virtual bool CanUndo() const = 0;
    // Main thread; rewrites the object from a snapshot (allocates); no lock of its own.
    virtual void Redo() = 0;
    // Main thread; rewrites the object from a snapshot (allocates); no lock of its own.
    virtual void Undo() = 0;
    // Records the object's state as a new step, unless it equals the current one.
    // Main thread; serialises the object into a new snapshot (allocates); no lock of its own.
    virtual void StoreState() = 0;
    // Rewrites the current step in place (stores the first one when there is none); no event.
    // Main thread; serialises the object (allocates); no lock of its own.
    virtual void UpdateCurrentState() = 0;
    // Main thread; frees the snapshots; no lock.
    virtual void Clear() = 0;
    // Notified when CanRedo or CanUndo may have changed.
    // Main thread; no lock, no allocation.
    virtual Core::IEventProvider& GetCanRedoChangedEvent() = 0;
    // Main thread; no lock, no allocation.
    virtual Core::IEventProvider& GetCanUndoChangedEvent() = 0;
    virtual ~IHistoryManager() = default;

    // The names the plug-in window uses; our own code calls the two above.
    // Main thread; no lock, no allocation.
    [[deprecated("use GetCanRedoChangedEvent")]] Core::IEventProvider& GetRedoStateEvent()
    {
        return GetCanRedoChangedEvent();
    }
    // Main thread; no lock, no allocation.
    [[deprecated("use GetCanUndoChangedEvent")]] Core::IEventProvider& GetUndoStateEvent()
    {
        return GetCanUndoChangedEvent();
    }
};

// A bounded list of snapshots of one serializable object; each snapshot shares the values that
// did not change with the one before it, and a state equal to the current one is not stored.
class CIncrementalHistoryManager : public virtual IHistoryManager
{
public:
    // object is not owned and may be null (then nothing is recorded).
    explicit CIncrementalHistoryManager(ISerializable* object);
    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;
    ~CIncrementalHistoryManager() override;

    bool CanRedo() const override;
    bool CanUndo() const override;
    void Redo() override;
    void Undo() override;
    void StoreState() override;
    void UpdateCurrentState() override;
    void Clear() override;
    Core::IEventProvider& GetCanRedoChangedEvent() override { return m_CanRedoChanged; }
    Core::IEventProvider& GetCanUndoChangedEvent() override { return m_CanUndoChanged; }

    // The largest number of snapshots kept (any negative value: no limit); applied at the next
    // StoreState.
    // Main thread; no lock, no allocation.
    void SetMaxStates(int maximum) { m_Maximum = maximum; }
    // Main thread; no lock, no allocation.
    int GetCount() const { return m_Count; }

private:
    using CSnapshots = std::list<std::unique_ptr<CIncrementalMemDataObject>>;

    void DropOldest();
    void DropAfterCurrent();

    CSnapshots m_Snapshots;
    CSnapshots::iterator m_Current;
    ISerializable* m_Object;
    Core::CEventProvider m_CanUndoChanged;
    Core::CEventProvider m_CanRedoChanged;
    int m_Count = 0;
    int m_Maximum = -1;
};

}  // namespace Zephal::Serialization
