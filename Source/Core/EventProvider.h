#pragma once

#include "Core/Command.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Zephal::Core {

class INotify
{
public:
    virtual void Notify() const = 0;
    virtual ~INotify() = default;
};

template <class A>
class TIArgNotify
{
public:
    virtual void Notify(A argument) const = 0;
    virtual ~TIArgNotify() = default;
};

// A list of listener commands. Listeners are never owned by the provider.
class IEventProvider
{
public:
    // The provider's thread, or any thread for a locking provider; allocates a list entry.
    virtual void AddListener(ICommand* listener) = 0;
    // The same listener given by reference; goes through AddListener, so an override of
    // AddListener governs both.
    // As AddListener.
    virtual void AddListenerRef(ICommand& listener) = 0;
    // Nothing for a null pointer; otherwise removes every entry of the listener and, with deleteIt,
    // deletes it and sets the caller's pointer to null.
    // As AddListener; frees entries (and the listener with deleteIt).
    virtual void RemoveListenerRef(ICommand*& listener, bool deleteIt) = 0;
    // Removes every entry holding the listener (all duplicates); the listener itself is untouched.
    // As AddListener; frees entries.
    virtual void RemoveListener(ICommand* listener) = 0;
    virtual ~IEventProvider() = default;

    // The name the plug-in window uses; our own code calls RemoveListenerRef.
    // As RemoveListenerRef.
    [[deprecated("use RemoveListenerRef")]] void RemoveListener(ICommand*& listener, bool deleteIt)
    {
        RemoveListenerRef(listener, deleteIt);
    }
};

template <class A>
class TIArgEventProvider
{
public:
    using Listener = TIArgCommand<A>;

    virtual void AddListener(Listener* listener) = 0;
    virtual void AddListenerRef(Listener& listener) = 0;
    virtual void RemoveListenerRef(Listener*& listener, bool deleteIt) = 0;
    virtual void RemoveListener(Listener* listener) = 0;
    virtual ~TIArgEventProvider() = default;
};

namespace Detail {

// The listener list shared by both providers. Entries are notified in insertion order; an entry
// whose listener is running further up the stack is skipped (no re-entry); entries appended during
// a walk are reached by it. Removing an entry during a walk only marks it (the walk that runs it,
// or any other, skips it) and the outermost walk closes the gaps once it ends, so that walks go by
// position and never free memory. A listener may even destroy the list's owner: every walk still
// running learns it and stops without touching the list. The first entries live inside the list:
// most providers have a listener or two, and a window makes thousands of them.
template <class L>
class TListenerList
{
public:
    TListenerList() = default;
    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;
    ~TListenerList()
    {
        for (CWalkGuard* guard = m_Walks; guard != nullptr; guard = guard->next)
            guard->alive = false;
    }

    void Add(L* listener)
    {
        if (m_Size == m_Capacity)
            Grow();
        Items()[m_Size] = CItem{listener, false, false, 0};
        ++m_Size;
        if (m_Index != nullptr)
            m_Index->emplace(listener, m_Size - 1);
        else if (m_Size > kIndexedFrom)
            BuildIndex();
    }

    // A long list finds the listener's entries through its index: removing one of thousands of
    // listeners (a shared placeholder that thousands of viewers leave) does not walk the others.
    void Remove(const L* listener)
    {
        if (m_Index == nullptr) {
            for (std::size_t i = 0; i < m_Size; ++i)
                if (Items()[i].listener == listener && !Items()[i].removed)
                    Mark(Items()[i]);
        } else {
            const auto [first, last] = m_Index->equal_range(listener);
            for (auto entry = first; entry != last; ++entry)
                Mark(Items()[entry->second]);
            m_Index->erase(first, last);
        }
        // A short list closes its gaps at once; a long one when they make half of it, so that
        // leaving it one by one costs no more than walking it once.
        if (m_Walks == nullptr && (m_Index == nullptr || m_Marked * 2 > m_Size))
            CloseGaps();
    }

    bool IsEmpty() const
    {
        if (m_Marked == 0)
            return m_Size == 0;
        // Marked entries count only while their listener runs.
        for (std::size_t i = 0; i < m_Size; ++i)
            if (!Items()[i].removed || Items()[i].busy)
                return false;
        return true;
    }

    template <class Call>
    void Walk(const Call& call)
    {
        // Walks nest (a listener notifies the same provider again): each one is on the chain until
        // it ends, innermost first.
        CWalkGuard guard{true, m_Walks};
        m_Walks = &guard;
        // The entries may move while a listener runs (one added may grow the storage): each is
        // found again by its position, which holds until the gaps are closed.
        for (std::size_t i = 0; i < m_Size; ++i) {
            if (Items()[i].busy || Items()[i].removed)
                continue;
            Items()[i].busy = true;
            call(Items()[i].listener);
            if (!guard.alive)
                return;
            Items()[i].busy = false;
        }
        m_Walks = guard.next;
        if (m_Walks == nullptr && m_Marked != 0 && (m_Index == nullptr || m_Marked * 2 > m_Size))
            CloseGaps();
    }

