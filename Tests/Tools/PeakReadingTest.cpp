// The summary and the CSV read a spectrum at the analyser's own bins: a tone is reported within one
// bin and 0.5 dB of a transform of the same frames computed here, at every Precision, and narrow
// peaks survive into the CSV.
#include "orvane-host/Commands.h"
#include "orvane-host/RenderJob.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

constexpr double kRate = 48000.0;
constexpr float kAmplitude = 0.5f;

// The level in dB of bin k of the Hann-windowed transform of the size samples ending at end, scaled
// as the analyser scales power (a full-scale sine in the middle of a bin reads -6.02 dB).
double ReferenceLevel(const std::vector<float>& samples, size_t end, int size, int k)
{
    std::complex<double> sum = 0.0;
    const size_t first = end - size_t(size);
    for (int i = 0; i < size; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (size - 1));
        sum += window * double(samples[first + size_t(i)]) *
               std::polar(1.0, -2.0 * std::numbers::pi * double(k) * i / size);
    }
    return 10.0 * std::log10(4.0 * std::norm(sum) / (double(size) * size) + 1e-30);
}

struct CReference
{
    std::vector<int> m_PeakBins;  // the strongest bin of each frame examined
    double m_Lowest = 1e9;        // the range of the strongest bins' levels
    double m_Highest = -1e9;
};

// The frames that may have been published last: ends spread over one period of the tone.
CReference Reference(const std::vector<float>& samples, double frequency, int size)
{
    CReference reference;
    const int bins = size / 2 + 1;
    const int centre = int(std::lround(frequency * size / kRate));
    const size_t period = size_t(std::ceil(kRate / frequency));
    for (int phase = 0; phase < 12; ++phase) {
        const size_t end = samples.size() - period * size_t(phase) / 12;
        int best = 0;
        double level = -1e9;
        for (int k = std::max(0, centre - 3); k <= std::min(bins - 1, centre + 3); ++k) {
            const double at = ReferenceLevel(samples, end, size, k);
            if (at > level) {
                level = at;
                best = k;
            }
        }
        reference.m_PeakBins.push_back(best);
        reference.m_Lowest = std::min(reference.m_Lowest, level);
        reference.m_Highest = std::max(reference.m_Highest, level);
    }
    return reference;
}

class PeakReadingTest : public ::testing::TestWithParam<std::tuple<int, double>>
{
};

TEST_P(PeakReadingTest, ToneIsReportedWithinOneBinAndHalfADecibel)
{
    const auto [precision, frequency] = GetParam();
    const CSignal tone = MakeTone(frequency, 1.0, kRate, 2, kAmplitude);
    CModule module(ZEPHAL_MODULE_PATH);
    CInstance instance(module, 2, float(kRate));
    instance.SetParameter("Precision", std::to_string(precision));
    auto source = MakeMemorySource(tone.m_Channels, kRate);
    CRenderSettings settings;
    settings.m_Curves = {0};  // the left channel's instant spectrum
    const CRenderResult result = CRenderJob(instance, *source, settings, nullptr).Run();
    ASSERT_FALSE(result.m_Peaks.front().empty());
    const CPeak peak = result.m_Peaks.front().front();
    const int size = 1 << (precision + 4);
    ASSERT_EQ(result.m_TransformSize, size);
    const CReference reference = Reference(tone.m_Channels.front(), frequency, size);
    const double binWidth = kRate / size;
    double nearest = 1e9;
    for (int bin : reference.m_PeakBins)
        nearest = std::min(nearest, std::abs(peak.m_Frequency - bin * binWidth));
    EXPECT_LE(nearest, binWidth) << "reported " << peak.m_Frequency << " Hz";
    EXPECT_GE(peak.m_Level, reference.m_Lowest - 0.5);
    EXPECT_LE(peak.m_Level, reference.m_Highest + 0.5);
}

INSTANTIATE_TEST_SUITE_P(PrecisionsAndTones, PeakReadingTest,
                         ::testing::Combine(::testing::Range(1, 11),
                                            ::testing::Values(100.0, 440.0, 1000.0, 5000.0, 12000.0, 20000.0)),
                         [](const auto& info) {
                             return "Precision" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::to_string(int(std::get<1>(info.param))) + "Hz";
                         });

