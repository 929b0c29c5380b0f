#pragma once

#include "Core/CriticalSection.h"
#include "Core/EventProvider.h"

#include <atomic>

namespace Zephal::System {

// The event provider whose list changes and notifications run under its own recursive lock.
// Listeners run inside the lock on the notifying thread (possibly the audio thread): they must be
// quick and must not wait for another thread that needs the same provider. A listener may connect
// listeners to the same provider from inside a notification.
class CMTEventProvider : public Core::CEventProvider
{
public:
    using Core::CEventProvider::RemoveListener;

    CMTEventProvider() = default;
    ~CMTEventProvider() override = default;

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
        Core::CAutoLock guard(m_Lock);
        CEventProvider::Notify();
        PublishHasListeners();
    }

private:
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
};

}  // namespace Zephal::System
