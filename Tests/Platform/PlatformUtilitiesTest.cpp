/*
 * Checks how the platform layer reads desktop view events: key codes, modifier tests, wheel deltas
 * and key characters. The helpers Key, Typed and Modifiers build CViewEvent values.
 * TranslateKeyCode and IsModifierKeyDown take an event pointer directly. The wheel and key readers
 * instead see the event through a Private::COSXNativeEvent wrapped around it.
 */
#include "Platform/PlatformUtilities.h"
#include "Desktop/Views/ViewEvent.h"
#include "Platform/NativeEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::CViewEvent;
using Desktop::EKey;
using Desktop::EViewEventType;

// Sets only type, key and character, so text and modifiers keep their defaults. The default
// character 0 reads as no typed character.
CViewEvent Key(EKey key, char32_t character = 0, EViewEventType type = EViewEventType::KeyDown)
{
    CViewEvent event;
    event.m_Type = type;
    event.m_Key = key;
    event.m_Character = character;
    return event;
}

// A key event as the desktop makes it from a typed text: the text whole, the character only when
// the text is one character long.
CViewEvent Typed(EKey key, std::string_view utf8, EViewEventType type = EViewEventType::KeyDown)
{
    // The character stays 0 unless the decoded text is exactly one character long. That is why a
    // composed input of several characters reads as kKeyNone.
    CViewEvent event = Key(key, 0, type);
    event.m_Text = Desktop::CKeyText::FromUTF8(utf8);
    event.m_Character = event.m_Text.GetLength() == 1 ? event.m_Text[0] : 0;
    return event;
}

CViewEvent Modifiers(unsigned modifiers)
{
    CViewEvent event;
    event.m_Type = EViewEventType::ModifiersChanged;
    event.m_Modifiers = modifiers;
    return event;
}

struct CKeyCase
{
    CViewEvent event;
    int code;
};

TEST(PlatformUtilities, KeyCodeTable)
{
    // The KeyUp rows show that the event type does not change the code, and EKey::Menu maps to
    // kKeyAlt. Tab and Backspace give kKeyNone even though they carry a character. In modifier
    // events Alt wins over Shift when both are held, and Control alone gives kKeyNone.
    const CKeyCase cases[] = {
        {Key(EKey::Return, '\r'), kKeyReturn},
        {Key(EKey::Space, ' ', EViewEventType::KeyUp), kKeySpace},
        {Key(EKey::Escape, 0x1B), kKeyEscape},
        {Key(EKey::Up), kKeyUp},
        {Key(EKey::Down), kKeyDown},
        {Key(EKey::Left), kKeyLeft},
        {Key(EKey::Right), kKeyRight},
        {Key(EKey::PageUp), kKeyPageUp},
        {Key(EKey::PageDown), kKeyPageDown},
        {Key(EKey::Menu), kKeyAlt},
        {Key(EKey::Character, 'a'), kKeyCharacter},
        {Key(EKey::Character, '+'), kKeyCharacter},
        {Key(EKey::Character, 0xE9), kKeyCharacter},
        // Only printable characters count as typed ones.
        {Key(EKey::Character, 0x01), kKeyNone},
        {Key(EKey::Character, 0x7F), kKeyNone},
        {Key(EKey::Character, 0), kKeyNone},
        {Key(EKey::F1), kKeyNone},
        {Key(EKey::F12), kKeyNone},
        {Key(EKey::Home), kKeyNone},
        {Key(EKey::End), kKeyNone},
        {Key(EKey::Delete), kKeyNone},
        {Key(EKey::Help), kKeyNone},
        {Key(EKey::Tab, '\t'), kKeyNone},
        {Key(EKey::Backspace, 0x08), kKeyNone},
        {Key(EKey::None), kKeyNone},
        // A key that types several characters (a composed input) is no key of the table; one
        // character as a text is read as that character.
        {Typed(EKey::Character, "J\xCC\x81"), kKeyNone},
        {Typed(EKey::Character, "ab", EViewEventType::KeyUp), kKeyNone},
        {Typed(EKey::Return, "\r\r"), kKeyNone},
        {Typed(EKey::Character, std::string(64, 'x')), kKeyNone},
        {Typed(EKey::Character, "\xC3\xA9"), kKeyCharacter},
        {Typed(EKey::Return, "\r"), kKeyReturn},
        {Typed(EKey::Character, "\x01"), kKeyNone},
        {Modifiers(Desktop::kAltModifier), kKeyAlt},
        {Modifiers(Desktop::kShiftModifier), kKeyShift},
        {Modifiers(Desktop::kShiftModifier | Desktop::kAltModifier), kKeyAlt},
        {Modifiers(Desktop::kControlModifier), kKeyNone},
        {Modifiers(0), kKeyNone},
    };
    for (const CKeyCase& c : cases)
        EXPECT_EQ(TranslateKeyCode(&c.event), c.code) << int(c.event.m_Key) << " " << unsigned(c.event.m_Character);
    // An event that is neither a key nor a modifier event, and a null pointer, both give kKeyNone.
    CViewEvent mouse;
    mouse.m_Type = EViewEventType::MouseDown;
    EXPECT_EQ(TranslateKeyCode(&mouse), kKeyNone);
    EXPECT_EQ(TranslateKeyCode(nullptr), kKeyNone);
}

