#include "Core/Random.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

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

TEST(RandomTest, TheTopDrawsGiveMaxItself)
{
    // With the C library's generator this seed's first draw is 2^31 - 12, which rounds to 2^31 as a
    // float: the scaled draw is then the full range.
    std::srand(22100322);
    ASSERT_GE(std::rand(), 0x7fffffff - 63) << "the C library draws another sequence: pick another seed";
    std::srand(22100322);
    EXPECT_EQ(RandomFloat(0.0f, 1.0f), 1.0f);
    std::srand(22100322);
    EXPECT_EQ(RandomFloat(1.0f, 0.0f), 0.0f);
}

// The draws that follow seeding the generator from the given clock value the way SeedRandom does.
std::vector<int> DrawsAfterSeeding(std::clock_t clock, int count)
{
    std::srand(static_cast<unsigned>(clock));
    std::srand(static_cast<unsigned>(std::rand()));
    for (int discarded = std::rand() % 10; discarded > 0; --discarded)
        std::rand();
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(std::rand());
    return draws;
}

TEST(RandomTest, SeedingFollowsTheProcessorClockAndStirs)
{
    std::srand(1);  // a state SeedRandom must leave behind
    const std::clock_t from = std::clock();
    SeedRandom();
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i)
        drawn.push_back(std::rand());
    const std::clock_t to = std::clock();
    bool matched = false;
    for (std::clock_t clock = from; clock <= to && !matched; ++clock)
        matched = DrawsAfterSeeding(clock, 8) == drawn;
    EXPECT_TRUE(matched) << "no clock value between " << from << " and " << to << " explains the draws";
    EXPECT_NE(DrawsAfterSeeding(2, 8), DrawsAfterSeeding(3, 8));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
