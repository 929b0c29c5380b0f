#pragma once

#include "Core/2DPoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Zephal::Desktop {

// What happened to a view: input (delivered to the view under the pointer, the view that took the
// press, or the key window's first responder) or pointer tracking.
enum class EViewEventType
{
    MouseDown,
    MouseUp,
    MouseDrag,  // the pointer moved while a button was held; goes to the view that took the press
    Wheel,
    KeyDown,
    KeyUp,
    ModifiersChanged,
    MouseEnter,  // tracking: the pointer came over the view
    MouseMove,   // tracking: the pointer moved over the view, no button held
    MouseLeave,  // tracking: the pointer left the view (also in a drag)
};

enum class EMouseButton
{
    Left = 0,
    Right = 1,
    Other = 2,
};

// Bits of CViewEvent::m_Buttons.
constexpr unsigned ButtonMask(EMouseButton button)
{
    return 1u << static_cast<unsigned>(button);
}

// Bits of CViewEvent::m_Modifiers.
constexpr unsigned kShiftModifier = 1u << 0;
constexpr unsigned kControlModifier = 1u << 1;
constexpr unsigned kAltModifier = 1u << 2;
constexpr unsigned kCommandModifier = 1u << 3;
constexpr unsigned kAllModifiers = 0xFu;

// The key of a key event. Character keys carry their character; the others may carry one too
// (Return '\r', Space ' ', Tab '\t', Escape 0x1B, Backspace 0x08) or none (0).
enum class EKey
{
    None,
    Character,
    Return,
    Space,
    Tab,
    Escape,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    Menu,
    Help,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// Takes the first character off non-empty UTF-8 text. A byte that starts no valid sequence (also
// one cut short by the text's end) reads as U+FFFD and only that byte is taken.
char32_t TakeUTF8Character(std::string_view& text);

// The characters one key event types: one for most keys, several for a composed input (a dead key
// and a letter the compose table has no single character for). Short by nature, so held in place
// and capped at kCapacity characters; what goes beyond is dropped, never read or written.
class CKeyText
{
public:
    static constexpr std::size_t kCapacity = 16;

    CKeyText() = default;
    // One character; none for 0.
    explicit CKeyText(char32_t character) { Append(character); }
    // UTF-8 text up to its end or a NUL byte; a byte that starts no valid sequence (also one cut
    // short at the end) reads as U+FFFD.
    static CKeyText FromUTF8(std::string_view text);

    // Adds a character at the end: false when the text is full or the character is 0. Surrogates
    // and values beyond U+10FFFF are not characters: they read as U+FFFD.
    bool Append(char32_t character);

    std::size_t GetLength() const { return m_Length; }
    bool IsEmpty() const { return m_Length == 0; }
    // The character at index (0 past the end).
    char32_t operator[](std::size_t index) const { return index < m_Length ? m_Characters[index] : 0; }
    const char32_t* begin() const { return m_Characters.data(); }
    const char32_t* end() const { return m_Characters.data() + m_Length; }

    bool operator==(const CKeyText& other) const
    {
        return std::u32string_view(begin(), m_Length) == std::u32string_view(other.begin(), other.m_Length);
    }

private:
    std::array<char32_t, kCapacity> m_Characters{};
    std::size_t m_Length = 0;
};

// One event as a view's owner receives it.
class CViewEvent
{
public:
    EViewEventType m_Type = EViewEventType::MouseMove;
    // Mouse, wheel and tracking events: the pointer in the receiving view's coordinates and in its
    // window's (the content view's); for key events, where the pointer was last.
    Core::C2DPoint m_Location;
    Core::C2DPoint m_WindowLocation;
    // The button pressed, released or dragged (Left for the other types).
    EMouseButton m_Button = EMouseButton::Left;
    // Buttons held once the event happened: a release no longer holds its button.
    unsigned m_Buttons = 0;
    // Modifier keys held; for ModifiersChanged the new set.
    unsigned m_Modifiers = 0;
    // Presses and releases: 1 for a single click, 2 for the second of a double click, ...
    int m_ClickCount = 0;
    // Wheel: lines turned, positive away from the user; fractional for fine wheels.
    double m_WheelDelta = 0.0;
    EKey m_Key = EKey::None;
    // The character the key types when it types exactly one, else 0.
    char32_t m_Character = 0;
    // Every character the key types (the desktop fills it with m_Character for a key that types
    // one); a composed input may type several, and then m_Character is 0.
    CKeyText m_Text;
    // A new number for every event the desktop makes, in the order it makes them.
    std::uint64_t m_Sequence = 0;

    // What the key types: m_Text, or m_Character for an event made with that alone.
    CKeyText GetTypedText() const { return m_Text.IsEmpty() ? CKeyText(m_Character) : m_Text; }
};

}  // namespace Zephal::Desktop
