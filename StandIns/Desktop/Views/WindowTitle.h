#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Zephal::Desktop {

// The longest title a presenter hands a display, in bytes.
constexpr std::size_t kMaxPresentedTitleBytes = 4096;

// A title as a display may show it: valid UTF-8 (every byte that starts no valid sequence becomes
// U+FFFD), no NUL, cut at a character boundary to at most maxBytes bytes.
std::string MakeValidTitle(std::string_view title, std::size_t maxBytes = kMaxPresentedTitleBytes);

}  // namespace Zephal::Desktop
