// The validator's allocation probe sees the module's allocations on the probing thread only.
#include "orvane-host/AllocationProbe.h"
#include "orvane-host/Session.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

TEST(AllocationProbeTest, CountsTheModulesAllocationsOnItsThreadOnly)
{
    CModule module(ZEPHAL_MODULE_PATH);
    CInstance instance(module, 2, 48000.0f);
    {
        CAllocationProbe probe;
        instance.GetCurves();  // the module copies each curve it answers
        EXPECT_GT(probe.GetCount(), 0);
    }
    std::thread other([&] { instance.GetCurves(); });  // the thread's start allocates here
    CAllocationProbe probe;
    other.join();
    EXPECT_EQ(probe.GetCount(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
