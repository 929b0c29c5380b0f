#include "Math/FormulaParser.h"
#include "support/FormulaTreeText.h"
#include "support/ThreadsAtOnce.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using ZephalTest::ParseToText;

namespace {
namespace ZEPHAL_UNITY_ID {

// Each thread keeps its own recognisers between parses and frees them when it ends. Threads that
// parse at once, each its own mix of valid and invalid texts, and threads that come and go, all
// get the trees a single thread gets.
TEST(FormulaParserThreads, ThreadsParsingAtOnceGetTheTreesOfOne)
{
    const std::vector<std::string> texts = {
        "(a^2/sin(2*pi/b))-a/2",
        "1 +",
        "max(a, b) * (a > b)",
        "x @",
        "not(x or y) and z",
        "f(g(1, 2), -h())",
        "'abc' = #2020#",
        "((((x))))",
        "1 | 2 + 3",
        "a.b.c - $d_1 * 2.5",
        "(a + b",
        "f(x,",
    };
    std::vector<std::string> expected;
    for (const std::string& text : texts)
        expected.push_back(ParseToText(text.c_str()));

    constexpr int kThreads = 4;
    constexpr int kGenerations = 3;
    constexpr int kRounds = 40;
    std::atomic<int> failures{0};
    for (int generation = 0; generation < kGenerations; ++generation) {
        ZephalTest::RunOnThreadsAtOnce(kThreads, [&](int t) {
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t i = static_cast<std::size_t>(round * (t + 1) + t) % texts.size();
                if (ParseToText(texts[i].c_str()) != expected[i])
                    ++failures;
            }
        });
    }
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
