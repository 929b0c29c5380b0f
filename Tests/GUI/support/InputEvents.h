/*
 * Provides input events with fixed contents for feeding widgets by hand. None of them has a native
 * event. Mouse events answer button and modifier queries from bit masks; key and wheel events
 * carry only a code, a character or a delta, with no modifiers held.
 */
#pragma once

#include "Platform/EventInterfaces.h"

namespace Zephal::GUITest {

// A mouse event at a position with some buttons and modifiers held (bit i for index i).
class CFakeMouseEvent : public virtual GUI::IMouseEvent
{
public:
    // Bit i of buttons or modifiers stands for index i; for example, buttons 5 (binary 101) holds
    // indices 0 and 2.
    explicit CFakeMouseEvent(Core::C2DPoint position, unsigned buttons = 0, unsigned modifiers = 0)
        : m_Position(position), m_Buttons(buttons), m_Modifiers(modifiers)
    {
    }

    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    Core::C2DPoint GetPosition() const override { return m_Position; }
    // Only indices 0 to 2 are read; with modifiers 4, IsModifierDown(2) is true, and
    // IsModifierDown(3) is false even when bit 3 is set.
    bool IsModifierDown(int key) const override { return key >= 0 && key < 3 && (m_Modifiers >> key & 1u) != 0; }
    bool IsButtonDown(int button) const override
    {
        return button >= 0 && button < 3 && (m_Buttons >> button & 1u) != 0;
    }
    // Mask 7 keeps the three low bits, matching the range IsButtonDown reads, so higher bits never
    // count as a press.
    bool IsAnyButtonDown() const override { return (m_Buttons & 7u) != 0; }

private:
    Core::C2DPoint m_Position;
    unsigned m_Buttons;
    unsigned m_Modifiers;
};

class CFakeKeyEvent : public virtual GUI::IKeyEvent
{
public:
    // The character defaults to -1 for a key that types nothing.
    explicit CFakeKeyEvent(int keyCode, int character = -1) : m_KeyCode(keyCode), m_Character(character) {}

    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetKeyCode() const override { return m_KeyCode; }
    int GetCharacter() const override { return m_Character; }
    bool IsModifierDown(int) const override { return false; }
    // Every key event reports one repeat.
    int GetRepeatCount() const override { return 1; }

private:
    int m_KeyCode;
    int m_Character;
};

class CFakeWheelEvent : public virtual GUI::IMouseWheelEvent
{
public:
    explicit CFakeWheelEvent(int delta) : m_Delta(delta) {}

    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetDelta() const override { return m_Delta; }
    bool IsModifierDown(int) const override { return false; }

private:
    int m_Delta;
};

// A plain event carrying nothing, for focus notices and leaves.
class CPlainEvent : public virtual GUI::IEvent
{
public:
    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
};

}  // namespace Zephal::GUITest
