#pragma once

#include "Core/2DPoint.h"
#include "Core/2DSize.h"

namespace Zephal::GUI {

// The platform's own event behind a framework event; the toolkit only passes it on.
class INativeEvent
{
public:
    // Runs the platform's default handling of the event.
    virtual void CallDefault() = 0;
    virtual ~INativeEvent() = default;
};

// Modifier keys of IsModifierDown.
enum EModifierKey : int
{
    kModifierAlt = 0,
    kModifierShift = 1,
    kModifierControl = 2,
};

// Mouse buttons of IsButtonDown.
enum EMouseButton : int
{
    kButtonLeft = 0,
    kButtonRight = 1,
    kButtonMiddle = 2,
};

// Key codes of IKeyEvent::GetKeyCode; 3 is never produced.
enum EKeyCode : int
{
    kKeyCharacter = 0,  // a key that typed one character
    kKeyReturn = 1,
    kKeySpace = 2,
    kKeyEscape = 4,
    kKeyShift = 5,
    kKeyAlt = 6,
    kKeyUp = 7,
    kKeyDown = 8,
    kKeyLeft = 9,
    kKeyRight = 10,
    kKeyPageUp = 11,
    kKeyPageDown = 12,
    kKeyNone = 15,
};

// An input or widget event; it lives for one call and is never kept.
class IEvent
{
public:
    virtual INativeEvent* GetNativeEvent() const = 0;
    virtual ~IEvent() = default;
};

class IPositionEvent : public virtual IEvent
{
public:
    // In the receiver's coordinates.
    virtual Core::C2DPoint GetPosition() const = 0;
};

class IMouseEvent : public virtual IPositionEvent
{
public:
    // 0 Alt, 1 Shift, 2 Control; any other index is false.
    virtual bool IsModifierDown(int key) const = 0;
    // 0 left, 1 right, 2 middle; any other index is false.
    virtual bool IsButtonDown(int button) const = 0;
    virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent
{
public:
    // The vertical wheel turn, its fraction dropped.
    virtual int GetDelta() const = 0;
    virtual bool IsModifierDown(int key) const = 0;
};

class IKeyEvent : public virtual IEvent
{
public:
    virtual int GetKeyCode() const = 0;
    // The typed character's low 8 bits as a signed value; -1 unless the key typed exactly one.
    virtual int GetCharacter() const = 0;
    virtual bool IsModifierDown(int key) const = 0;
    // Always 1.
    virtual int GetRepeatCount() const = 0;
};

class ISizeEvent : public virtual IEvent
{
public:
    virtual Core::C2DSize GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent
{
public:
    virtual bool IsEnabled() const = 0;
};

// A native view or window has just been created.
class IWindowCreateEvent : public virtual IEvent
{
};

}  // namespace Zephal::GUI
