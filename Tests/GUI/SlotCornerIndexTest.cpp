#include "GUI/SlotCornerIndex.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using GUI::CSlotCornerIndex;

// The answer the index must give, found by walking every slot.
std::size_t FirstByWalking(const std::vector<C2DPoint>& corners, std::size_t from, std::int64_t right,
                           std::int64_t bottom)
{
    for (std::size_t i = from; i < corners.size(); ++i) {
        if (corners[i].x < right && corners[i].y < bottom)
            return i;
    }
    return CSlotCornerIndex::kNone;
}

std::size_t FirstByIndex(CSlotCornerIndex& index, const std::vector<C2DPoint>& corners, std::size_t from,
                         std::int64_t right, std::int64_t bottom)
{
    return index.FindFirst(corners.size(), from, right, bottom, [&corners](std::size_t i) { return corners[i]; });
}

TEST(SlotCornerIndex, FindsTheFirstSlotThatStartsLeftOfAndAboveTheEdges)
{
    // A column of 10 x 10 cells, one slot that asks its child (smallest corner), one emptied slot.
    std::vector<C2DPoint> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(0, 10 * i);
    corners.emplace_back(INT_MIN, INT_MIN);
    corners.emplace_back(INT_MAX, INT_MAX);
    const struct
    {
        const char* name;
        std::size_t from;
        std::int64_t right, bottom;
        std::size_t expected;
    } cases[] = {
        {"the next cell when it reaches into the rectangle", 1, 10, 25, 1},
        {"none below the rectangle but the slot that asks", 3, 10, 30, 8},
        {"the asking slot even for the smallest rectangle", 0, INT_MIN + 1LL, INT_MIN + 1LL, 8},
        {"an edge at the corner itself excludes it", 2, 10, 20, 8},
        {"everything from the start", 0, 1, 1, 0},
        {"past the last slot", 10, 100, 100, CSlotCornerIndex::kNone},
        {"the emptied slot never within the int range", 9, INT_MAX, INT_MAX, CSlotCornerIndex::kNone},
        // Edges past it (a rectangle reaching beyond the largest position) may name it: the walk then
        // finds its slot empty and passes over it.
        {"the emptied slot past the int range", 9, INT64_MAX, INT64_MAX, 9},
        {"right of the column", 0, 0, 100, 8},
    };
    CSlotCornerIndex index;
    for (const auto& c : cases)
        EXPECT_EQ(FirstByIndex(index, corners, c.from, c.right, c.bottom), c.expected) << c.name;
}

// Slots appended one by one, moved, emptied and the tree rebuilt, in any order: every search gives
// what walking the slots gives.
TEST(SlotCornerIndex, FollowsAppendsMovesEmptiesAndRebuildsLikeAWalk)
{
    std::mt19937 random(55);
    std::uniform_int_distribution<int> coordinate(-50, 400);
    std::uniform_int_distribution<int> action(0, 9);
    std::vector<C2DPoint> corners;
    CSlotCornerIndex index;
    for (int step = 0; step < 4000; ++step) {
        const int what = action(random);
        if (what < 3 || corners.empty()) {
            corners.emplace_back(coordinate(random), coordinate(random));
            index.Set(corners.size() - 1, corners.back());
        } else if (what < 6) {
            const std::size_t slot = random() % corners.size();
            corners[slot] = C2DPoint(coordinate(random), coordinate(random));
            index.Set(slot, corners[slot]);
        } else if (what == 6) {
            const std::size_t slot = random() % corners.size();
            corners[slot] = C2DPoint(INT_MAX, INT_MAX);
            index.Set(slot, corners[slot]);
        } else if (what == 7 && step % 50 == 0) {
            std::erase_if(corners, [](const C2DPoint& corner) { return corner.x == INT_MAX; });
            index.Reset();
        } else {
            const std::size_t from = random() % (corners.size() + 1);
            const std::int64_t right = coordinate(random);
            const std::int64_t bottom = coordinate(random);
            ASSERT_EQ(FirstByIndex(index, corners, from, right, bottom), FirstByWalking(corners, from, right, bottom))
                << "step " << step << " from " << from;
        }
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
