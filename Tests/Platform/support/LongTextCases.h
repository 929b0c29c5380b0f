#pragma once

#include "Graphics/TextDrawer.h"

#include <string>
#include <vector>

namespace Zephal::PlatformTest {

// Texts past a text drawer's shown length, and the first bytes a native field or tooltip shows of
// them: cut at the length, or before it at the start of a UTF-8 character.
struct CLongTextCase
{
    const char* name;
    std::string text;
    std::string shown;
};

inline std::vector<CLongTextCase> LongTextCases()
{
    const std::size_t limit = Graphics::CTextDrawer::kMaxShownBytes;
    std::string euros;
    for (int i = 0; i < 4 * 1024 * 1024; ++i)
        euros += "\xE2\x82\xAC";
    return {
        {"10 MB of ASCII", std::string(10u << 20, 'a'), std::string(limit, 'a')},
        {"exactly the length", std::string(limit, 'b'), std::string(limit, 'b')},
        {"a two-byte character across the cut", std::string(limit - 1, 'c') + "\xC3\xA9" + "dd",
         std::string(limit - 1, 'c')},
        {"12 MB of three-byte characters", euros, euros.substr(0, limit / 3 * 3)},
        {"short", "gain", "gain"},
    };
}

}  // namespace Zephal::PlatformTest
