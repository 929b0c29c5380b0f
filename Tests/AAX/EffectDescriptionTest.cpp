/*
 * Tests the AAX effect description helpers: the stem format chosen for each channel count, how
 * zero channel counts are filled in, the shortened lines of the plug-in name, the components a
 * registering host sees for filters of several layouts, and that registration without a filter
 * adds no effect. The cases run against the shared test plug-in, whose filter factory is set for
 * each case and reset afterwards.
 */
#include "AAX/EffectDescription.h"
#include "AAX/StemFormats.h"
#include "DSP/ProcessInfo.h"
#include "support/InstanceFixture.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

TEST(StemFormatTest, FormatsByChannelCount)
{
    // Counts 1 to 6 each get their own format, while 0 and 9 both get the same value.
    const std::pair<int, int32_t> table[] = {
        {0, int32_t(0xFF9C0000)}, {1, 0x1}, {2, 0x10002}, {3, 0x20003}, {4, 0x40004}, {5, 0x50005}, {6, 0x60006},
        {9, int32_t(0xFF9C0000)}};
    for (auto [channels, format] : table)
        EXPECT_EQ(StemFormatForChannels(channels), format) << channels;
}

TEST(StemFormatTest, ZeroCountsTakeTheOtherOrTwo)
{
    const struct
    {
        int m_In, m_Out, m_ExpectedIn, m_ExpectedOut;
    } table[] = {{2, 0, 2, 2}, {0, 1, 1, 1}, {0, 0, 2, 2}, {1, 1, 1, 1}, {3, 4, 3, 4}};
    for (const auto& row : table) {
        Zephal::Audio::DSP::CProcessInfo process(row.m_In, row.m_Out);
        // Starting at -1 catches a call that fails to write either count.
        int inputs = -1;
        int outputs = -1;
        GetStemChannelCounts(process, inputs, outputs);
        EXPECT_EQ(inputs, row.m_ExpectedIn);
        EXPECT_EQ(outputs, row.m_ExpectedOut);
    }
}

TEST(PluginNameTest, LayoutWordsOnlyInTheFirstLineAndEveryLineShortened)
{
    const struct
    {
        const char* m_Product;
        const char* m_Lines;
    } table[] = {
        {"Vellmar's Orvane Multi", "Vellmar's Orvane Multi\nVX Orvane Multi\nVXOrnMlt"},
        // The rightmost space goes first; parentheses survive every pass.
        {"Vellmar's Meter (Stereo)", "Vellmar's Meter S\nVX Meter(Stereo)\nVXM(Str)"},
        // Line 1 is shortened too: 33 characters become 31 without their two rightmost spaces.
        {"Vellmar's Spectrum Multi Analyser", "Vellmar's SpectrumMultiAnalyser\nVXSpctrmMltAnlsr\nVXSMAnlr"},
    };
    // The variants come back as one string of lines joined by newlines, from the full name down to
    // the shortest.
    for (const auto& row : table)
        EXPECT_EQ(std::string(GetPluginNameVariants(row.m_Product)), row.m_Lines) << row.m_Product;
    EXPECT_EQ(std::string(GetHostPluginName("MAAXi", 16)), "Mi");
}

struct CLayoutCase
{
    int m_Inputs;
    int m_Outputs;
    std::vector<std::pair<int32_t, int32_t>> m_Stems;  // in and out, per component
};

class ComponentLayoutTest : public ::testing::TestWithParam<CLayoutCase>
{
protected:
    void TearDown() override { ResetTestPlugin(); }
};

TEST_P(ComponentLayoutTest, DescribesTheMainAndTheMonoComponent)
{
    // The filter is built from the case's counts when the host registers.
    TestPlugin().m_MakeFilter = [] { return new CProbeFilter(GetParam().m_Inputs, GetParam().m_Outputs); };
    CHost host(LinkedExports());
    ASSERT_EQ(host.Register(), 0);
    const auto& components = host.GetDescription().m_Effects.at(0).m_Components;
    // Stereo, or zero filled in to two, gets two components, the second in mono; mono alone gets
    // one.
    ASSERT_EQ(components.size(), GetParam().m_Stems.size());
    for (size_t i = 0; i < components.size(); ++i) {
        EXPECT_EQ(components[i].GetProperty(Property::kInputStemFormat), GetParam().m_Stems[i].first);
        EXPECT_EQ(components[i].GetProperty(Property::kOutputStemFormat), GetParam().m_Stems[i].second);
        // The index property has a default of -1 here, so a missing index fails the comparison
        // instead of matching 0.
        EXPECT_EQ(components[i].GetProperty(Property::kComponentIndex, -1), int32_t(i));
        // Every component carries exactly seven fields.
        EXPECT_EQ(components[i].m_Fields.size(), 7u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComponentLayoutTest,
                         ::testing::Values(CLayoutCase{2, 0, {{0x10002, 0x10002}, {0x1, 0x1}}},
                                           CLayoutCase{1, 1, {{0x1, 0x1}}},
                                           CLayoutCase{0, 0, {{0x10002, 0x10002}, {0x1, 0x1}}}));

TEST(RegistrationTest, WithoutAFilterNothingIsAdded)
{
    // A factory that answers null leaves the description with no filter to describe.
    TestPlugin().m_MakeFilter = []() -> Zephal::Audio::DSP::IFilter* { return nullptr; };
    CHost host(LinkedExports());
    EXPECT_EQ(host.Register(), 0);  // the description's failure does not fail registration
    EXPECT_TRUE(host.GetDescription().m_Effects.empty());
    ResetTestPlugin();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
