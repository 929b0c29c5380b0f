#pragma once

#include "Core/EventProvider.h"

namespace Zephal::Core {

// Something that can be switched on and off, with an event notified after every change.
class IConstEnable
{
public:
    virtual bool IsEnabled() const = 0;
    virtual IEventProvider& GetEnableChangedEventProvider() = 0;
    virtual ~IConstEnable() = default;

    // The name the widgets use; our own code calls GetEnableChangedEventProvider.
    [[deprecated("use GetEnableChangedEventProvider")]] IEventProvider& GetEnabledChangedEvent()
    {
        return GetEnableChangedEventProvider();
    }
};

class IEnable : public virtual IConstEnable
{
public:
    // Changes the state and notifies the enable-changed provider only when the state changes.
    virtual void SetEnabled(bool on) = 0;
};

// The plain enabled state: a flag and its changed event.
class CEnable : public virtual IEnable
{
public:
    explicit CEnable(bool enabled = true) : m_Enabled(enabled) {}
    ~CEnable() override = default;

    bool IsEnabled() const override { return m_Enabled; }
    IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChanged; }
    void SetEnabled(bool on) override
    {
        if (on == m_Enabled)
            return;
        m_Enabled = on;
        m_EnabledChanged.Notify();
    }

private:
    bool m_Enabled;
    CEventProvider m_EnabledChanged;
};

}  // namespace Zephal::Core