    int Count(const L* listener) const
    {
        if (m_Index != nullptr)
            return static_cast<int>(m_Index->count(listener));
        int count = 0;
        for (std::size_t i = 0; i < m_Size; ++i)
            count += Items()[i].listener == listener && !Items()[i].removed ? 1 : 0;
        return count;
    }

private:
    struct CItem
    {
        L* listener;
        bool busy;
        bool removed;
        // Where the entry goes when the gaps are closed (set then).
        std::uint32_t kept;
    };
    // One running walk: cleared when the list goes while the walk's listener runs.
    struct CWalkGuard
    {
        bool alive;
        CWalkGuard* next;
    };
    using CIndex = std::unordered_multimap<const L*, std::size_t>;
    // Lists of a few listeners (most widgets' events) are walked; longer ones get an index. The
    // index's table costs more than a short walk, and a window holds thousands of such lists.
    static constexpr std::size_t kIndexedFrom = 8;
    static constexpr std::size_t kInline = 2;

    CItem* Items() { return m_Heap != nullptr ? m_Heap.get() : m_Inline; }
    const CItem* Items() const { return m_Heap != nullptr ? m_Heap.get() : m_Inline; }

    void Grow()
    {
        const std::size_t capacity = m_Capacity * 2;
        std::unique_ptr<CItem[]> grown(new CItem[capacity]);
        std::copy(Items(), Items() + m_Size, grown.get());
        m_Heap = std::move(grown);
        m_Capacity = capacity;
    }
    void Mark(CItem& item)
    {
        item.removed = true;
        ++m_Marked;
    }
    // Drops the marked entries, keeping the others' order, and moves the index's positions with
    // them; no walk is running. Allocates nothing (it may run at the end of a notification).
    void CloseGaps()
    {
        CItem* items = Items();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_Size; ++i)
            if (!items[i].removed)
                items[i].kept = static_cast<std::uint32_t>(kept++);
        if (m_Index != nullptr)
            for (auto& entry : *m_Index)
                entry.second = items[entry.second].kept;
        for (std::size_t i = 0; i < m_Size; ++i)
            if (!items[i].removed)
                items[items[i].kept] = items[i];
        m_Size = kept;
        m_Marked = 0;
    }
    void BuildIndex()
    {
        m_Index = std::make_unique<CIndex>();
        for (std::size_t i = 0; i < m_Size; ++i) {
            if (!Items()[i].removed)
                m_Index->emplace(Items()[i].listener, i);
        }
    }

    CItem m_Inline[kInline] = {};
    // The entries once they outgrow m_Inline (null before).
    std::unique_ptr<CItem[]> m_Heap;
    std::size_t m_Size = 0;
    std::size_t m_Capacity = kInline;
    // Entries marked removed and not yet dropped.
    std::size_t m_Marked = 0;
    // The entries not removed, by listener, once the list is long (null before).
    std::unique_ptr<CIndex> m_Index;
    CWalkGuard* m_Walks = nullptr;
};

}  // namespace Detail

// Notifies its listeners in insertion order, each guarded against re-entry, without a lock: used
// by one thread at a time.
class CEventProvider : public IEventProvider, public virtual INotify
{
public:
    using IEventProvider::RemoveListener;

    CEventProvider() = default;
    CEventProvider(const CEventProvider&) = delete;
    CEventProvider& operator=(const CEventProvider&) = delete;

    void AddListener(ICommand* listener) override;
    void AddListenerRef(ICommand& listener) override;
    void RemoveListenerRef(ICommand*& listener, bool deleteIt) override;
    void RemoveListener(ICommand* listener) override;
    ~CEventProvider() override = default;
    // Inline: values and the publication of outputs notify providers that mostly have no
    // listeners, often on the audio thread.
    void Notify() const override
    {
        if (!m_Listeners.IsEmpty())
            m_Listeners.Walk([](ICommand* listener) { listener->Execute(); });
    }

    // How many entries hold the listener.
    int GetListenerCount(const ICommand* listener) const { return m_Listeners.Count(listener); }
    // Whether the list holds any entry, a removed one still being walked included.
    bool HasListeners() const { return !m_Listeners.IsEmpty(); }

private:
    mutable Detail::TListenerList<ICommand> m_Listeners;
};

// The provider whose listeners receive one argument.
template <class A>
class TArgEventProvider : public TIArgEventProvider<A>, public virtual TIArgNotify<A>
{
public:
    using Listener = TIArgCommand<A>;
    using TIArgEventProvider<A>::RemoveListener;

    TArgEventProvider() = default;
    TArgEventProvider(const TArgEventProvider&) = delete;
    TArgEventProvider& operator=(const TArgEventProvider&) = delete;

    void AddListener(Listener* listener) override { m_Listeners.Add(listener); }
    void AddListenerRef(Listener& listener) override { AddListener(&listener); }
    void RemoveListenerRef(Listener*& listener, bool deleteIt) override
    {
        if (listener == nullptr)
            return;
        m_Listeners.Remove(listener);
        if (deleteIt) {
            delete listener;
            listener = nullptr;
        }
    }
    void RemoveListener(Listener* listener) override { m_Listeners.Remove(listener); }
    ~TArgEventProvider() override = default;

    void Notify(A argument) const override
    {
        m_Listeners.Walk([&argument](Listener* listener) { listener->Execute(static_cast<A>(argument)); });
    }

    int GetListenerCount(const Listener* listener) const { return m_Listeners.Count(listener); }

private:
    mutable Detail::TListenerList<Listener> m_Listeners;
};

}  // namespace Zephal::Core
