#include "Core/IndexedName.h"

#include <charconv>

namespace Zephal::Serialization {

Core::CCharString MakeIndexedName(const char* base, int index)
{
    // The decimal text of IntToString, made without a string stream: readers of long stored lists
    // build one name per item.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof(digits), index);
    Core::CCharString name(base != nullptr ? base : "");
    if (error == std::errc())
        name.AppendBuffer(digits, static_cast<int>(end - digits));
    return name;
}

Core::CCharString MakeCountName(const char* base)
{
    Core::CCharString name(base != nullptr ? base : "");
    name.Append("Count");
    return name;
}

}  // namespace Zephal::Serialization
