// The CSV's band columns against a plain reading of the same state: every bin of the curve read
// at once as the analyser holds it, each column the strongest bin of its band (or the curve at its
// frequency when its band holds none), written alike. However the render job reads its bins, it
// must give these cells.
#include "orvane-host/RenderJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

class CStringSink final : public ITextSink
{
public:
    void Write(std::string_view bytes) override { m_Text.append(bytes); }
    std::string m_Text;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The row's cells after the time and the curve's name.
std::string CellsOf(const std::string& row)
{
    const size_t nameEnd = row.find("\",");
    return nameEnd == std::string::npos ? std::string() : row.substr(nameEnd + 2);
}

// The cells a plain reading gives: all bins read, each band's strongest (NaN losing to numbers).
std::string PlainCells(const CInstance& instance, int curve, const std::vector<double>& columns, double rate)
{
    const ZephalExt::AAXHost::CHostCurveGrid grid = instance.GetCurveGrid(curve);
    const CReadPoints bins = AnalysisBins(grid, rate);
    std::vector<float> values(bins.m_At.size());
    EXPECT_TRUE(instance.ReadCurveSamples(curve, grid, 0, values.data(), int(values.size())));
    const CColumnBands bands = MakeColumnBands(columns, bins.m_Frequencies, std::min(22000.0, rate / 2));
    CTextBuffer cells;
    for (size_t i = 0; i < columns.size(); ++i) {
        float strongest = NAN;
        if (bands.m_First[i] == bands.m_End[i]) {
            const float at = float(columns[i]);
            instance.ReadCurve(curve, &at, &strongest, 1);
        }
        for (int k = bands.m_First[i]; k < bands.m_End[i]; ++k) {
            const float value = values[size_t(k)];
            if (!std::isnan(value) && (std::isnan(strongest) || value > strongest))
                strongest = value;
        }
        if (i > 0)
            cells.Append(',');
        cells.AppendFixed(strongest, 2);
    }
    return cells.GetText();
}

struct CBandCase
{
    const char* m_Precision;
    int m_Points;
    double m_Rate;
};

class BandColumnsTest : public ::testing::TestWithParam<CBandCase>
{
};

TEST_P(BandColumnsTest, EveryCellIsTheStrongestBinOfAPlainReading)
{
    const CBandCase& c = GetParam();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<std::vector<float>> noise(2, std::vector<float>(size_t(c.m_Rate / 2)));
    for (auto& channel : noise)
        for (float& sample : channel)
            sample = uniform(random);
    CModule module(ZEPHAL_MODULE_PATH);
    CInstance instance(module, 2, float(c.m_Rate));
    instance.SetParameter("Precision", c.m_Precision);
    auto source = MakeMemorySource(noise, c.m_Rate);
    CRenderSettings settings;
    settings.m_Points = c.m_Points;
    settings.m_FinalOnly = true;  // the instance keeps the state the rows were read from
    for (size_t i = 0; i < instance.GetCurves().size(); ++i)
        settings.m_Curves.push_back(int(i));
    CStringSink csv;
    CRenderJob(instance, *source, settings, &csv).Run();

    const std::vector<std::string> lines = Lines(csv.m_Text);
    ASSERT_EQ(lines.size(), 1 + settings.m_Curves.size());
    const CReadPoints columns = LogPoints(c.m_Points, std::min(22000.0, c.m_Rate / 2));
    for (int curve : settings.m_Curves)
        EXPECT_EQ(CellsOf(lines[size_t(curve) + 1]), PlainCells(instance, curve, columns.m_Frequencies, c.m_Rate))
            << "curve " << curve;
}

// Coarse and fine transforms, columns finer than the bins (bands without a bin) and a rate whose
// half lies below the analysis's top.
INSTANTIATE_TEST_SUITE_P(PrecisionsAndColumns, BandColumnsTest,
                         ::testing::Values(CBandCase{"3", 64, 48000.0}, CBandCase{"7", 64, 48000.0},
                                           CBandCase{"10", 16, 48000.0}, CBandCase{"6", 200, 32000.0}),
                         [](const auto& info) {
                             return std::string("Precision") + info.param.m_Precision + "_" +
                                    std::to_string(info.param.m_Points) + "Columns_" +
                                    std::to_string(int(info.param.m_Rate)) + "Hz";
                         });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
