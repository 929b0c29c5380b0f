/*
 * Turns X key symbols and X modifier masks into the desktop's keys and modifier bits, with no
 * state of its own. TranslateKeySym tries a fixed table of named keys first, then the run F1 to
 * F12. It drops modifier keys, and otherwise passes the typed character through as a character
 * key. TranslateModifierMask tests four mask bits one by one.
 */
#include "Desktop/Display/X11Keys.h"

#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace Zephal::Desktop {

namespace {

// The private-use characters that keys without a character of their own type.
constexpr char32_t kUpArrowCharacter = 0xF700;
constexpr char32_t kDownArrowCharacter = 0xF701;
constexpr char32_t kLeftArrowCharacter = 0xF702;
constexpr char32_t kRightArrowCharacter = 0xF703;
constexpr char32_t kF1Character = 0xF704;
constexpr char32_t kInsertCharacter = 0xF727;
constexpr char32_t kDeleteCharacter = 0xF728;
constexpr char32_t kHomeCharacter = 0xF729;
constexpr char32_t kEndCharacter = 0xF72B;
constexpr char32_t kPageUpCharacter = 0xF72C;
constexpr char32_t kPageDownCharacter = 0xF72D;
constexpr char32_t kMenuCharacter = 0xF735;
constexpr char32_t kHelpCharacter = 0xF746;

struct CKeyEntry
{
    std::uint32_t keysym;
    EKey key;
    char32_t character;
};

// Searched in order, first match wins; keypad Enter, keypad Space, keypad Delete and the left tab
// map to the same key and character as their main keys.
constexpr CKeyEntry kKeys[] = {
    {XKB_KEY_Return, EKey::Return, U'\r'},
    {XKB_KEY_KP_Enter, EKey::Return, U'\r'},
    {XKB_KEY_space, EKey::Space, U' '},
    {XKB_KEY_KP_Space, EKey::Space, U' '},
    {XKB_KEY_Tab, EKey::Tab, U'\t'},
    {XKB_KEY_ISO_Left_Tab, EKey::Tab, U'\t'},
    {XKB_KEY_Escape, EKey::Escape, 0x1B},
    {XKB_KEY_BackSpace, EKey::Backspace, 0x08},
    {XKB_KEY_Delete, EKey::Delete, kDeleteCharacter},
    {XKB_KEY_KP_Delete, EKey::Delete, kDeleteCharacter},
    {XKB_KEY_Insert, EKey::Insert, kInsertCharacter},
    {XKB_KEY_Home, EKey::Home, kHomeCharacter},
    {XKB_KEY_End, EKey::End, kEndCharacter},
    {XKB_KEY_Prior, EKey::PageUp, kPageUpCharacter},
    {XKB_KEY_Next, EKey::PageDown, kPageDownCharacter},
    {XKB_KEY_Up, EKey::Up, kUpArrowCharacter},
    {XKB_KEY_Down, EKey::Down, kDownArrowCharacter},
    {XKB_KEY_Left, EKey::Left, kLeftArrowCharacter},
    {XKB_KEY_Right, EKey::Right, kRightArrowCharacter},
    {XKB_KEY_Menu, EKey::Menu, kMenuCharacter},
    {XKB_KEY_Help, EKey::Help, kHelpCharacter},
};

constexpr EKey kFunctionKeys[] = {EKey::F1, EKey::F2, EKey::F3, EKey::F4,  EKey::F5,  EKey::F6,
                                  EKey::F7, EKey::F8, EKey::F9, EKey::F10, EKey::F11, EKey::F12};

}  // namespace

CTranslatedKey TranslateKeySym(std::uint32_t keysym, char32_t typed)
{
    for (const CKeyEntry& entry : kKeys) {
        if (entry.keysym == keysym)
            return {entry.key, entry.character, {}};
    }
    // F1 to F12 are consecutive key symbols, matching kFunctionKeys' order: F3 gives index 2, so
    // EKey::F3 and kF1Character + 2.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) {
        const std::uint32_t index = keysym - XKB_KEY_F1;
        return {kFunctionKeys[index], kF1Character + index, {}};
    }
    // Shift_L through Hyper_R are the modifier keys: the empty result has EKey::None, so their
    // presses post no key.
    if (keysym >= XKB_KEY_Shift_L && keysym <= XKB_KEY_Hyper_R)
        return {};
    // 0 means the key types nothing, and values above 0x10FFFF are no Unicode code point; both
    // give EKey::None.
    if (typed == 0 || typed > 0x10FFFF)
        return {};
    return {EKey::Character, typed, {}};
}

// Bits outside Shift, Control, Mod1 and Mod4 are dropped; for example Shift plus Mod4 gives
// kShiftModifier | kCommandModifier.
unsigned TranslateModifierMask(unsigned xMask)
{
    unsigned modifiers = 0;
    if ((xMask & XCB_MOD_MASK_SHIFT) != 0)
        modifiers |= kShiftModifier;
    if ((xMask & XCB_MOD_MASK_CONTROL) != 0)
        modifiers |= kControlModifier;
    if ((xMask & XCB_MOD_MASK_1) != 0)
        modifiers |= kAltModifier;
    if ((xMask & XCB_MOD_MASK_4) != 0)
        modifiers |= kCommandModifier;
    return modifiers;
}

}  // namespace Zephal::Desktop
