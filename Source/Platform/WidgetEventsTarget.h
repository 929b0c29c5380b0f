#pragma once

#include "Platform/EventInterfaces.h"

namespace Zephal::GUI {

// What a native widget tells about itself. Main thread.
class IWidgetBaseEventsTarget
{
public:
    // The view's frame changed size; OnMove follows.
    virtual void OnSize(const ISizeEvent& event) = 0;
    virtual void OnMove(const IPositionEvent& event) = 0;
    virtual void OnEnable(const IEnableEvent& event) = 0;
    // No widget of this system sends it.
    virtual void OnWidgetEvent(const IEvent& event) = 0;
    virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget
{
public:
    // The view was created; false refuses it (it is destroyed again).
    virtual bool OnOpen(const IWindowCreateEvent& event) = 0;
    virtual void OnDestroy(const IEvent& event) = 0;
    virtual void OnMovedToWindow(const IEvent& event) = 0;
    // No widget of this system sends it.
    virtual void OnLastEvent(const IEvent& event) = 0;
};

// Passes every event to an inner target (required, not owned): the base of hosting views, windows
// and dialogs, which override the events they handle and call this base for the default.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget
{
public:
    explicit CWidgetEventsTarget(IWidgetEventsTarget& inner) : m_Inner(inner) {}
    void OnSize(const ISizeEvent& event) override { m_Inner.OnSize(event); }
    void OnMove(const IPositionEvent& event) override { m_Inner.OnMove(event); }
    void OnEnable(const IEnableEvent& event) override { m_Inner.OnEnable(event); }
    void OnWidgetEvent(const IEvent& event) override { m_Inner.OnWidgetEvent(event); }
    bool OnOpen(const IWindowCreateEvent& event) override { return m_Inner.OnOpen(event); }
    void OnDestroy(const IEvent& event) override { m_Inner.OnDestroy(event); }
    void OnMovedToWindow(const IEvent& event) override { m_Inner.OnMovedToWindow(event); }
    void OnLastEvent(const IEvent& event) override { m_Inner.OnLastEvent(event); }

private:
    IWidgetEventsTarget& m_Inner;
};

}  // namespace Zephal::GUI
