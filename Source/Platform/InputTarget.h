#pragma once

#include "Platform/EventInterfaces.h"

namespace Zephal::GUI {

// What receives mouse input. Main thread.
class IMouseTarget
{
public:
    virtual void OnLButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLButtonUp(const IMouseEvent& event) = 0;
    virtual void OnLButtonClick(const IMouseEvent& event) = 0;
    virtual void OnLButtonDblClick(const IMouseEvent& event) = 0;
    virtual void OnRButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRButtonClick(const IMouseEvent& event) = 0;
    virtual void OnRButtonDblClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    // The pointer moves with no button held.
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    // A mouse event, or a plain event carrying only the native one.
    virtual void OnMouseLeave(const IEvent& event) = 0;
    // The pointer moves with a button held.
    virtual void OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    virtual ~IMouseTarget() = default;
};

// What receives keyboard input and focus notices. Main thread.
// A widget that answers the context-menu gesture (a press of the right button) made anywhere in its
// own view or the views inside it, after the widget under the pointer had the press.
class IContextMenuOwner
{
public:
    virtual void OnContextMenuGesture() = 0;

protected:
    ~IContextMenuOwner() = default;
};

class IKeyboardTarget
{
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    virtual void OnKeyEvent(const IKeyEvent& event) = 0;
    // Asked before OnKeyDown and OnKeyUp; false leaves the key to the platform.
    virtual bool AcceptsKey(const IKeyEvent& event) = 0;
    virtual void OnSetFocus(const IEvent& event) = 0;
    virtual void OnKillFocus(const IEvent& event) = 0;
    virtual ~IKeyboardTarget() = default;
};

// Passes every mouse operation to an inner target (not owned) when there is one: the base of every
// mouse handler, which overrides only what it handles.
class CMouseTarget : public virtual IMouseTarget
{
public:
    explicit CMouseTarget(IMouseTarget* inner = nullptr) : m_Inner(inner) {}

    void OnLButtonDown(const IMouseEvent& event) override;
    void OnLButtonUp(const IMouseEvent& event) override;
    void OnLButtonClick(const IMouseEvent& event) override;
    void OnLButtonDblClick(const IMouseEvent& event) override;
    void OnRButtonDown(const IMouseEvent& event) override;
    void OnRButtonUp(const IMouseEvent& event) override;
    void OnRButtonClick(const IMouseEvent& event) override;
    void OnRButtonDblClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    IMouseTarget* m_Inner;
};

// Passes every keyboard operation to an inner target (not owned) when there is one; without one,
// keys are refused and the rest does nothing.
class CKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CKeyboardTarget(IKeyboardTarget* inner = nullptr) : m_Inner(inner) {}

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyEvent(const IKeyEvent& event) override;
    bool AcceptsKey(const IKeyEvent& event) override;
    void OnSetFocus(const IEvent& event) override;
    void OnKillFocus(const IEvent& event) override;

private:
    IKeyboardTarget* m_Inner;
};

}  // namespace Zephal::GUI
