#pragma once

#include <cstring>
#include <memory>

namespace Zephal::DataModel {

// A heap copy of a text that keeps the difference between null and "".
inline std::unique_ptr<char[]> CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}

}  // namespace Zephal::DataModel
