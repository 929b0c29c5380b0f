#include "Core/ObjectsFactory.h"
#include "Math/LUTFunction.h"
#include "Math/StaticClasses.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Math::IFunction;

// Start-up registration may be reached from several threads at once (each entry point calls it);
// every thread must then find the classes registered.
TEST(StaticClassesThreadsTest, ConcurrentFirstCallsRegisterOnceAndCreateEverywhere)
{
    constexpr int ThreadCount = 8;
    std::atomic<int> ready{0};
    std::atomic<int> created{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        threads.emplace_back([&] {
            ++ready;
            while (ready.load() < ThreadCount) {
            }
            Zephal::Math::RegisterStaticClasses();
            for (int i = 0; i < 200; ++i) {
                std::unique_ptr<IFunction> function(static_cast<IFunction*>(Zephal::Runtime::CreateObject(
                    Zephal::Math::SplineLUTFunction::ClassId, IFunction::GetInterfaceIdentifier())));
                if (function != nullptr && function->Evaluate(0.5f) == 0.0f)
                    ++created;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(created.load(), ThreadCount * 200);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
