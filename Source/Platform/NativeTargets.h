/*
 * Declares three event targets for a native widget that handles no input itself: mouse, keyboard
 * and widget-events. Each is built on a reference to an IWindowProc owner. Every handler either
 * forwards its event through a private Pass, which gives the carried native event to the owner's
 * DefaultWindowProc, or does nothing. The targets derive virtually from their interfaces, so a
 * class combining them with other targets of the same interfaces holds one base of each. The owner
 * is held by reference, not copied, and must outlive the target.
 */
#pragma once

#include "Platform/InputTarget.h"
#include "Platform/WidgetEventsTarget.h"

namespace Zephal::GUI {

// The window procedure: the platform's default handling of a native event.
class IWindowProc
{
public:
    // Receives only the native event an IEvent carries; Pass never calls it for an event without
    // one.
    virtual void DefaultWindowProc(INativeEvent& event) = 0;
    virtual ~IWindowProc() = default;
};

// The targets of a native widget that handles no input itself: they hand events back to the
// platform's default handling ("pass") or ignore them.
class CNativeMouseTarget : public virtual IMouseTarget
{
public:
    // Stores a reference only; the owner must stay alive as long as this target.
    explicit CNativeMouseTarget(IWindowProc& owner) : m_Owner(owner) {}
    void OnLButtonDown(const IMouseEvent& event) override { Pass(event); }
    void OnLButtonUp(const IMouseEvent& event) override { Pass(event); }
    void OnLButtonClick(const IMouseEvent& event) override { Pass(event); }
    void OnLButtonDblClick(const IMouseEvent& event) override { Pass(event); }
    void OnRButtonDown(const IMouseEvent& event) override { Pass(event); }
    void OnRButtonUp(const IMouseEvent& event) override { Pass(event); }
    // Right click is dropped, while right button down, up and double click still reach the window
    // procedure.
    void OnRButtonClick(const IMouseEvent&) override {}
    void OnRButtonDblClick(const IMouseEvent& event) override { Pass(event); }
    // Enter, move and leave stop here; hover, drag and wheel are passed on.
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseMove(const IMouseEvent&) override {}
    void OnMouseHover(const IMouseEvent& event) override { Pass(event); }
    void OnMouseLeave(const IEvent&) override {}
    void OnMouseDrag(const IMouseEvent& event) override { Pass(event); }
    void OnMouseWheel(const IMouseWheelEvent& event) override { Pass(event); }

private:
    void Pass(const IEvent& event);
    IWindowProc& m_Owner;
};

class CNativeKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CNativeKeyboardTarget(IWindowProc& owner) : m_Owner(owner) {}
    void OnKeyDown(const IKeyEvent& event) override { Pass(event); }
    void OnKeyUp(const IKeyEvent& event) override { Pass(event); }
    void OnKeyEvent(const IKeyEvent& event) override { Pass(event); }
    // Refuses every key, while key down, up and key events still reach the window procedure
    // through Pass.
    bool AcceptsKey(const IKeyEvent&) override { return false; }
    void OnSetFocus(const IEvent& event) override { Pass(event); }
    void OnKillFocus(const IEvent& event) override { Pass(event); }

private:
    void Pass(const IEvent& event);
    IWindowProc& m_Owner;
};

class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget
{
public:
    explicit CNativeWidgetEventsHandler(IWindowProc& owner) : m_Owner(owner) {}
    void OnSize(const ISizeEvent&) override {}
    void OnMove(const IPositionEvent&) override {}
    void OnEnable(const IEnableEvent&) override {}
    void OnWidgetEvent(const IEvent&) override {}
    // Lets the open go ahead without looking at the event.
    bool OnOpen(const IWindowCreateEvent&) override { return true; }
    void OnDestroy(const IEvent&) override {}
    // Only moving to a window and the last event reach the window procedure; size, move, enable,
    // widget events, open and destroy stop here.
    void OnMovedToWindow(const IEvent& event) override { Pass(event); }
    void OnLastEvent(const IEvent& event) override { Pass(event); }

private:
    void Pass(const IEvent& event);
    IWindowProc& m_Owner;
};

}  // namespace Zephal::GUI
