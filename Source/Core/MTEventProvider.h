#pragma once

#include "Core/CriticalSection.h"
#include "Core/EventProvider.h"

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
    void Notify() const override
    {
        Core::CAutoLock guard(m_Lock);
        CEventProvider::Notify();
    }

private:
    mutable CCriticalSection m_Lock;
};

}  // namespace Zephal::System
