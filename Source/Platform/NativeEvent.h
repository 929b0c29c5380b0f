#pragma once

#include "Core/2DRectangle.h"
#include "Desktop/Views/ViewEvent.h"
#include "Platform/EventInterfaces.h"
#include "Platform/PlatformUtilities.h"

namespace Zephal::GUI {
class CWidgetBase;
}

namespace Zephal::GUI::Private {

// One desktop event (or none) as the framework's native event: default handling goes to the
// receiving widget's DefaultWindowProc. Lives on the stack for one call.
class COSXNativeEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    COSXNativeEvent(CWidgetBase* receiver, const Desktop::CViewEvent* event) : m_Receiver(receiver), m_Event(event) {}
    INativeEvent* GetNativeEvent() const override { return const_cast<COSXNativeEvent*>(this); }
    void CallDefault() override;
    CWidgetBase* GetReceiver() const { return m_Receiver; }
    // Null when the call carried no desktop event.
    const Desktop::CViewEvent* GetViewEvent() const { return m_Event; }

private:
    CWidgetBase* m_Receiver;
    const Desktop::CViewEvent* m_Event;
};

// A plain event carrying another event's native event.
class CEvent : public virtual IEvent
{
public:
    explicit CEvent(INativeEvent* native) : m_Native(native) {}
    INativeEvent* GetNativeEvent() const override { return m_Native; }

private:
    INativeEvent* m_Native;
};

// An empty event that is its own native event; its default handling does nothing.
class CDummyEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    INativeEvent* GetNativeEvent() const override { return const_cast<CDummyEvent*>(this); }
    void CallDefault() override {}
};

// A mouse event of a view, with the button states its widget keeps. Position in the widget's
// coordinates, (0, 0) without an event.
class COSXMouseEvent : public virtual IMouseEvent
{
public:
    COSXMouseEvent(COSXNativeEvent& native, bool right, bool left, bool middle)
        : m_Native(native), m_Right(right), m_Left(left), m_Middle(middle)
    {
    }
    INativeEvent* GetNativeEvent() const override { return &m_Native; }
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int key) const override { return IsModifierKeyDown(key, m_Native.GetViewEvent()); }
    bool IsButtonDown(int button) const override;
    bool IsAnyButtonDown() const override { return IsButtonDown(0) || IsButtonDown(1) || IsButtonDown(2); }

private:
    COSXNativeEvent& m_Native;
    bool m_Right, m_Left, m_Middle;
};

// The wheel: the turn truncated toward zero and saturated to int (0 for NaN).
class COSXMouseWheelEvent : public virtual IMouseWheelEvent
{
public:
    explicit COSXMouseWheelEvent(COSXNativeEvent& native) : m_Native(native) {}
    INativeEvent* GetNativeEvent() const override { return &m_Native; }
    int GetDelta() const override;
    bool IsModifierDown(int key) const override { return IsModifierKeyDown(key, m_Native.GetViewEvent()); }

private:
    COSXNativeEvent& m_Native;
};

// A key press or release.
class COSXKeyEvent : public virtual IKeyEvent
{
public:
    explicit COSXKeyEvent(COSXNativeEvent& native) : m_Native(native) {}
    INativeEvent* GetNativeEvent() const override { return &m_Native; }
    int GetKeyCode() const override;
    int GetCharacter() const override;
    bool IsModifierDown(int key) const override { return IsModifierKeyDown(key, m_Native.GetViewEvent()); }
    int GetRepeatCount() const override { return 1; }

private:
    COSXNativeEvent& m_Native;
};

// Alt or Shift going down or up, as key code 6 or 5; its native event is an empty one.
class COSXModifierKeyEvent : public virtual IKeyEvent
{
public:
    COSXModifierKeyEvent(const Desktop::CViewEvent* event, int keyCode) : m_Event(event), m_KeyCode(keyCode) {}
    INativeEvent* GetNativeEvent() const override { return &m_Empty; }
    int GetKeyCode() const override { return m_KeyCode; }
    int GetCharacter() const override { return -1; }
    bool IsModifierDown(int key) const override { return IsModifierKeyDown(key, m_Event); }
    int GetRepeatCount() const override { return 1; }

private:
    const Desktop::CViewEvent* m_Event;
    int m_KeyCode;
    mutable CDummyEvent m_Empty;
};

class COSXEnableEvent : public virtual IEnableEvent
{
public:
    explicit COSXEnableEvent(bool enabled) : m_Enabled(enabled) {}
    INativeEvent* GetNativeEvent() const override { return &m_Empty; }
    bool IsEnabled() const override { return m_Enabled; }

private:
    bool m_Enabled;
    mutable CDummyEvent m_Empty;
};

// A view was just created with this rectangle.
class COSXOpenEvent : public virtual IWindowCreateEvent
{
public:
    explicit COSXOpenEvent(const Core::C2DRectangle& rect) : m_Rect(rect) {}
    INativeEvent* GetNativeEvent() const override { return &m_Empty; }
    const Core::C2DRectangle& GetRectangle() const { return m_Rect; }

private:
    Core::C2DRectangle m_Rect;
    mutable CDummyEvent m_Empty;
};

class COSXSizeEvent : public virtual ISizeEvent
{
public:
    explicit COSXSizeEvent(const Core::C2DSize& size) : m_Size(size) {}
    INativeEvent* GetNativeEvent() const override { return &m_Empty; }
    Core::C2DSize GetSize() const override { return m_Size; }

private:
    Core::C2DSize m_Size;
    mutable CDummyEvent m_Empty;
};

class COSXPositionEvent : public virtual IPositionEvent
{
public:
    explicit COSXPositionEvent(const Core::C2DPoint& position) : m_Position(position) {}
    INativeEvent* GetNativeEvent() const override { return &m_Empty; }
    Core::C2DPoint GetPosition() const override { return m_Position; }

private:
    Core::C2DPoint m_Position;
    mutable CDummyEvent m_Empty;
};

}  // namespace Zephal::GUI::Private
