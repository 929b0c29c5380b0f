#include "Core/Random.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using Zephal::CoreUtilities::RandomFloat;
using Zephal::CoreUtilities::SeedRandom;

TEST(RandomTest, DrawsStayWithinTheRangeInEitherDirection)
{
    SeedRandom();
    for (int i = 0; i < 10000; ++i) {
        const float up = RandomFloat(0.0f, 1.0f);
        EXPECT_GE(up, 0.0f);
        EXPECT_LE(up, 1.0f);
        const float down = RandomFloat(1.0f, 0.0f);
        EXPECT_GE(down, 0.0f);
        EXPECT_LE(down, 1.0f);
    }
}

TEST(RandomTest, EmptyRangeReturnsItsBound)
{
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(RandomFloat(3.5f, 3.5f), 3.5f);
}

TEST(RandomTest, FollowsTheGeneratorInSinglePrecision)
{
    std::srand(7);
    const int draw = std::rand();
    std::srand(7);
    const float expected = 2.0f + (4.0f * 0x1p-31f) * static_cast<float>(draw);
    EXPECT_EQ(RandomFloat(2.0f, 6.0f), expected);
}

}  // namespace
