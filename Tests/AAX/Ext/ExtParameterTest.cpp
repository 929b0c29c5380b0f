/*
 * Tests the linear taper and the extended parameter on their own, without a host instance:
 * clamping, mapping between real and normalized values, step positions, shortened names, text
 * conversion and identifier length. A second fixture attaches a recording automation delegate that
 * does not echo, through its proxy. With it, the tests show that SetValue only asks the host, that
 * UpdateNormalizedValue is what writes the value, and when a current-value post is made.
 */
#include "AAXHost/HostRuntimeObjects.h"
#include "support/TestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

TEST(LinearTaperTest, ConstrainsMapsAndSurvivesADegenerateRange)
{
    // Over -10..10, NaN clamps to the minimum and 20 to 10. Normalized 0.75 maps to -10 + 0.75 *
    // 20 = 5 and 2.0 clamps to 10. Real 0 sits halfway at 0.5, and -30 clamps to 0.
    AAX_CLinearTaperDelegate<float> taper(-10.0f, 10.0f);
    EXPECT_EQ(taper.ConstrainRealValue(NAN), -10.0f);
    EXPECT_EQ(taper.ConstrainRealValue(20.0f), 10.0f);
    EXPECT_EQ(taper.NormalizedToReal(0.75), 5.0f);
    EXPECT_EQ(taper.NormalizedToReal(2.0), 10.0f);
    EXPECT_DOUBLE_EQ(taper.RealToNormalized(0.0f), 0.5);
    EXPECT_DOUBLE_EQ(taper.RealToNormalized(-30.0f), 0.0);
    // A zero-width range maps every real value to 0 and every normalized value to 3 without
    // failing on the zero width.
    AAX_CLinearTaperDelegate<float> point(3.0f, 3.0f);
    EXPECT_EQ(point.RealToNormalized(3.0f), 0.0);
    EXPECT_EQ(point.NormalizedToReal(0.4), 3.0f);
    // The clone keeps the original range.
    std::unique_ptr<AAX_ITaperDelegate<float>> copy(taper.Clone());
    EXPECT_EQ(copy->GetMaximumValue(), 10.0f);
}

TEST(ExtParameterTest, StepsFollowTheStepCount)
{
    // Range 1..10 with default 5; with no step count set, the step value is 0.
    std::unique_ptr<AAXExtParameter<float>> parameter(MakeParameter("P1", "Precision", 1, 10, 5));
    EXPECT_EQ(parameter->GetStepValue(), 0u);
    // Ten steps over 1..10 lie one unit apart, so 5 is step 4, step 9 is 10, and step 20 clamps to
    // 10.
    parameter->SetNumberOfSteps(10);
    EXPECT_EQ(parameter->GetStepValue(), 4u);
    parameter->SetStepValue(9);
    EXPECT_EQ(parameter->GetValue(), 10.0f);
    parameter->SetStepValue(20);
    EXPECT_EQ(parameter->GetValue(), 10.0f);
}

TEST(ExtParameterTest, ShortenedNamePicksTheLongestThatFits)
{
    // Without variants the full name is returned for any limit. Once variants exist the longest
    // one that fits wins: 6 gives Freq, 8 gives Frequenc and 9 the full Frequency. A limit that
    // nothing fits, such as 3, still gives Freq, the shortest variant.
    std::unique_ptr<AAXExtParameter<float>> parameter(MakeParameter("P1", "Frequency", 0, 1, 0));
    EXPECT_STREQ(parameter->ShortenedName(3).Get(), "Frequency");  // no short names yet
    parameter->AddShortenedName(AAX_CString("Freq"));
    parameter->AddShortenedName(AAX_CString("Frequenc"));
    EXPECT_STREQ(parameter->ShortenedName(6).Get(), "Freq");
    EXPECT_STREQ(parameter->ShortenedName(3).Get(), "Freq");
    EXPECT_STREQ(parameter->ShortenedName(8).Get(), "Frequenc");
    EXPECT_STREQ(parameter->ShortenedName(9).Get(), "Frequency");
    parameter->ClearShortenedNames();
    EXPECT_STREQ(parameter->ShortenedName(3).Get(), "Frequency");
}

