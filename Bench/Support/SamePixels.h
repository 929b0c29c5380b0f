#pragma once

#include <cstring>

namespace Zephal::Bench {

// Whether two 32-bit images of width x height pixels, each with its own row stride in bytes, hold
// the same pixels: the check that both sides of a drawing benchmark drew the same picture.
inline bool SamePixels(const unsigned char* first, int firstStride, const unsigned char* second, int secondStride,
                       int width, int height)
{
    if (first == nullptr || second == nullptr)
        return false;
    for (int row = 0; row < height; ++row)
        if (std::memcmp(first + row * firstStride, second + row * secondStride, std::size_t(width) * 4) != 0)
            return false;
    return true;
}

}  // namespace Zephal::Bench
