/*
 * Test events implement the toolkit's event interfaces with fixed values given at construction.
 * The shared base reports no native event behind any of them. Mouse events answer modifier and
 * button queries by searching the lists they were built with. Wheel and key events know only
 * Shift, and key events always report a single press.
 */
#pragma once

// Input events made by tests: a point, held buttons, modifier keys, a click count, a wheel delta, a
// key code and character. Scripts call a widget's mouse and keyboard targets with them.
#include "Platform/EventInterfaces.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Zephal::WidgetsTest {

class CTestEventBase : public virtual GUI::IEvent
{
public:
    // Always null, so no test event carries a platform event.
    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
};

class CTestMouseEvent : public CTestEventBase, public virtual GUI::IMouseEvent
{
public:
    // Empty modifier and button lists mean nothing is held; the click count defaults to one.
    CTestMouseEvent(Core::C2DPoint position, std::vector<int> modifiers = {}, std::vector<int> buttons = {},
                    int clickCount = 1)
        : m_Position(position), m_Modifiers(std::move(modifiers)), m_Buttons(std::move(buttons)),
          m_ClickCount(clickCount)
    {
    }

    Core::C2DPoint GetPosition() const override { return m_Position; }
    bool IsModifierDown(int key) const override { return Has(m_Modifiers, key); }
    bool IsButtonDown(int button) const override { return Has(m_Buttons, button); }
    // Any button counts; the default empty list means no button is held.
    bool IsAnyButtonDown() const override { return !m_Buttons.empty(); }
    int GetClickCount() const { return m_ClickCount; }

private:
    static bool Has(const std::vector<int>& list, int value)
    {
        return std::find(list.begin(), list.end(), value) != list.end();
    }

    Core::C2DPoint m_Position;
    std::vector<int> m_Modifiers;
    std::vector<int> m_Buttons;
    int m_ClickCount;
};

class CTestWheelEvent : public CTestEventBase, public virtual GUI::IMouseWheelEvent
{
public:
    explicit CTestWheelEvent(int delta, bool shift = false) : m_Delta(delta), m_Shift(shift) {}

    int GetDelta() const override { return m_Delta; }
    // Only Shift can read as held; every other key is reported up, whatever is asked.
    bool IsModifierDown(int key) const override { return key == GUI::kModifierShift && m_Shift; }

private:
    int m_Delta;
    bool m_Shift;
};

class CTestKeyEvent : public CTestEventBase, public virtual GUI::IKeyEvent
{
public:
    explicit CTestKeyEvent(int code, int character = -1, bool shift = false)
        : m_Code(code), m_Character(character), m_Shift(shift)
    {
    }
    // A key that typed one character.
    static CTestKeyEvent Character(char character, bool shift = false)
    {
        // The char becomes the int character as it is, so where char is signed a byte above 127
        // comes out negative.
        return CTestKeyEvent(GUI::kKeyCharacter, character, shift);
    }

    int GetKeyCode() const override { return m_Code; }
    int GetCharacter() const override { return m_Character; }
    bool IsModifierDown(int key) const override { return key == GUI::kModifierShift && m_Shift; }
    // Every key event reports one press, never an auto-repeat run.
    int GetRepeatCount() const override { return 1; }

private:
    int m_Code;
    int m_Character;
    bool m_Shift;
};

}  // namespace Zephal::WidgetsTest
