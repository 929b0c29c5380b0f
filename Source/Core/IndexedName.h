#pragma once

#include "Core/CharString.h"

namespace Zephal::Serialization {

// The key of item index of a stored list: the base name followed by the decimal index, without a
// separator (base "item", index 0: "item0").
Core::CCharString MakeIndexedName(const char* base, int index);

// The key of a stored list's count: the base name followed by "Count" (base "item": "itemCount").
Core::CCharString MakeCountName(const char* base);

}  // namespace Zephal::Serialization
