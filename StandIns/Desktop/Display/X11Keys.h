#pragma once

#include "Desktop/Views/ViewEvent.h"

#include <cstdint>

namespace Zephal::Desktop {

// A key of a real keyboard as the desktop's key events carry it.
struct CTranslatedKey
{
    EKey key = EKey::None;
    char32_t character = 0;
    // The text of a composition that is no key's one character (several characters, or one
    // without a key symbol of its own); character is then 0.
    CKeyText composed;

    // What the key types.
    CKeyText GetText() const { return composed.IsEmpty() ? CKeyText(character) : composed; }
};

// Translates an X key symbol and the character it types (0 for none). Keys without a character
// of their own carry one of the U+F700 range (arrows from U+F700, F1 from U+F704, ...). Modifier
// keys and keys the desktop does not know translate to EKey::None.
CTranslatedKey TranslateKeySym(std::uint32_t keysym, char32_t typed);

// The desktop's modifier bits of an X modifier mask (Shift, Control, Mod1 as Alt, Mod4 as Command).
unsigned TranslateModifierMask(unsigned xMask);

}  // namespace Zephal::Desktop
