#include "AAX/Ext/ExtEffectParameters.h"
#include "Support/AllocationCounter.h"
#include "support/InstanceFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;
using Zephal::TestSupport::CFailingAllocations;

constexpr int32_t kControls = AAXExtEffectParameters::kControlsChunkId;

CHostChunkHeader* Header(std::vector<unsigned char>& record)
{
    return reinterpret_cast<CHostChunkHeader*>(record.data());
}

struct GuardedCase
{
    const char* name;
    std::function<int32_t(CAAXPluginParameters&, std::vector<std::vector<unsigned char>>&)> call;
};

// Operations the host calls that allocate; the saved chunks are the controls and the state chunk.
// (The state chunk's operations are left out: the XML library under them leaks what it had built
// when an allocation fails.)
const GuardedCase kGuardedCases[] = {
    {"controls chunk restore", [](auto& p, auto& chunks) { return p.RestoreStateChunk(kControls, Header(chunks[0])); }},
    {"value text",
     [](auto& p, auto&) {
         AAX_CString text;
         return p.GetParameterValueText("P1", &text, 32);
     }},
};

class GuardedOperationsTest : public InstanceFixture, public ::testing::WithParamInterface<GuardedCase>
{
};

// Fails the first allocation of the operation, then the second, and so on until it runs through:
// every failed run answers the host's error code for an exception, and the object still answers
// the operation afterwards.
TEST_P(GuardedOperationsTest, FailedAllocationAnswersTheHostErrorCode)
{
    m_Instance->SetParameterNormalized("P1", 0.75);
    auto chunks = m_Instance->SaveChunks();
    ASSERT_EQ(chunks.size(), 2u);
    const GuardedCase& c = GetParam();
    int failedRuns = 0;
    for (int64_t succeeding = 0;; ++succeeding) {
        int32_t result = 0;
        int64_t failures = 0;
        {
            CFailingAllocations failing(succeeding);
            result = c.call(Parameters(), chunks);
            failures = failing.GetFailureCount();
        }
        if (failures == 0) {
            EXPECT_EQ(result, Result::kSuccess) << "with every allocation granted";
            break;
        }
        EXPECT_EQ(result, Result::kUnexpected) << "allocation " << succeeding << " failed";
        ++failedRuns;
        ASSERT_LT(succeeding, 100000) << "the operation never completes";
    }
    EXPECT_GT(failedRuns, 0) << "the operation allocates nothing: no guard is needed";
    EXPECT_EQ(c.call(Parameters(), chunks), Result::kSuccess);
}

INSTANTIATE_TEST_SUITE_P(HostCalls, GuardedOperationsTest, ::testing::ValuesIn(kGuardedCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        ch = ch == ' ' ? '_' : ch;
    return name;
});

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
