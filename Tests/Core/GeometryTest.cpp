/*
 * Checks the point, size and rectangle value types with gtest: point setters, arithmetic and
 * comparison, containment that takes the left and top edges but not the right and bottom, the
 * corner and size initialisers with Normalize and Offset, and two table-driven suites for
 * Intersection and Subtract. On failure, the PrintTo overloads print each table row as its
 * rectangles.
 */
#include "Core/2DRectangle.h"

#include <climits>
#include <ostream>

#include <gtest/gtest.h>

namespace Zephal::Core {

// gtest finds this overload by argument-dependent lookup because it sits in the rectangle's own
// namespace; it prints (x,y,width,height).
void PrintTo(const C2DRectangle& r, std::ostream* out)
{
    *out << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
}

}  // namespace Zephal::Core

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

TEST(PointTest, SettersArithmeticAndComparison)
{
    C2DPoint p(1, 2);
    p.Init(3, 4);
    EXPECT_EQ(p, C2DPoint(3, 4));
    p.Init(7, 8);
    EXPECT_EQ(p, C2DPoint(7, 8));
    EXPECT_TRUE(p.IsDifferent(C2DPoint(7, 9)));
    EXPECT_FALSE(p != C2DPoint(7, 8));
    (p += C2DPoint(1, -10)).Negate();
    // Adding (1,-10) to (7,8) gives (8,-2); += returns p itself, so Negate turns that into (-8,2).
    EXPECT_EQ(p, C2DPoint(-8, 2));
    EXPECT_NE(C2DSize(1, 2), C2DSize(2, 1));
}

TEST(PointTest, InsideIncludesLeftAndTopEdgesOnly)
{
    // Covers x 10..14 and y 20..24: the left and top edges are inside, while x + width = 15 and y
    // + height = 25 are already outside.
    const C2DRectangle r(10, 20, 5, 5);
    struct Case
    {
        C2DPoint point;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{14, 24}, true},  {{15, 22}, false}, {{12, 25}, false},
        {{9, 22}, false}, {{12, 19}, false}, {{15, 25}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.point.IsInside(r), c.inside) << c.point.x << "," << c.point.y;
    // A zero-size rectangle does not contain even its own origin.
    EXPECT_FALSE(C2DPoint(0, 0).IsInside(C2DRectangle(0, 0, 0, 0)));
    // Here x + width lies beyond INT_MAX, yet the point is still expected to be inside.
    EXPECT_TRUE(C2DPoint(INT_MAX - 1, 0).IsInside(C2DRectangle(INT_MAX - 1, 0, INT_MAX, 1)));
}

TEST(RectangleTest, InitialisersAndNormalize)
{
    C2DRectangle r;
    // The size is given here as a C2DPoint and below as a C2DSize; both fill width and height the
    // same way.
    r.InitFromPositionAndSize(C2DPoint(1, 2), C2DPoint(3, 4));
    EXPECT_EQ(r, C2DRectangle(1, 2, 3, 4));
    r.InitFromPositionAndSize(C2DPoint(5, 6), C2DSize(7, 8));
    EXPECT_EQ(r, C2DRectangle(5, 6, 7, 8));
    // Corners are inclusive: width = 4 - 4 + 1 = 1, and likewise for the height.
    r.InitFromCorners(C2DPoint(4, 4), C2DPoint(4, 4));
    EXPECT_EQ(r, C2DRectangle(4, 4, 1, 1));
    // Width = 5 - 10 + 1 = -4 and height = 12 - 10 + 1 = 3; a reversed corner order stays a
    // negative extent until Normalize.
    r.InitFromCorners(C2DPoint(10, 10), C2DPoint(5, 12));
    EXPECT_EQ(r, C2DRectangle(10, 10, -4, 3));
    // x moves by the negative width, 10 + (-4) = 6, and the width becomes 4; y and height are
    // already positive.
    r.Normalize();
    EXPECT_EQ(r, C2DRectangle(6, 10, 4, 3));
    // Normalize returns the rectangle, so it can be compared directly: y = 5 - 5 = 0 and height 5.
    EXPECT_EQ(C2DRectangle(0, 5, 2, -5).Normalize(), C2DRectangle(0, 0, 2, 5));
    EXPECT_EQ(C2DRectangle(1, 1, 2, 2).Offset(C2DPoint(-3, 4)), C2DRectangle(-2, 5, 2, 2));
}

