#pragma once

#include "Core/CriticalSection.h"
#include "Core/EventProvider.h"

#include <atomic>

namespace Zephal::System {

// The event provider whose list changes and notifications run under its own recursive lock.
// Listeners run inside the lock on the notifying thread (possibly the audio thread): they must be
// quick and must not wait for another thread that needs the same provider. A listener may connect
// listeners to the same provider from inside a notification, and may destroy the provider (or its
// owner) there: the destructor releases the lock held by the notifications running on its thread,
// which then return without touching the provider.
class CMTEventProvider : public Core::CEventProvider
{
public:
    using Core::CEventProvider::RemoveListener;

    CMTEventProvider() = default;
    CMTEventProvider(const CMTEventProvider&) = delete;
    CMTEventProvider& operator=(const CMTEventProvider&) = delete;
    // Releases the lock once for each notification still running (only the notifying thread can be
    // destroying the provider while it holds the lock), so the mutex is destroyed unlocked.
    ~CMTEventProvider() override;

    // Any thread; takes the provider's lock and allocates a list entry.
    void AddListener(Core::ICommand* listener) override;
    // Any thread; takes the provider's lock and allocates a list entry.
    void AddListenerRef(Core::ICommand& listener) override;
    // Any thread; takes the provider's lock; frees entries (and the listener with deleteIt).
    void RemoveListenerRef(Core::ICommand*& listener, bool deleteIt) override;
    // Any thread; takes the provider's lock; frees entries.
    void RemoveListener(Core::ICommand* listener) override;
    // Any thread, the audio thread included; takes the provider's lock while the listeners run and
    // allocates nothing itself. Inline: the publication of outputs notifies a dozen providers per
    // update on the audio thread.
    // With no listener there is nothing to run and nobody to exclude, so the lock is not taken: a
    // listener being added meanwhile on another thread simply comes after this notification.
    void Notify() const override
    {
        if (!m_HasListeners.load(std::memory_order_acquire))
            return;
        CNotifyHold hold(*this);
        CEventProvider::Notify();
    }

private:
    // The lock held by one running notification. Notifications nest (a listener notifies the same
    // provider again): the holds form a chain, innermost first, kept under the lock. When the
    // provider goes while its listener runs, the destructor marks every hold gone and releases its
    // lock, so the hold ends without reading the freed provider.
    class CNotifyHold
    {
    public:
        explicit CNotifyHold(const CMTEventProvider& provider) : m_Provider(&provider)
        {
            provider.m_Lock.Lock();
            m_Next = provider.m_Holds;
            provider.m_Holds = this;
        }
        CNotifyHold(const CNotifyHold&) = delete;
        CNotifyHold& operator=(const CNotifyHold&) = delete;
        ~CNotifyHold()
        {
            if (m_Provider == nullptr)
                return;
            m_Provider->m_Holds = m_Next;
            m_Provider->PublishHasListeners();
            m_Provider->m_Lock.Unlock();
        }

    private:
        friend class CMTEventProvider;
        const CMTEventProvider* m_Provider;
        CNotifyHold* m_Next = nullptr;
    };

    // Under the lock, after every change of the list (a walk unlinks entries removed meanwhile).
    // Writes only a change, so that notifying does not write the flag's line every time.
    void PublishHasListeners() const
    {
        const bool hasListeners = HasListeners();
        if (m_HasListeners.load(std::memory_order_relaxed) != hasListeners)
            m_HasListeners.store(hasListeners, std::memory_order_release);
    }

    mutable CCriticalSection m_Lock;
    // Mirrors whether the list is empty, for the lock-free test in Notify.
    mutable std::atomic<bool> m_HasListeners{false};
    // The notifications running on the thread that holds the lock, innermost first.
    mutable CNotifyHold* m_Holds = nullptr;
};

}  // namespace Zephal::System
