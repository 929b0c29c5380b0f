/*
 * Stress test of the registry under concurrent registration and creation. Eight threads each
 * register 200 keys of their own and also race for every third key of the next thread. On every
 * iteration they also create and delete a sample square. After all threads join, the counts must
 * show that each key was registered exactly once and that every creation succeeded.
 */
#include "Core/ObjectsFactory.h"

#include "support/SerializationSamples.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Runtime::CObjectsFactory;
using Zephal::Runtime::CreateObject;
using Zephal::Runtime::IObjectFactory;
using Zephal::Runtime::RegisterClassFactory;
using Zephal::TestSupport::CSampleSquare;
using Zephal::TestSupport::ISampleShape;

class CNullFactory : public virtual IObjectFactory
{
public:
    void* Create(const char*, const char*) override { return nullptr; }
    void* CreateById(const char*) override { return nullptr; }
};

// Threads that register distinct keys while others create objects: every key lands exactly once and
// every creation of a registered pair succeeds.
TEST(ObjectsFactoryThreadsTest, RegistersAndCreatesFromManyThreadsAtOnce)
{
    Zephal::TestSupport::RegisterSampleShapes();
    constexpr int kThreads = 8;
    constexpr int kKeysPerThread = 200;
    // Static so that the registered pointer stays valid after the test ends.
    static CNullFactory factory;
    const int countBefore = CObjectsFactory::Instance()->GetCount();
    std::atomic<int> created{0};
    std::atomic<int> registered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &created, &registered] {
            for (int i = 0; i < kKeysPerThread; ++i) {
                char classId[64];
                // Only the thread number and index vary inside the key, so each thread's 200 keys
                // are distinct from every other thread's. The key serves as both the class and the
                // interface identifier.
                std::snprintf(classId, sizeof(classId), "{B0000000-%04d-4000-8000-%012d}", t, i);
                // Every thread tries every third key of its neighbour too: duplicates must lose.
                if (RegisterClassFactory(classId, classId, &factory))
                    registered.fetch_add(1);
                // The neighbour index wraps with % kThreads, so the last thread competes with the
                // first. The owner registers the same key, so one of the two calls must return
                // false.
                std::snprintf(classId, sizeof(classId), "{B0000000-%04d-4000-8000-%012d}", (t + 1) % kThreads, i);
                if (i % 3 == 0 && RegisterClassFactory(classId, classId, &factory))
                    registered.fetch_add(1);
                void* shape = CreateObject(CSampleSquare::GetClassIdentifier(), ISampleShape::GetInterfaceIdentifier());
                if (shape != nullptr)
                    created.fetch_add(1);
                delete static_cast<ISampleShape*>(shape);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Only successful calls are counted: 8 × 200 = 1600 distinct keys, with every lost race
    // counted zero times, and the registry grows by exactly 1600.
    EXPECT_EQ(registered.load(), kThreads * kKeysPerThread);
    EXPECT_EQ(CObjectsFactory::Instance()->GetCount(), countBefore + kThreads * kKeysPerThread);
    // Every one of the 1600 creations, one per iteration, must have succeeded while registration
    // was running.
    EXPECT_EQ(created.load(), kThreads * kKeysPerThread);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
