#pragma once
// Hash and equality of CCharString keys for hash maps of names.

#include "Core/CharString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Zephal::CoreUtilities {

// h = 5·h + ch over the characters taken as signed bytes, in unsigned 32-bit arithmetic; the
// empty text hashes to 0.
struct CCharStringHash
{
    std::size_t operator()(const Core::CCharString& text) const
    {
        std::uint32_t hash = 0;
        for (const char* ch = text.GetString(); *ch != '\0'; ++ch)
            hash = 5u * hash + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*ch)));
        return hash;
    }
};

// Equal texts, character for character; an empty string reads as "".
struct CCharStringEquals
{
    bool operator()(const Core::CCharString& left, const Core::CCharString& right) const
    {
        return std::strcmp(left.GetString(), right.GetString()) == 0;
    }
};

}  // namespace Zephal::CoreUtilities