TEST(PlatformUtilities, ModifierNumbers)
{
    // A modifier number is down only when its flag is set. A null event reads as up, and numbers
    // outside the three constants (3, -1) read as up even with every modifier held.
    const CViewEvent all = Modifiers(Desktop::kAllModifiers);
    const CViewEvent none = Modifiers(0);
    for (int key : {kModifierAlt, kModifierShift, kModifierControl}) {
        EXPECT_TRUE(IsModifierKeyDown(key, &all));
        EXPECT_FALSE(IsModifierKeyDown(key, &none));
        EXPECT_FALSE(IsModifierKeyDown(key, nullptr));
    }
    const CViewEvent shift = Modifiers(Desktop::kShiftModifier);
    EXPECT_TRUE(IsModifierKeyDown(kModifierShift, &shift));
    EXPECT_FALSE(IsModifierKeyDown(kModifierAlt, &shift));
    EXPECT_FALSE(IsModifierKeyDown(3, &all));
    EXPECT_FALSE(IsModifierKeyDown(-1, &all));
}

TEST(PlatformUtilities, WheelDeltasAreTruncatedAndSaturated)
{
    // Deltas are truncated toward zero: 0.6 gives 0 and -1.7 gives -1. Values beyond the int range
    // clamp to its limits, infinity clamps to the maximum, and NaN gives 0.
    const struct
    {
        double delta;
        int expected;
    } cases[] = {{0.6, 0},
                 {-1.7, -1},
                 {3.0, 3},
                 {1e30, std::numeric_limits<int>::max()},
                 {-1e30, std::numeric_limits<int>::min()},
                 {std::nan(""), 0},
                 {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        CViewEvent event;
        event.m_Type = EViewEventType::Wheel;
        event.m_WheelDelta = c.delta;
        // The native event wraps the view event by pointer, and the wheel reader takes its delta
        // from that view event.
        Private::COSXNativeEvent native(nullptr, &event);
        EXPECT_EQ(Private::COSXMouseWheelEvent(native).GetDelta(), c.expected) << c.delta;
    }
}

TEST(PlatformUtilities, KeyCharacterIsTheLowByteSigned)
{
    // The character is the low byte read as signed. For example, 0xE9 is 233, and 233 - 256 = -23.
    // For 0x20AC only 0xAC (172) is kept, which gives -84. A character of 0 reads as -1, not 0.
    const struct
    {
        char32_t character;
        int expected;
    } cases[] = {{'a', 'a'}, {0xE9, -23}, {0x20AC, -84}, {0, -1}};
    for (const auto& c : cases) {
        const CViewEvent event = Key(EKey::Character, c.character);
        Private::COSXNativeEvent native(nullptr, &event);
        const Private::COSXKeyEvent key(native);
        EXPECT_EQ(key.GetCharacter(), c.expected);
        EXPECT_EQ(key.GetRepeatCount(), 1);
    }
    // With no view event behind it, a key event reads like one whose character is 0.
    Private::COSXNativeEvent empty(nullptr, nullptr);
    EXPECT_EQ(Private::COSXKeyEvent(empty).GetCharacter(), -1);
    EXPECT_EQ(Private::COSXKeyEvent(empty).GetKeyCode(), kKeyNone);
}

// A composed input of several characters reads as no key and no single character, while its
// native event still carries every character it typed; a single one reads as before.
TEST(PlatformUtilities, AKeyEventOfSeveralCharactersKeepsThemButHasNoCharacter)
{
    // OneAlone is built without text, so its carried list is empty although its character is set.
    // Oversize is cut to CKeyText::kCapacity characters. Each invalid byte becomes one 0xFFFD.
    const struct
    {
        const char* name;
        CViewEvent event;
        int code;
        int character;
        std::vector<char32_t> characters;
    } cases[] = {
        {"Composed", Typed(EKey::Character, "J\xCC\x81"), kKeyNone, -1, {U'J', 0x301}},
        {"ComposedRelease", Typed(EKey::Character, "J\xCC\x81", EViewEventType::KeyUp), kKeyNone, -1, {U'J', 0x301}},
        {"OneAsText", Typed(EKey::Character, "\xC3\xA9"), kKeyCharacter, -23, {0xE9}},
        {"OneAlone", Key(EKey::Character, 'q'), kKeyCharacter, 'q', {}},
        {"Oversize", Typed(EKey::Character, std::string(40, 'z')), kKeyNone, -1,
         std::vector<char32_t>(Desktop::CKeyText::kCapacity, U'z')},
        {"InvalidBytes", Typed(EKey::Character, "\xFF\xFE"), kKeyNone, -1, {0xFFFD, 0xFFFD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Private::COSXNativeEvent native(nullptr, &c.event);
        const Private::COSXKeyEvent key(native);
        EXPECT_EQ(key.GetKeyCode(), c.code);
        EXPECT_EQ(key.GetCharacter(), c.character);
        // The native event hands back the view event it wraps, so every typed character stays
        // reachable even where GetCharacter gives -1.
        const Desktop::CViewEvent* carried = native.GetViewEvent();
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(std::vector<char32_t>(carried->m_Text.begin(), carried->m_Text.end()), c.characters);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
