/*
 * Keeps snapshots of one object in a list, with m_Current marking the step the object now shows,
 * or end() when there is none. StoreState writes each new snapshot against the current one as its
 * base, so equal values are shared. A new snapshot is kept only if something differs: then the
 * redo tail is cut off, the snapshot is appended and the oldest ones are trimmed. Undo and Redo
 * move m_Current and rebuild the object from that snapshot. Every change compares CanUndo and
 * CanRedo before and after, and notifies only on a change; m_Count always equals the list's size.
 */
#include "Core/HistoryManager.h"

#include "Core/IncrementalMemDataObject.h"
#include "Core/Serializable.h"

#include <iterator>

namespace Zephal::Serialization {

// m_Current can take m_Snapshots.end() here only because m_Snapshots is declared before it and so
// is built first.
CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* object)
    : m_Current(m_Snapshots.end()), m_Object(object)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
    Clear();
}

bool CIncrementalHistoryManager::CanRedo() const
{
    return m_Current != m_Snapshots.end() && std::next(m_Current) != m_Snapshots.end();
}

bool CIncrementalHistoryManager::CanUndo() const
{
    return m_Current != m_Snapshots.end() && m_Current != m_Snapshots.begin();
}

void CIncrementalHistoryManager::StoreState()
{
    const bool hadRedo = CanRedo();
    const bool hadUndo = CanUndo();
    if (!m_Object)
        return;
    // The first snapshot has no base, so it never reports unchanged and is always stored; after an
    // Undo the base is the older step now shown.
    const CIncrementalMemDataObject* base = m_Current == m_Snapshots.end() ? nullptr : m_Current->get();
    auto snapshot = std::make_unique<CIncrementalMemDataObject>(base);
    m_Object->Serialize(*snapshot);
    if (snapshot->IsUnchanged())
        return;

    // Dropping waits until the snapshot has proved different, so storing an unchanged state keeps
    // the redo steps.
    DropAfterCurrent();
    m_Current = m_Snapshots.insert(m_Snapshots.end(), std::move(snapshot));
    // With a maximum of 0 the loop also drops the snapshot just stored, which leaves m_Current at
    // end() and the count at 0.
    ++m_Count;
    // A lowered limit trims every snapshot beyond it, not just one.
    while (m_Maximum >= 0 && m_Count > m_Maximum)
        DropOldest();

    if (CanUndo() != hadUndo)
        m_CanUndoChanged.Notify();
    if (CanRedo() != hadRedo)
        m_CanRedoChanged.Notify();
}

void CIncrementalHistoryManager::Undo()
{
    if (!CanUndo() || !m_Object)
        return;
    const bool hadRedo = CanRedo();
    --m_Current;
    m_Object->DeSerialize(**m_Current);
    // CanUndo was true on entry, so it changed exactly when it is now false; Redo uses the same
    // reasoning for CanRedo.
    if (!CanUndo())
        m_CanUndoChanged.Notify();
    if (CanRedo() != hadRedo)
        m_CanRedoChanged.Notify();
}

void CIncrementalHistoryManager::Redo()
{
    if (!CanRedo() || !m_Object)
        return;
    const bool hadUndo = CanUndo();
    ++m_Current;
    m_Object->DeSerialize(**m_Current);
    if (!CanRedo())
        m_CanRedoChanged.Notify();
    if (CanUndo() != hadUndo)
        m_CanUndoChanged.Notify();
}

void CIncrementalHistoryManager::UpdateCurrentState()
{
    if (!m_Object)
        return;
    if (m_Current == m_Snapshots.end()) {
        StoreState();
        return;
    }
    CIncrementalMemDataObject& current = **m_Current;
    // Emptying first means names the object no longer writes do not survive. The snapshot keeps
    // its base, so values equal to the previous step are shared again.
    current.Clear();
    current.ResetUnchanged();
    m_Object->Serialize(current);
}

void CIncrementalHistoryManager::Clear()
{
    const bool hadRedo = CanRedo();
    const bool hadUndo = CanUndo();
    // Newest first, so that no snapshot outlives the one it was compared with.
    while (!m_Snapshots.empty())
        m_Snapshots.pop_back();
    m_Current = m_Snapshots.end();
    m_Count = 0;
    // After clearing, both flags are false, so exactly the flags that were true have changed.
    if (hadRedo)
        m_CanRedoChanged.Notify();
    if (hadUndo)
        m_CanUndoChanged.Notify();
}

void CIncrementalHistoryManager::DropAfterCurrent()
{
    if (m_Current == m_Snapshots.end())
        return;
    while (std::next(m_Current) != m_Snapshots.end()) {
        m_Snapshots.pop_back();
        --m_Count;
    }
}

void CIncrementalHistoryManager::DropOldest()
{
    if (m_Snapshots.empty())
        return;
    // If the oldest snapshot is the current one, the iterator would dangle after pop_front; it
    // moves to the new first entry, or to end() when the list empties.
    const bool droppedCurrent = m_Current == m_Snapshots.begin();
    m_Snapshots.pop_front();
    --m_Count;
    // The new first snapshot was compared with the one just dropped.
    if (!m_Snapshots.empty())
        m_Snapshots.front()->SetBase(nullptr);
    if (droppedCurrent)
        m_Current = m_Snapshots.begin();
}

}  // namespace Zephal::Serialization
