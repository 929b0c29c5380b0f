// The strongest-frequency search of the summary: the DC bin takes part only when nothing else is
// above the floor, and the settings of a run hold from its first block.
#include "orvane-host/Commands.h"
#include "orvane-host/RenderJob.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

struct CPeakCase
{
    const char* m_Name;
    std::vector<float> m_Values;  // at 0, 100, 200, ... Hz
    std::vector<double> m_Expected;
    bool m_FirstIsDC = false;
};

std::ostream& operator<<(std::ostream& out, const CPeakCase& peakCase)
{
    return out << peakCase.m_Name;
}

class StrongestPeaksTest : public ::testing::TestWithParam<CPeakCase>
{
};

TEST_P(StrongestPeaksTest, FindsTheLocalMaximaStrongestFirst)
{
    const CPeakCase& peakCase = GetParam();
    std::vector<double> frequencies;
    for (size_t i = 0; i < peakCase.m_Values.size(); ++i)
        frequencies.push_back(100.0 * double(i));
    const std::vector<CPeak> peaks = StrongestPeaks(frequencies, peakCase.m_Values, 3);
    std::vector<double> found;
    for (const CPeak& peak : peaks)
        found.push_back(peak.m_Frequency);
    EXPECT_EQ(found, peakCase.m_Expected);
    if (!peaks.empty()) {
        EXPECT_EQ(peaks.front().m_DC, peakCase.m_FirstIsDC);
    }
}

const float kFloor = kFloorDecibels;
const float kNaN = NAN;

INSTANTIATE_TEST_SUITE_P(
    Cases, StrongestPeaksTest,
    ::testing::Values(CPeakCase{"DCLeftOutBesideOtherBins", {-10, -50, -60, -40, -70}, {300, 100}},
                      CPeakCase{"RisingFromDCCountsItsFirstBin", {-10, -20, -30}, {100}},
                      CPeakCase{"DCAloneAboveTheFloor", {-30, kFloor, kFloor}, {0}, true},
                      CPeakCase{"EverythingAtTheFloor", {kFloor, kFloor, kFloor}, {}},
                      CPeakCase{"NaNIsNoPeak", {kNaN, -20, kNaN, -40, -50}, {100, 300}},
                      CPeakCase{"PlateauCountsOnce", {-90, -20, -20, -50, -10}, {400, 100}},
                      CPeakCase{"AtMostThree", {-90, -10, -50, -20, -50, -30, -50, -40}, {100, 300, 500}}),
    [](const auto& info) { return std::string(info.param.m_Name); });

constexpr double kRate = 48000.0;

CRenderResult RenderThrough(const std::vector<std::vector<float>>& channels, const std::string& precision,
                            std::vector<std::pair<std::string, std::string>> settings = {})
{
    CModule module(ZEPHAL_MODULE_PATH);
    CInstance instance(module, 2, float(kRate));
    instance.SetParameter("Precision", precision);
    for (const auto& [name, value] : settings)
        instance.SetParameter(name, value);
    auto source = MakeMemorySource(channels, kRate);
    CRenderSettings render;
    for (int curve = 0; curve < int(instance.GetCurves().size()); ++curve)
        render.m_Curves.push_back(curve);
    return CRenderJob(instance, *source, render, nullptr).Run();
}

// Noise and tones below the first bin spread into bin 1 and beyond: the summary names a frequency
// there, never the DC bin (it read "peak 0.0 Hz" for both).
TEST(PeakSearchTest, NoiseAndLowTonesPeakAboveTheDCBin)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> noise(static_cast<size_t>(kRate), 0.0f);
    for (float& sample : noise)
        sample = uniform(random);
    const struct
    {
        const char* m_Name;
        std::vector<float> m_Samples;
        const char* m_Precision;
    } cases[] = {{"noise", noise, "5"},
                 {"a 20 Hz tone at Precision 1", MakeTone(20.0, 1.0, kRate, 1).m_Channels[0], "1"},
                 {"a 5 Hz tone at Precision 5", MakeTone(5.0, 1.0, kRate, 1).m_Channels[0], "5"}};
    for (const auto& c : cases) {
        const CRenderResult result = RenderThrough({c.m_Samples, c.m_Samples}, c.m_Precision);
        for (size_t curve = 0; curve < result.m_Names.size(); ++curve) {
            ASSERT_FALSE(result.m_Peaks[curve].empty()) << c.m_Name << ", " << result.m_Names[curve];
            EXPECT_FALSE(result.m_Peaks[curve].front().m_DC) << c.m_Name << ", " << result.m_Names[curve];
            EXPECT_GT(result.m_Peaks[curve].front().m_Frequency, 0.0) << c.m_Name << ", " << result.m_Names[curve];
        }
    }
}

// Bypassed from the start, the analyser never sees the tone: every curve stays at the floor (the
// first block used to be analysed during the bypass crossfade: -12.9 dB on the Max curves).
TEST(PeakSearchTest, BypassSetBeforeRenderingHoldsFromTheFirstBlock)
{
    const CSignal tone = MakeTone(1000.0, 0.5, kRate, 2);
    const CRenderResult result = RenderThrough(tone.m_Channels, "5", {{"Bypass", "On"}});
    for (size_t curve = 0; curve < result.m_Names.size(); ++curve) {
        EXPECT_TRUE(result.m_Peaks[curve].empty())
            << result.m_Names[curve] << " peaks at " << result.m_Peaks[curve].front().m_Level << " dB";
    }
}

// A Precision from --set or --preset holds from the first snapshot: the bin columns start once, at
// that Precision's bins, with no header for the default Precision's before it.
TEST(PeakSearchTest, PresetAndSettingsHoldFromTheFirstSnapshot)
{
    const struct
    {
        std::vector<std::string> m_Options;
        const char* m_Second;  // the second column's frequency: the bin spacing
    } cases[] = {{{"--set", "Precision=10"}, "2.93"}, {{"--preset", "High Resolution"}, "11.72"}};
    for (const auto& c : cases) {
        Zephal::TestSupport::CScratchFolder folder;
        const std::string csv = folder.GetPath() + "/c.csv";
        std::vector<std::string> arguments = {ZEPHAL_MODULE_PATH, "--tone", "1000",   "--rate",   "48000",
                                              "--seconds",        "0.2",    "--bins", "--curves", csv};
        arguments.insert(arguments.end(), c.m_Options.begin(), c.m_Options.end());
        std::ostringstream out;
        std::ostringstream warnings;
        ASSERT_EQ(Render(arguments, out, warnings, false), 0);
        std::ifstream in(csv);
        int headers = 0;
        std::string first;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("time_s,", 0) == 0 && headers++ == 0)
                first = line;
        }
        EXPECT_EQ(headers, 1) << c.m_Options.back();
        EXPECT_EQ(first.rfind(std::string("time_s,curve,0.00,") + c.m_Second + ",", 0), 0u) << first.substr(0, 60);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
