#pragma once

#include "Core/Command.h"

#include <cstddef>
#include <iterator>
#include <list>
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
// a walk are reached by it. Removing the entry of a running listener is safe: the entry is only
// marked and the walk that runs it unlinks it once the listener has returned. A listener may even
// destroy the list's owner: every walk still running learns it and stops without touching the list.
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
        m_Items.push_back(CItem{listener, false, false});
        if (m_Index != nullptr)
            m_Index->emplace(listener, std::prev(m_Items.end()));
        else if (m_Items.size() > kIndexedFrom)
            BuildIndex();
    }

    // A long list finds the listener's entries through its index: removing one of thousands of
    // listeners (a shared placeholder that thousands of viewers leave) does not walk the others.
    void Remove(const L* listener)
    {
        if (m_Index == nullptr) {
            for (auto it = m_Items.begin(); it != m_Items.end();)
                it = it->listener == listener && !it->removed ? Unlink(it) : std::next(it);
            return;
        }
        const auto [first, last] = m_Index->equal_range(listener);
        for (auto entry = first; entry != last; ++entry)
            Unlink(entry->second);
        m_Index->erase(first, last);
    }

    bool IsEmpty() const { return m_Items.empty(); }

    template <class Call>
    void Walk(const Call& call)
    {
        // Walks nest (a listener notifies the same provider again): each one is on the chain until
        // it ends, innermost first.
        CWalkGuard guard{true, m_Walks};
        m_Walks = &guard;
        for (auto it = m_Items.begin(); it != m_Items.end();) {
            if (it->busy || it->removed) {
                ++it;
                continue;
            }
            it->busy = true;
            call(it->listener);
            if (!guard.alive)
                return;
            it->busy = false;
            it = it->removed ? m_Items.erase(it) : std::next(it);
        }
        m_Walks = guard.next;
    }

    int Count(const L* listener) const
    {
        if (m_Index != nullptr)
            return static_cast<int>(m_Index->count(listener));
        int count = 0;
        for (const CItem& item : m_Items)
            count += item.listener == listener && !item.removed ? 1 : 0;
        return count;
    }

private:
    struct CItem
    {
        L* listener;
        bool busy;
        bool removed;
    };
    // One running walk: cleared when the list goes while the walk's listener runs.
    struct CWalkGuard
    {
        bool alive;
        CWalkGuard* next;
    };
    using CItemIterator = typename std::list<CItem>::iterator;
    using CIndex = std::unordered_multimap<const L*, CItemIterator>;
    // Lists of a few listeners (most widgets' events) are walked; longer ones get an index. The
    // index's table costs more than a short walk, and a window holds thousands of such lists.
    static constexpr std::size_t kIndexedFrom = 8;

    void BuildIndex()
    {
        m_Index = std::make_unique<CIndex>();
        for (auto it = m_Items.begin(); it != m_Items.end(); ++it) {
            if (!it->removed)
                m_Index->emplace(it->listener, it);
        }
    }
    // An entry whose listener runs is only marked (its walk unlinks it); the next entry.
    CItemIterator Unlink(CItemIterator it)
    {
        if (!it->busy)
            return m_Items.erase(it);
        it->removed = true;
        return std::next(it);
    }

    std::list<CItem> m_Items;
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
