// Numbers in the tool's outputs: the C locale's form whatever the process locale, every decimal.
#include "orvane-host/TextBuffer.h"

#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using OrvaneHost::CTextBuffer;

TEST(TextBufferTest, FixedNumbersInTheCLocale)
{
    struct
    {
        double m_Value;
        int m_Decimals;
        const char* m_Text;
    } cases[] = {{-12.04, 2, "-12.04"},
                 {0.005, 3, "0.005"},
                 {-0.05, 2, "-0.05"},
                 {93.75, 2, "93.75"},
                 {22000.0, 1, "22000.0"},
                 {-200.0, 2, "-200.00"},
                 {0.0, 3, "0.000"},
                 {7.0, 0, "7"},
                 {1.5e13, 2, "15000000000000.00"},
                 {1.23456, 5, "1.23456"},
                 // halfway and nearly halfway: away from zero, as llround rounds
                 {0.125, 2, "0.13"},
                 {-0.125, 2, "-0.13"},
                 {2.5, 0, "3"},
                 {-2.5, 0, "-3"},
                 {0.49999999999999994, 0, "0"},
                 {-0.49999999999999994, 0, "0"},
                 {-0.001, 2, "0.00"},
                 {-0.0, 2, "0.00"},
                 {999999999999.995, 3, "999999999999.995"},
                 {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
                 {-std::numeric_limits<double>::infinity(), 2, "-inf"}};
    for (const auto& number : cases) {
        CTextBuffer text;
        text.AppendFixed(number.m_Value, number.m_Decimals);
        EXPECT_EQ(text.GetText(), number.m_Text);
    }
}

// A row of cells is written as cell by cell, whichever form each number takes, after any text.
TEST(TextBufferTest, ARowOfCellsReadsAsCellByCell)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> rows[] = {{},
                                       {-12.04f},
                                       {0.125f, -0.125f, -0.001f, -0.0f, 93.75f, -200.0f},
                                       {nan, 1.0f, -inf, 3e12f, 2.5f, inf, 1e20f, -7.0e11f, nan}};
    for (int decimals : {0, 2, 3, 5}) {
        for (const auto& row : rows) {
            CTextBuffer cells;
            cells.Append("t,\"name\"").AppendCommaFixed(row.data(), row.size(), decimals);
            CTextBuffer expected;
            expected.Append("t,\"name\"");
            for (float value : row)
                expected.Append(',').AppendFixed(value, decimals);
            EXPECT_EQ(cells.GetText(), expected.GetText()) << decimals << " decimals";
        }
    }
}

// Rows of many floats, halfway cases among them, whatever their size: the row's own rounding of a
// float gives each cell as the rounding of any double does.
TEST(TextBufferTest, RowsOfFloatsRoundAsSingleNumbers)
{
    std::mt19937 random(17);
    std::vector<float> row;
    for (int exponent = -12; exponent <= 40; ++exponent) {
        std::uniform_real_distribution<float> uniform(-std::ldexp(1.0f, exponent), std::ldexp(1.0f, exponent));
        for (int k = 0; k < 200; ++k)
            row.push_back(uniform(random));
    }
    // Exact halves of the last decimal at every count of decimals, and their neighbours.
    for (const float half : {0.5f, 0.25f, 0.125f, 0.0625f, 2.5f, 87.125f, 1023.0625f, 3.0e6f + 0.5f}) {
        for (const float value : {half, -half, std::nextafter(half, 0.0f), std::nextafter(half, 1e9f)})
            row.push_back(value);
    }
    for (int decimals : {0, 1, 2, 3}) {
        CTextBuffer cells;
        cells.AppendCommaFixed(row.data(), row.size(), decimals);
        CTextBuffer expected;
        for (float value : row)
            expected.Append(',').AppendFixed(value, decimals);
        EXPECT_EQ(cells.GetText(), expected.GetText()) << decimals << " decimals";
    }
}

TEST(TextBufferTest, TheProcessLocaleChangesNothing)
{
    Zephal::TestSupport::CCommaLocale comma;
    CTextBuffer text;
    text.AppendFixed(1234.5, 2).Append(',').AppendShortest(0.25).Append(',').AppendInteger(-3);
    EXPECT_EQ(text.GetText(), "1234.50,0.25,-3");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