TEST(ExtParameterTest, TextConversionsReportRangeAndMaximumLength)
{
    // Range 0..100 at 50, so text with a 3-character limit is "50.". Out-of-range 150 answers
    // false yet writes the clamped 1.0, and text that is not a number answers false.
    std::unique_ptr<AAXExtParameter<float>> parameter(MakeParameter("P1", "Gain", 0, 100, 50));
    AAX_CString text;
    EXPECT_TRUE(parameter->GetValueString(3, &text));
    EXPECT_STREQ(text.Get(), "50.");
    double normalized = -1;
    EXPECT_FALSE(parameter->GetNormalizedValueFromString(AAX_CString("150"), &normalized));
    EXPECT_EQ(normalized, 1.0);
    EXPECT_FALSE(parameter->GetNormalizedValueFromString(AAX_CString("abc"), &normalized));
    EXPECT_FALSE(parameter->SetValueFromString(AAX_CString("abc")));
    EXPECT_TRUE(parameter->SetValueFromString(AAX_CString("25")));
    EXPECT_EQ(parameter->GetValue(), 25.0f);
    bool flag = false;
    int32_t integer = 0;
    double wide = 0;
    // This float parameter answers false to every typed getter and to SetValueWithDouble.
    EXPECT_FALSE(parameter->GetValueAsBool(&flag));
    EXPECT_FALSE(parameter->GetValueAsInt32(&integer));
    EXPECT_FALSE(parameter->GetValueAsDouble(&wide));
    EXPECT_FALSE(parameter->SetValueWithDouble(1.0));
}

TEST(ExtParameterTest, LongIdentifiersAreCutToTheField)
{
    // A 40-character identifier keeps only its first 31 characters.
    const std::string longId(40, 'x');
    std::unique_ptr<AAXExtParameter<float>> parameter(MakeParameter(longId.c_str(), "N", 0, 1, 0));
    EXPECT_EQ(std::string(parameter->Identifier()), std::string(31, 'x'));
}

// A parameter with a recording automation delegate that does not echo, as when the host is slow.
class ParameterAutomationTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: the record before the host delegate that records
    // into it, and the proxy before the parameter that uses it. The parameter is destroyed first,
    // so it never outlives the proxy.
    ParameterAutomationTest()
        : m_HostDelegate(new CHostAutomationDelegate(m_Record, false)), m_Delegate(m_HostDelegate),
          m_Parameter(MakeParameter("P1", "Gain", 0, 10, 5))
    {
        m_HostDelegate->Release();  // the proxy holds its own reference
        // Setting the delegate registers P1 with the host.
        m_Parameter->SetAutomationDelegate(&m_Delegate);
    }

    CCallRecord m_Record;
    CHostAutomationDelegate* m_HostDelegate;
    AAXExtAutomationDelegate m_Delegate;
    std::unique_ptr<AAXExtParameter<float>> m_Parameter;
};

TEST_F(ParameterAutomationTest, SetValueAsksTheHostAndWaitsForItsAnswer)
{
    EXPECT_EQ(m_HostDelegate->GetRegistered(), std::vector<std::string>{"P1"});
    m_Record.Clear();
    // The host does not echo, so the value stays 5 after the touch, set-value and release requests
    // (positions 7, 5, 8). Only the later update writes 0.8 * 10 = 8.
    m_Parameter->SetValue(8.0f);
    EXPECT_EQ(m_Parameter->GetValue(), 5.0f);
    std::vector<int> positions;
    for (const CHostCall& call : m_Record.GetCalls())
        positions.push_back(call.m_Position);
    EXPECT_EQ(positions, (std::vector<int>{7, 5, 8}));
    m_Parameter->UpdateNormalizedValue(0.8);
    EXPECT_EQ(m_Parameter->GetValue(), 8.0f);
}

TEST_F(ParameterAutomationTest, RepeatedUpdatePostsNothingExceptAfterATaperChange)
{
    m_Parameter->UpdateNormalizedValue(0.5);  // the first update after construction reports itself
    m_Record.Clear();
    m_Parameter->UpdateNormalizedValue(0.5);
    EXPECT_EQ(m_Record.Count("AutomationDelegate", 6), 0);
    // Swapping the taper keeps normalized 0.5, so the value becomes 0.5 * 20 = 10; one
    // current-value post (position 6) reports it.
    m_Parameter->SetTaperDelegate(AAX_CLinearTaperDelegate<float>(0, 20), false);
    EXPECT_EQ(m_Record.Count("AutomationDelegate", 6), 1);
    EXPECT_EQ(m_Parameter->GetValue(), 10.0f);  // the position stays, the value follows the new range
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
