#include "Platform/PlatformUtilities.h"
#include "Desktop/ViewEvent.h"
#include "Platform/NativeEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::CViewEvent;
using Desktop::EKey;
using Desktop::EViewEventType;

CViewEvent Key(EKey key, char32_t character = 0, EViewEventType type = EViewEventType::KeyDown)
{
    CViewEvent event;
    event.m_Type = type;
    event.m_Key = key;
    event.m_Character = character;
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
        {Modifiers(Desktop::kAltModifier), kKeyAlt},
        {Modifiers(Desktop::kShiftModifier), kKeyShift},
        {Modifiers(Desktop::kShiftModifier | Desktop::kAltModifier), kKeyAlt},
        {Modifiers(Desktop::kControlModifier), kKeyNone},
        {Modifiers(0), kKeyNone},
    };
    for (const CKeyCase& c : cases)
        EXPECT_EQ(TranslateKeyCode(&c.event), c.code) << int(c.event.m_Key) << " " << unsigned(c.event.m_Character);
    CViewEvent mouse;
    mouse.m_Type = EViewEventType::MouseDown;
    EXPECT_EQ(TranslateKeyCode(&mouse), kKeyNone);
    EXPECT_EQ(TranslateKeyCode(nullptr), kKeyNone);
}

TEST(PlatformUtilities, ModifierNumbers)
{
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
        Private::COSXNativeEvent native(nullptr, &event);
        EXPECT_EQ(Private::COSXMouseWheelEvent(native).GetDelta(), c.expected) << c.delta;
    }
}

TEST(PlatformUtilities, KeyCharacterIsTheLowByteSigned)
{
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
    Private::COSXNativeEvent empty(nullptr, nullptr);
    EXPECT_EQ(Private::COSXKeyEvent(empty).GetCharacter(), -1);
    EXPECT_EQ(Private::COSXKeyEvent(empty).GetKeyCode(), kKeyNone);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
