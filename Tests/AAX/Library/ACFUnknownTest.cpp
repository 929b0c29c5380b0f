/*
 * Tests reference counting and interface lookup on the effect-parameters and GUI objects. A new
 * object holds no reference until AddRef or a successful query gives it one, and ACFCanUnloadNow
 * rises and falls with live objects. Each supported query adds exactly one reference, while an
 * unsupported one adds none and nulls the output.
 */
#include "AAX/EntryPoints.h"
#include "support/TestEffect.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

TEST(ACFUnknownTest, FirstReferenceThenLastReleaseDestroysOnce)
{
    // The object reports its destruction through this counter.
    int destructions = 0;
    IACFUnknown* object = static_cast<AAX_IACFEffectParameters*>(new CTestEffectParameters({}, &destructions));
    void* answer = nullptr;
    // The query gives the first reference, so a single Release returns 0 and destroys the object
    // exactly once.
    ASSERT_EQ(object->QueryInterface(Uid::kEffectParameters, &answer), 0);
    auto* parameters = static_cast<AAX_IACFEffectParameters*>(answer);
    EXPECT_EQ(parameters->Release(), 0u);
    EXPECT_EQ(destructions, 1);
}

TEST(ACFUnknownTest, CanUnloadNowCountsLiveObjects)
{
    // Counts are compared with this starting value, since other live objects may already exist.
    const int32_t before = ACFCanUnloadNow(nullptr);
    auto* parameters = new CTestEffectParameters;
    auto* gui = new CTestEffectGUI;
    parameters->AddRef();
    gui->AddRef();
    EXPECT_EQ(ACFCanUnloadNow(nullptr), before + 2);
    parameters->Release();
    EXPECT_EQ(ACFCanUnloadNow(nullptr), before + 1);
    gui->Release();
    EXPECT_EQ(ACFCanUnloadNow(nullptr), before);
}

struct CQuery
{
    const char* m_Name;
    CACFUID m_Iid;
    bool m_OnParameters;
    int32_t m_Result;
};

class QueryInterfaceTest : public ::testing::TestWithParam<CQuery>
{
};

// The answer is preset to a non-null value so a failure is seen to clear it. On success the count
// goes from 1 to 2, and releasing the answer returns it to 1 before teardown.
TEST_P(QueryInterfaceTest, AnswersOfferedInterfacesWithOneReference)
{
    const CQuery& query = GetParam();
    auto* parameters = new CTestEffectParameters;
    auto* gui = new CTestEffectGUI;
    parameters->AddRef();
    gui->AddRef();
    CACFUnknown& object = query.m_OnParameters ? static_cast<CACFUnknown&>(*parameters) : *gui;
    void* answer = &answer;
    EXPECT_EQ(object.InternalQueryInterface(query.m_Iid, &answer), query.m_Result);
    if (query.m_Result == 0) {
        EXPECT_NE(answer, nullptr);
        EXPECT_EQ(object.GetReferenceCount(), 2);
        static_cast<IACFUnknown*>(answer)->Release();
    } else {
        EXPECT_EQ(answer, nullptr);
        EXPECT_EQ(object.GetReferenceCount(), 1);
    }
    parameters->Release();
    gui->Release();
}

// Each object answers the unknown id and its own interface; the other object's id answers
// 0x80000004.
INSTANTIATE_TEST_SUITE_P(Cases, QueryInterfaceTest,
                         ::testing::Values(CQuery{"ParametersUnknown", Uid::kUnknown, true, 0},
                                           CQuery{"ParametersOwn", Uid::kEffectParameters, true, 0},
                                           CQuery{"ParametersForeign", Uid::kEffectGUI, true, int32_t(0x80000004)},
                                           CQuery{"GUIUnknown", Uid::kUnknown, false, 0},
                                           CQuery{"GUIOwn", Uid::kEffectGUI, false, 0},
                                           CQuery{"GUIForeign", Uid::kController, false, int32_t(0x80000004)}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

// Asked for the unknown id, the object answers its controlling unknown. With no earlier AddRef
// that answer holds the only reference, so its Release returns 0.
TEST(ACFUnknownTest, UnknownQueryAnswersTheInnerInterface)
{
    auto* parameters = new CTestEffectParameters;
    void* answer = nullptr;
    ASSERT_EQ(parameters->InternalQueryInterface(Uid::kUnknown, &answer), 0);
    EXPECT_EQ(answer, parameters->GetControllingUnknown());
    EXPECT_EQ(static_cast<IACFUnknown*>(answer)->Release(), 0u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
