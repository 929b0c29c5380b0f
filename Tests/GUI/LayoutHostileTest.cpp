/*
 * Feeds the group and table layouts extreme numbers and checks where sizes and positions settle.
 * The extremes are huge, infinite and NaN fractions and flex weights, and negative, INT_MAX and
 * INT_MIN margins, spacings and positions. Each test builds probe cells of a known natural size
 * and adds them with ownership passed (the true argument). It lays them out through SetActive,
 * Layout or Relayout, then reads back child sizes and positions. Cases run in loops under
 * SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "GUI/LayoutGroup.h"
#include "GUI/LayoutTable.h"
#include "support/LayoutProbes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

// Numbers a skin may hand the layout: huge, infinite or NaN fractions and weights, negative or huge
// margins, spacings and positions. Layout must finish with saturated sizes and positions; the
// sanitizer build turns any undefined conversion or overflow into a failure.
namespace Zephal::Layout {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using namespace Testing;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

struct CRelativeCase
{
    const char* name;
    float fraction;
    int expected;  // width and height of a 10 x 10 child in a 200 x 100 container
};

TEST(LayoutHostileNumbersTest, RelativeSizesSaturateOrAreIgnored)
{
    // Traced on the 200 x 100 container: 1e30 of 200 is far past INT_MAX and saturates. Negative
    // and NaN fractions leave the 10 px natural size. 1e-30 times 200 rounds down to 0.
    const std::vector<CRelativeCase> cases = {
        {"1e30", 1e30f, INT_MAX},      {"FLT_MAX", FLT_MAX, INT_MAX}, {"+inf", kInf, INT_MAX},
        {"-1e30 is none", -1e30f, 10}, {"-inf is none", -kInf, 10},   {"NaN is ignored", kNaN, 10},
        {"tiny", 1e-30f, 0},
    };
    for (const CRelativeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Margins and spacing are all zero, so the next cell's x equals the first child's width
        // exactly.
        CGroupLayoutCell group(200, 100, 0, 0, 0, kHorizontal);
        group.SetAutoSize(false);
        auto* child = new CProbeCell(10, 10);
        auto* next = new CProbeCell(10, 10);
        group.AddCell(child, MakeOptions([&](CLayoutOptions& o) {
                          o.SetHAlign(0);
                          o.SetRelativeWidth(c.fraction);
                          o.SetRelativeHeight(c.fraction);
                      }),
                      true);
        group.AddCell(next, kDefaultOptions, true);
        group.SetActive(true);
        EXPECT_EQ(child->GetSize().width, c.expected);
        EXPECT_EQ(child->GetSize().height, c.expected);
        EXPECT_EQ(next->GetPosition().x, c.expected == INT_MAX ? INT_MAX : c.expected);
    }
}

struct CFlexCase
{
    const char* name;
    float flex;
    float otherFlex;
    int expectedGrowth;  // of the first child, with 100 free pixels
};

TEST(LayoutHostileNumbersTest, FlexWeightsSaturateOrAreIgnored)
{
    // The 120 px group minus two 10 px children leaves 100 free. 1e30 against 1 gives a share of
    // about 1, so all 100 go to the first child, and -1e30 over -1e30 + 1 does the same. FLT_MAX +
    // FLT_MAX overflows to infinity, and 1e30 - 1e30 sums to 0, so neither hands out any growth.
    const std::vector<CFlexCase> cases = {
        {"1e30 takes all", 1e30f, 1.0f, 100},
        {"-1e30 takes all", -1e30f, 1.0f, 100},
        {"FLT_MAX beside another FLT_MAX overflows the sum", FLT_MAX, FLT_MAX, 0},
        {"+inf", kInf, 1.0f, 0},
        {"-inf", -kInf, 1.0f, 0},
        {"+inf against -inf", kInf, -kInf, 0},
        {"NaN is ignored", kNaN, 1.0f, 0},
        {"weights that cancel", 1e30f, -1e30f, 0},
    };
    for (const CFlexCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGroupLayoutCell group(120, 10, 0, 0, 0, kHorizontal);
        group.SetAutoSize(false);
        auto* first = new CProbeCell(10, 10);
        auto* second = new CProbeCell(10, 10);
        group.AddCell(first, MakeOptions([&](CLayoutOptions& o) { o.SetFlex(c.flex); }), true);
        group.AddCell(second, MakeOptions([&](CLayoutOptions& o) { o.SetFlex(c.otherFlex); }), true);
        group.SetActive(true);
        EXPECT_EQ(first->GetSize().width, 10 + c.expectedGrowth);
        // Only a lower bound is checked for the second child: it never shrinks below its natural
        // 10 px.
        EXPECT_GE(second->GetSize().width, 10);
    }
}

TEST(LayoutHostileNumbersTest, NegativeMarginsAndSpacingFollowTheFormulas)
{
    // Margins and spacing all equal m. The expected width therefore reads margin, child, spacing,
    // child, margin.
    const int m = -1000000;
    CGroupLayoutCell row(0, 0, m, m, m, kHorizontal);
    auto* first = new CProbeCell(10, 10);
    auto* second = new CProbeCell(10, 10);
    row.AddCell(first, kDefaultOptions, true);
    row.AddCell(second, MakeOptions([](CLayoutOptions& o) { o.SetVAlign(0); }), true);
    row.Layout(C2DPoint(5, 5));
    EXPECT_EQ(row.GetSize(), C2DSize(m + 10 + m + 10 + m, 0));  // the tallest starts at 0
    EXPECT_EQ(first->GetPosition(), C2DPoint(5 + m, 5 - 5));
    EXPECT_EQ(second->GetPosition(), C2DPoint(5 + m + 10 + m, 5 + m));

    CTableLayoutCell table(0, 0, m, m, m, m);
    table.AddRow({-1.0f, -1});
    table.AddCell(new CProbeCell(10, 10), kDefaultOptions, true);
    table.AddCell(new CProbeCell(10, 10), kDefaultOptions, true);
    table.AddRow({0.5f, -1});
    table.AddRow({-1.0f, -5});
    table.Relayout();
    // Width is two margins, one column spacing and two 10 px columns. For height, only the first
    // row's cells add 10. The other two rows add nothing here, which leaves two vertical margins
    // and two row spacings, 4m in all.
    EXPECT_EQ(table.GetSize(), C2DSize(m + 2 * m + 20, 2 * m + 2 * m + 10));
}

TEST(LayoutHostileNumbersTest, HugeMarginsSpacingsAndPositionsSaturate)
{
    // Both int limits are run through the same group and table. Any sum that overflows has to
    // saturate to the limit rather than wrap.
    for (int extreme : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(extreme);
        CGroupLayoutCell group(0, 0, extreme, extreme, extreme, kVertical);
        auto* placed = new CProbeCell(10, 10);
        group.AddCell(new CProbeCell(10, 10), kDefaultOptions, true);
        group.AddCell(placed, MakeOptions([&](CLayoutOptions& o) {
                          o.SetHPosition(extreme);
                          o.SetVPosition(extreme);
                          o.SetFlex(1.0f);
                      }),
                      true);
        group.Layout(C2DPoint(extreme, extreme));
        EXPECT_EQ(group.GetSize().height, extreme);
        // The placed child keeps its explicit extreme position despite its flex.
        EXPECT_EQ(placed->GetPosition(), C2DPoint(extreme, extreme));

        CTableLayoutCell table(0, 0, extreme, extreme, extreme, extreme);
        table.AddRow({1e30f, -1});
        table.AddCell(new CProbeCell(10, 10), MakeOptions([](CLayoutOptions& o) {
                          o.SetRelativeWidth(kInf);
                          o.SetRelativeHeight(1e30f);
                      }),
                      true);
        table.AddRow({-1.0f, INT_MAX});
        table.AddCell(new CProbeCell(10, 10), kDefaultOptions, true);
        // The table's width follows the extreme margins and spacing even though one cell asks for
        // an infinite relative width.
        table.Layout(C2DPoint(extreme, 0));
        EXPECT_EQ(table.GetSize().width, extreme);
    }
}

TEST(LayoutHostileNumbersTest, TenThousandCellsInOneRow)
{
    CGroupLayoutCell row(50000, 30, 3, 3, 2, kHorizontal);
    row.SetAutoWidth(false);
    // Flexes cycle every 7 cells and fractions every 4. So cells[0] gets flex 1 and fraction -1,
    // and cells[2] gets flex +inf and fraction 1e30.
    const std::vector<float> flexes = {1.0f, 1e30f, kInf, -kInf, -1e30f, 0.5f, kNaN};
    const std::vector<float> fractions = {-1.0f, 0.001f, 1e30f, kInf};
    std::vector<CProbeCell*> cells;
    for (int i = 0; i < 10000; ++i) {
        cells.push_back(new CProbeCell(3 + i % 5, 4 + i % 7));
        row.AddCell(cells.back(), MakeOptions([&](CLayoutOptions& o) {
                        o.SetFlex(flexes[i % flexes.size()]);
                        o.SetRelativeHeight(fractions[i % fractions.size()]);
                        o.SetVAlign(i % 3);
                    }),
                    true);
    }
    row.SetActive(true);
    // Flex weights of both infinities make the sum NaN: no share; relative heights saturate.
    EXPECT_EQ(cells[0]->GetSize().width, 3);
    EXPECT_EQ(cells[2]->GetSize().height, INT_MAX);
    // Cell 9999 starts after the left margin of 3, then every earlier cell's natural width 3 + i %
    // 5 plus the spacing of 2.
    int x = 3;
    for (int i = 0; i < 9999; ++i)
        x += 3 + i % 5 + 2;
    EXPECT_EQ(cells[9999]->GetPosition().x, x);
    // Hiding a cell resets its position to the origin.
    cells[5000]->SetDisplay(false);
    EXPECT_EQ(cells[5000]->GetPosition(), C2DPoint(0, 0));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Layout