struct IntersectionCase
{
    C2DRectangle a;
    C2DRectangle b;
    C2DRectangle expected;
};

void PrintTo(const IntersectionCase& c, std::ostream* out)
{
    Zephal::Core::PrintTo(c.a, out);
    *out << " and ";
    Zephal::Core::PrintTo(c.b, out);
}

class IntersectionTest : public ::testing::TestWithParam<IntersectionCase>
{
};

TEST_P(IntersectionTest, IsTheCommonPartPlacedAtTheLargerCorner)
{
    const IntersectionCase c = GetParam();
    // Each row is checked in both argument orders and through the static overload, so the result
    // must be symmetric.
    EXPECT_EQ(c.a.Intersection(c.b), c.expected);
    EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    EXPECT_EQ(C2DRectangle::Intersection(c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntersectionTest,
    ::testing::Values(IntersectionCase{{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
                      IntersectionCase{{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
                      IntersectionCase{{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
                      IntersectionCase{{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  // touching edges
                      IntersectionCase{{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
                      IntersectionCase{
                          {0, 0, INT_MAX, INT_MAX}, {INT_MAX - 1, 1, INT_MAX, 5}, {INT_MAX - 1, 1, 1, 5}}));

struct SubtractCase
{
    C2DRectangle from;
    C2DRectangle other;
    C2DRectangle expected;
};

void PrintTo(const SubtractCase& c, std::ostream* out)
{
    Zephal::Core::PrintTo(c.from, out);
    *out << " minus ";
    Zephal::Core::PrintTo(c.other, out);
}

class SubtractTest : public ::testing::TestWithParam<SubtractCase>
{
};

TEST_P(SubtractTest, CutsOnlyWhereTheRestStaysOneRectangle)
{
    const SubtractCase c = GetParam();
    // Subtract works on the rectangle it is called on, so the const row is copied first.
    C2DRectangle r = c.from;
    EXPECT_EQ(r.Subtract(c.other), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubtractTest,
    ::testing::Values(SubtractCase{{10, 0, 20, 20}, {0, 0, 100, 5}, {10, 5, 20, 15}},        // top cut
                      SubtractCase{{10, 0, 20, 20}, {0, 15, 100, 50}, {10, 0, 20, 15}},      // bottom cut
                      SubtractCase{{10, 0, 20, 20}, {12, 2, 3, 3}, {10, 0, 20, 20}},         // inside
                      SubtractCase{{10, 10, 20, 20}, {0, 0, 15, 15}, {10, 10, 20, 20}},      // corner
                      SubtractCase{{10, 10, 20, 20}, {0, 0, 15, 100}, {15, 10, 15, 20}},     // left cut
                      SubtractCase{{10, 10, 20, 20}, {25, 0, 50, 100}, {10, 10, 15, 20}},    // right cut
                      SubtractCase{{10, 10, 20, 20}, {0, 0, 100, 100}, {10, 100, 20, -70}},  // covered
                      SubtractCase{{10, 10, 20, 20}, {0, 40, 100, 5}, {10, 10, 20, 20}},     // below, apart
                      SubtractCase{{10, 10, 20, 20}, {0, 0, 100, 10}, {10, 10, 20, 20}},     // touching top
                      SubtractCase{{10, 10, 20, 20}, {12, 0, 3, 100}, {10, 10, 20, 20}}));   // splits it

TEST(RectangleTest, CoveredRectangleEndsWithNoHeight)
{
    C2DRectangle r(10, 10, 20, 20);
    r.Subtract(C2DRectangle(10, 10, 20, 20));
    // Only a non-positive height is required here, not its exact value.
    EXPECT_LE(r.height, 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
