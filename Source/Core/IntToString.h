#pragma once

#include "Core/CharString.h"

namespace Zephal::CoreUtilities {

// Writes value as decimal text (a minus sign for negatives, no padding), whatever the process locale,
// into out; freeUnused is passed on to the string's assignment. The base name "item" and the text
// of 0 make the key "item0".
void IntToString(const int& value, Core::CCharString& out, bool freeUnused);

}  // namespace Zephal::CoreUtilities
