#pragma once

#include "Core/EventProvider.h"
#include "Platform/Widget.h"

namespace Zephal::GUI {

// What the widget and window roots share: the enabled and visible flags, the opacity and the event
// providers, with their accessors. Each root decides how changes reach its native object. Main
// thread; no lock.
class CObjectRoot : public virtual IObject, public virtual ISystemObject
{
public:
    CObjectRoot() = default;
    CObjectRoot(const CObjectRoot&) = delete;
    CObjectRoot& operator=(const CObjectRoot&) = delete;

    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChanged; }
    bool IsVisible() const override { return m_Visible; }
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_VisibilityChanged; }
    Core::IEventProvider& GetFocusChangedEvent() override { return m_FocusChanged; }
    float GetOpacity() const override { return m_Opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    Core::TArgEventProvider<const IEvent&>& GetEventProvider() override { return m_NativeEvents; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    Core::IEventProvider& GetNativeDestroyedEvent() override { return m_NativeDestroyed; }
    // Notified when the root starts being destroyed.
    virtual Core::IEventProvider& GetDestroyedEvent() { return m_Destroyed; }

protected:
    Core::CEventProvider m_Destroyed;
    Core::CEventProvider m_NativeDestroyed;
    Core::CEventProvider m_SizeChanged;
    Core::CEventProvider m_FocusChanged;
    Core::TArgEventProvider<const IEvent&> m_NativeEvents;
    Core::CEventProvider m_OpacityChanged;
    Core::CEventProvider m_EnabledChanged;
    Core::CEventProvider m_VisibilityChanged;
    bool m_Enabled = true;
    bool m_Visible = true;
    float m_Opacity = 1.0f;
};

}  // namespace Zephal::GUI
