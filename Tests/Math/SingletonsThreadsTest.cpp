/*
 * Checks the library singletons from many threads at once. RunTogether starts eight threads that
 * wait at a counter until all have arrived, so their first calls overlap. The first test checks
 * that each getter hands out one shared instance to all threads. The second evaluates one
 * non-owning tree over shared singletons in every thread while clones are made and dropped, and
 * counts any result that differs from a value computed directly.
 */
#include "Math/BinaryFunction.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;

constexpr int kThreads = 8;

// Threads that wait for one another and then all take their first look at the singletons.
template <class Work>
void RunTogether(Work work)
{
    // Each thread adds itself to ready and spins until all eight have arrived, so the work starts
    // at about the same moment.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            work(t);
        });
    for (std::thread& thread : threads)
        thread.join();
}

TEST(SingletonsThreadsTest, FirstUseFromManyThreadsBuildsOneInstance)
{
    // Each thread writes only its own slot, and the slots are read only after the join.
    const IFunction* identities[kThreads] = {};
    const IBinaryFunction* averages[kThreads] = {};
    const IFunction* squares[kThreads] = {};
    RunTogether([&](int t) {
        identities[t] = GetIdentityFunction();
        averages[t] = GetAverageFunction();
        squares[t] = GetSquareFunction();
    });
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_EQ(identities[t], identities[0]);
        EXPECT_EQ(averages[t], averages[0]);
        EXPECT_EQ(squares[t], squares[0]);
    }
}

TEST(SingletonsThreadsTest, SharedObjectsEvaluateInParallel)
{
    // One tree over shared singletons, evaluated by every thread; each thread also makes and
    // drops clones of it.
    const CFunctionProxy square(GetSquareFunction(), false);
    // The flag is false, so neither the stack proxy nor the singletons are deleted by the tree.
    const CFunctionsCombination tree(&square, GetSinFunction(), GetSumFunction(), false);
    std::atomic<int> mismatches{0};
    RunTogether([&](int t) {
        for (int i = 0; i < 2000; ++i) {
            // Thread t covers x from t to t + 0.99 in steps of 0.01.
            const float x = static_cast<float>(i % 100) * 0.01f + static_cast<float>(t);
            const float expected = x * x + FunctionsLibrary::Sin(x);
            if (tree.Evaluate(x) != expected)
                ++mismatches;
            // A clone is made every hundredth pass, which is 20 times per thread.
            if (i % 100 == 0) {
                const std::unique_ptr<IFunction> clone(tree.Clone());
                if (clone->Evaluate(x) != expected)
                    ++mismatches;
            }
        }
    });
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