// The lines of a CSV written by the render command for a tone, read by the instant curve of the
// left channel.
std::vector<std::string> CsvLines(const std::vector<std::string>& options, const std::string& tone = "2000",
                                  const std::string& precision = "10")
{
    Zephal::TestSupport::CScratchFolder folder;
    const std::string csv = folder.GetPath() + "/c.csv";
    std::vector<std::string> arguments = {
        ZEPHAL_MODULE_PATH,    "--tone",   tone, "--rate", "48000", "--set", "Precision=" + precision, "--curve",
        "Instant Spectrum(1)", "--curves", csv};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::ostringstream out;
    std::ostringstream warnings;
    EXPECT_EQ(Render(arguments, out, warnings, false), 0);
    std::ifstream in(csv);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The strongest value of the curve's last row in such a CSV.
float StrongestInCsv(const std::vector<std::string>& options, const std::string& tone = "2000",
                     const std::string& precision = "10")
{
    std::string last;
    for (const std::string& line : CsvLines(options, tone, precision)) {
        if (line.rfind("time_s,", 0) != 0)  // not a header line
            last = line;
    }
    std::istringstream row(last.substr(last.find("\",") + 2));
    float strongest = -1e9f;
    std::string cell;
    while (std::getline(row, cell, ','))
        strongest = std::max(strongest, std::stof(cell));
    return strongest;
}

TEST(PeakReadingCsvTest, NarrowPeaksSurviveIntoTheCsv)
{
    // A -6 dBFS sine of amplitude 0.5 reads -12.04 dB less at most the 1.42 dB between two bins.
    for (const auto& options : {std::vector<std::string>{"--bins"}, std::vector<std::string>{"--bins", "--final"},
                                std::vector<std::string>{"--points", "20000", "--final"}}) {
        const float strongest = StrongestInCsv(options);
        EXPECT_GT(strongest, -13.6f) << options.front();
        EXPECT_LT(strongest, -11.5f) << options.front();
    }
}

// The default columns each report the strongest bin of their band: a tone between two columns keeps
// its level at every Precision and column count (it read -80 dB and lower when the columns sampled
// the curve at their own frequencies).
TEST(PeakReadingCsvTest, EveryColumnCountKeepsATonesLevel)
{
    const struct
    {
        const char* m_Tone;
        const char* m_Precision;
        const char* m_Points;
    } cases[] = {{"2000", "8", "64"}, {"16000", "10", "64"}, {"2000", "10", "7"},
                 {"440", "9", "64"},  {"19000", "10", "1"},  {"1000", "3", "500"}};
    for (const auto& c : cases) {
        const float strongest = StrongestInCsv({"--final", "--points", c.m_Points}, c.m_Tone, c.m_Precision);
        EXPECT_GT(strongest, -13.6f) << c.m_Tone << " Hz at Precision " << c.m_Precision << ", " << c.m_Points;
        EXPECT_LT(strongest, -11.5f) << c.m_Tone << " Hz at Precision " << c.m_Precision << ", " << c.m_Points;
    }
}

TEST(PeakReadingCsvTest, HeaderSaysWhatAColumnReports)
{
    const std::vector<std::string> points = CsvLines({"--final", "--points", "3"});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], "time_s,curve (strongest bin of the band around each Hz),10.00,469.04,22000.00");
    const std::vector<std::string> bins = CsvLines({"--final", "--bins"});
    EXPECT_EQ(bins[0].rfind("time_s,curve,0.00,2.93,", 0), 0u) << bins[0].substr(0, 60);
}

TEST(PeakReadingCsvTest, BinColumnsAreTheTransformsFrequencies)
{
    Zephal::TestSupport::CScratchFolder folder;
    const std::string csv = folder.GetPath() + "/c.csv";
    std::ostringstream out;
    std::ostringstream warnings;
    ASSERT_EQ(Render({ZEPHAL_MODULE_PATH, "--tone", "1000", "--rate", "48000", "--bins", "--final", "--curves", csv},
                     out, warnings, false),
              0);
    std::ifstream in(csv);
    std::string header;
    std::getline(in, header);
    // Precision 5: 512 samples, so 93.75 Hz apart, from 0 Hz up to 22 kHz.
    EXPECT_EQ(header.rfind("time_s,curve,0.00,93.75,187.50,281.25,", 0), 0u) << header.substr(0, 80);
    int rows = 0;
    std::string line;
    while (std::getline(in, line))
        ++rows;
    EXPECT_EQ(rows, 12);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
