#include "SkinModel/AttributeTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

// Names on both sides of the local buffer's size join the same way; a null piece reads as "".
TEST(AttributeTexts, PrefixedNamesJoinPrefixAndKeyAtAnyLength)
{
    const std::string long47(45, 'k');  // with "x_", the longest name the buffer holds
    const std::string long48(46, 'k');
    const std::string huge(300, 'h');
    struct CCase
    {
        const char* prefix;
        const char* key;
        std::string expected;
    };
    const CCase cases[] = {{nullptr, "zoom", "zoom"},
                           {"x_", "zoom", "x_zoom"},
                           {"x_", "", "x_"},
                           {"y_", nullptr, "y_"},
                           {"x_", long47.c_str(), "x_" + long47},
                           {"x_", long48.c_str(), "x_" + long48},
                           {huge.c_str(), "positions_count", huge + "positions_count"}};
    for (const CCase& c : cases) {
        const CPrefixedName name = Prefixed(c.prefix, c.key);
        EXPECT_EQ(std::string(name.c_str()), c.expected);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
