// The curve graph over curves known by samples (an analyser's bins): a narrow peak between two of
// the graph's columns shows at its level, as a line and as bars, through combinations of such
// curves too, at every FFT size; and what the graph keeps from one drawing to the next follows
// every change of size, sampling and axes.
#include "Widgets/Curves/CurveGraphics.h"

#include "Support/PngOutput.h"
#include "support/DrawingProbes.h"
#include "support/PlotFunctions.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Math/BinaryFunction.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DSize;
using Graphics::C2DFloatPoint;
using WidgetsTest::CPointList;
using WidgetsTest::CPointsProbe;
using WidgetsTest::RealAxis;

// The factory skin's plot: 10 Hz to 22 kHz on a log axis across 681 columns, -120 to 0 dB up 384 rows.
constexpr int kWidth = 681, kHeight = 384;
constexpr float kLowest = 10.0f, kHighest = 22000.0f, kFloor = -120.0f;
constexpr double kRate = 44100.0;

// A spectrum as the analyser keeps it: bins 0 to 22 kHz of an FFT of the given size in a spline
// table, at the floor but for a tone: its bin at the level, the two beside it 6 dB lower.
struct CSpectrum
{
    int fftSize = 0;
    int bins = 0;
    float range = 0.0f;
    Math::SplineLUTFunction curve;

    explicit CSpectrum(int size) : fftSize(size)
    {
        bins = int(size * double(kHighest) / kRate + 0.5) + 1;
        range = float(bins) * (float(kRate) / float(size - 1));
        auto& table = curve.GetTable();
        table.SetCount(bins);
        table.SetMin(0.0f);
        table.SetMax(range);
        std::fill_n(table.GetSamples(), bins, kFloor);
        table.UpdateGuards();
    }
    float BinFrequency(int bin) const { return float(bin) * range / float(bins - 1); }
    void Tone(int bin, float level)
    {
        float* samples = curve.GetTable().GetSamples();
        samples[bin] = level;
        samples[bin - 1] = samples[bin + 1] = level - 6.0f;
        curve.GetTable().UpdateGuards();
    }
};

// The column of a frequency on the plot, as a fraction: the graph samples whole columns.
double ColumnOf(double frequency)
{
    return std::log(frequency / kLowest) / std::log(double(kHighest / kLowest)) * (kWidth - 1);
}

// The bin nearest to the middle between the two columns around the frequency: a tone there lies
// half a column away from both points the graph samples.
int BinBetweenColumns(const CSpectrum& spectrum, double frequency)
{
    const double middle = std::floor(ColumnOf(frequency)) + 0.5;
    const double between = kLowest * std::pow(double(kHighest / kLowest), middle / (kWidth - 1));
    return int(std::lround(between * (spectrum.bins - 1) / spectrum.range));
}

// The level of a row: rows count down from 0 dB at the top.
double LevelOfRow(double row)
{
    return kFloor + (kHeight - 1 - row) / (kHeight - 1) * -kFloor;
}

struct CSpectrumGraph
{
    CSpectrumGraph()
    {
        curve.GetCurveInfo().SetXInfo(RealAxis(kLowest, kHighest, "Frequency"));
        curve.GetCurveInfo().SetYInfo(RealAxis(kFloor, 0.0f, "Gain"));
        curve.Set(WidgetsTest::CLambdaCurve([](float) { return kFloor; }));
        viewer = std::make_unique<Controls::CCurveViewer>(curve);
        viewer->GetXViewerConfig().SetLogScale(true);
        graph = std::make_unique<CCurveGraphics>(*viewer);
        graph->SetSize(C2DSize(kWidth, kHeight));
    }
    const CPointList& Line()
    {
        probe = std::make_unique<CPointsProbe>();
        graph->Draw(*probe, nullptr);
        return probe->GetPointLists().at(0);
    }
    // The highest level the line reaches within two columns of the given one.
    double PeakNear(double column)
    {
        double top = kHeight;
        for (const C2DFloatPoint& point : Line().points)
            if (std::abs(double(point.x) - column) <= 2.0)
                top = std::min(top, double(point.y));
        return LevelOfRow(top);
    }

    Objects::CCaptureCurve curve;
    std::unique_ptr<Controls::CCurveViewer> viewer;
    std::unique_ptr<CCurveGraphics> graph;
    std::unique_ptr<CPointsProbe> probe;
};

TEST(CurveGraphicsBins, AToneBetweenTwoColumnsIsDrawnAtItsLevelAtEveryFFTSize)
{
    const struct
    {
        int fftSize;  // Precision 8, 9 and 10
        double frequency;
        float level;
    } cases[] = {
        {4096, 7000.0, -26.0f},  {4096, 5000.0, -32.0f},   {8192, 7000.0, -32.7f},
        {8192, 5000.0, -32.0f},  {8192, 1500.0, -40.0f},   {16384, 7000.0, -26.0f},
        {16384, 3000.0, -50.0f}, {16384, 12000.0, -20.0f}, {16384, 19000.0, -60.0f},
    };
    // One graph for all: each new FFT size gives the curve another grid of samples.
    CSpectrumGraph plot;
    for (const bool antiAlias : {true, false}) {
        plot.graph->SetAntiAlias(antiAlias);
        for (const auto& c : cases) {
            CSpectrum spectrum(c.fftSize);
            const int bin = BinBetweenColumns(spectrum, c.frequency);
            spectrum.Tone(bin, c.level);
            plot.curve.Set(spectrum.curve);
            const double column = ColumnOf(spectrum.BinFrequency(bin));
            SCOPED_TRACE(std::to_string(c.fftSize) + " points, " + std::to_string(c.frequency) + " Hz, column " +
                         std::to_string(column) + (antiAlias ? ", float" : ", integer"));
            // Half a column off both points sampled: the curve itself reads far lower there.
            ASSERT_LT(plot.curve.Get().Evaluate(spectrum.BinFrequency(bin) * 1.004f), c.level - 3.0f);
            EXPECT_NEAR(plot.PeakNear(column), c.level, 0.5);
        }
    }
}

// Every sample is covered once: a single raised bin anywhere on the axis shows at its level.
TEST(CurveGraphicsBins, EverySampleOnTheAxisIsCoveredByAPoint)
{
    CSpectrumGraph plot;
    plot.graph->SetSampleRate(0.5f);  // one point every two columns: each covers more samples
    for (int bin = 3; bin < CSpectrum(8192).bins - 1; bin += 97) {
        CSpectrum single(8192);
        single.curve.GetTable().GetSamples()[bin] = -40.0f;
        single.curve.GetTable().UpdateGuards();
        plot.curve.Set(single.curve);
        const double column = ColumnOf(std::max(double(single.BinFrequency(bin)), double(kLowest)));
        if (column > kWidth - 1)
            break;
        EXPECT_NEAR(plot.PeakNear(column), -40.0, 0.5) << "bin " << bin;
    }
}

// The published combinations: the channels' average and maximum of two analysers' curves.
TEST(CurveGraphicsBins, CombinationsOfTwoSpectraShowTheirCombinedPeak)
{
    CSpectrum first(16384), second(16384);
    const int bin = BinBetweenColumns(first, 7000.0);
    first.Tone(bin, -26.0f);
    second.Tone(bin, -40.0f);
    const double column = ColumnOf(first.BinFrequency(bin));
    const struct
    {
        const Math::IBinaryFunction* combine;
        double level;
    } cases[] = {{Math::GetAverageFunction(), -33.0}, {Math::GetMaxFunction(), -26.0}};
    for (const auto& c : cases) {
        CSpectrumGraph plot;
        plot.curve.Set(Math::CFunctionsCombination(&first.curve, &second.curve, c.combine, false));
        EXPECT_NEAR(plot.PeakNear(column), c.level, 0.5);
    }
}

// A bar over many samples spans from the base (the floor) to the highest of them.
TEST(CurveGraphicsBins, BarsReachTheHighestSampleTheyCover)
{
    CSpectrumGraph plot;
    CSpectrum spectrum(16384);
    const int bin = BinBetweenColumns(spectrum, 7000.0);
    spectrum.Tone(bin, -26.0f);
    plot.curve.Set(spectrum.curve);
    plot.graph->SetBargraph(1);
    for (const bool antiAlias : {true, false}) {
        plot.graph->SetAntiAlias(antiAlias);
        CPointsProbe probe;
        plot.graph->Draw(probe, nullptr);
        int top = kHeight;
        const double column = ColumnOf(spectrum.BinFrequency(bin));
        for (const auto& line : probe.GetCallsNamed(antiAlias ? "DrawLineF" : "DrawLine")) {
            EXPECT_EQ(line.from.y, kHeight - 1);  // every bar starts on the base
            if (std::abs(line.from.x - column) <= 1.0)
                top = std::min(top, line.to.y);
        }
        EXPECT_NEAR(LevelOfRow(top), -26.0, 0.5) << antiAlias;
    }
}

// Bars over samples on both sides of the base run from the base to each side.
TEST(CurveGraphicsBins, ABarOverSamplesOnBothSidesOfTheBaseReachesBoth)
{
    Objects::CCaptureCurve curve;
    curve.GetCurveInfo().SetXInfo(RealAxis(0.0f, 100.0f, "x"));
    curve.GetCurveInfo().SetYInfo(DataModel::Objects::CParamInfo(DataModel::Objects::kParamReal, -1.0f, 1.0f, 0.0f, "y",
                                                                 "", nullptr, nullptr, 0));
    Math::LinearLUTFunction zigzag(1001, nullptr, 0.0f, 100.0f);  // ten samples to a column
    float* samples = zigzag.GetTable().GetSamples();
    for (int k = 0; k < 1001; ++k)
        samples[k] = k % 10 == 3 ? 0.8f : k % 10 == 6 ? -0.6f : 0.0f;
    zigzag.GetTable().UpdateGuards();
    curve.Set(zigzag);
    Controls::CCurveViewer viewer(curve);
    CCurveGraphics graph(viewer);
    graph.SetSize(C2DSize(101, 101));
    graph.SetBargraph(1);
    CPointsProbe probe;
    graph.Draw(probe, nullptr);
    std::vector<TestSupport::CDrawCall> column;
    for (const auto& line : probe.GetCallsNamed("DrawLine"))
        if (line.from.x == 50)
            column.push_back(line);
    // The base at row 50, the samples at 0.8 (row 10) and -0.6 (row 80).
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0].from, Core::C2DPoint(50, 50));
    EXPECT_EQ(column[0].to, Core::C2DPoint(50, 10));
    EXPECT_EQ(column[1].from, Core::C2DPoint(50, 50));
    EXPECT_EQ(column[1].to, Core::C2DPoint(50, 80));
}

// A change of the x axis both change tables try: zoomed in around a point off the centre.
void ZoomInOffCentre(CSpectrumGraph& plot)
{
    plot.viewer->GetXViewerConfig().SetZoom(2.0f);
    plot.viewer->GetXViewerConfig().SetOffset(0.7f);
}

// What a graph draws, as text: its polylines' points, then its other calls.
std::vector<std::string> DrawnCalls(CSpectrumGraph& plot)
{
    CPointsProbe probe;
    plot.graph->Draw(probe, nullptr);
    std::vector<std::string> calls;
    for (const auto& list : probe.GetPointLists())
        for (const C2DFloatPoint& point : list.points)
            calls.push_back(std::to_string(point.x) + "," + std::to_string(point.y));
    for (const auto& call : probe.GetCalls())
        calls.push_back(call.Describe());
    return calls;
}

// What a drawing keeps for the next follows every change: each drawing after a change equals a
// new graph's over the same curve and settings.
TEST(CurveGraphicsBins, WhatTheGraphKeepsFollowsEveryChangeOfSizeSamplingAndAxes)
{
    CSpectrum spectrum(8192);
    spectrum.Tone(BinBetweenColumns(spectrum, 7000.0), -26.0f);
    spectrum.Tone(BinBetweenColumns(spectrum, 300.0), -50.0f);
    const std::vector<std::pair<const char*, std::function<void(CSpectrumGraph&)>>> changes = {
        {"size", [](CSpectrumGraph& p) { p.graph->SetSize(C2DSize(400, 200)); }},
        {"sample rate", [](CSpectrumGraph& p) { p.graph->SetSampleRate(0.3f); }},
        {"zoom", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetZoom(3.0f); }},
        {"offset", ZoomInOffCentre},
        {"linear scale", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetLogScale(false); }},
        {"reverse", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetReverse(true); }},
        {"response curve", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetResponseCurve(1); }},
        {"vertical", [](CSpectrumGraph& p) { p.viewer->SetVertical(true); }},
        {"x description",
         [](CSpectrumGraph& p) { p.curve.GetCurveInfo().SetXInfo(RealAxis(100.0f, 10000.0f, "Frequency")); }},
        {"bars", [](CSpectrumGraph& p) { p.graph->SetBargraph(1); }},
        {"integer", [](CSpectrumGraph& p) { p.graph->SetAntiAlias(false); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        CSpectrumGraph kept;
        kept.graph->SetAntiAlias(true);
        kept.curve.Set(spectrum.curve);
        DrawnCalls(kept);
        change(kept);
        CSpectrumGraph fresh;
        fresh.graph->SetAntiAlias(true);
        change(fresh);
        fresh.curve.Set(spectrum.curve);
        EXPECT_EQ(DrawnCalls(kept), DrawnCalls(fresh));
    }
}

// Graphs over alike axes share the arguments they mapped; a change of one graph's axis or size
// gives it what a new graph with that change draws and leaves the other's drawing as it was, in
// whichever order they draw.
TEST(CurveGraphicsBins, GraphsSharingAnAxisMappingFollowTheirOwnChanges)
{
    CSpectrum spectrum(8192);
    spectrum.Tone(BinBetweenColumns(spectrum, 7000.0), -26.0f);
    spectrum.Tone(BinBetweenColumns(spectrum, 300.0), -50.0f);
    const std::vector<std::pair<const char*, std::function<void(CSpectrumGraph&)>>> changes = {
        {"size", [](CSpectrumGraph& p) { p.graph->SetSize(C2DSize(kWidth - 1, kHeight)); }},
        {"zoom", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetZoom(1.5f); }},
        {"offset", ZoomInOffCentre},
        {"linear scale", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetLogScale(false); }},
        {"reverse", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetReverse(true); }},
        {"response curve", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetResponseCurve(11); }},
        {"x range", [](CSpectrumGraph& p) { p.curve.GetCurveInfo().SetXInfo(RealAxis(20.0f, 20000.0f, "Frequency")); }},
        {"discrete positions", [](CSpectrumGraph& p) { p.viewer->GetXViewerConfig().SetSteps(200); }},
        {"integer bars",
         [](CSpectrumGraph& p) {
             p.graph->SetAntiAlias(false);
             p.graph->SetBargraph(1);
         }},
    };
    const auto make = [&](CSpectrumGraph& plot) {
        plot.graph->SetAntiAlias(true);
        plot.curve.Set(spectrum.curve);
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        CSpectrumGraph unchanged, changed;
        make(unchanged);
        make(changed);
        const std::vector<std::string> before = DrawnCalls(unchanged);
        ASSERT_EQ(DrawnCalls(changed), before);
        change(changed);
        const std::vector<std::string> after = DrawnCalls(changed);
        CSpectrumGraph fresh;
        make(fresh);
        change(fresh);
        EXPECT_EQ(after, DrawnCalls(fresh));
        EXPECT_NE(after, before);
        EXPECT_EQ(DrawnCalls(unchanged), before);
        // A graph made now over the unchanged axis draws as the first did.
        CSpectrumGraph later;
        make(later);
        EXPECT_EQ(DrawnCalls(later), before);
    }
}

// A picture to look at: a 7 kHz tone at -26 dB between two columns, drawn at its level.
TEST(CurveGraphicsBins, DrawsANarrowToneOnABitmap)
{
    CSpectrumGraph plot;
    CSpectrum spectrum(8192);
    spectrum.Tone(BinBetweenColumns(spectrum, 7000.0), -26.0f);
    plot.curve.Set(spectrum.curve);
    plot.graph->SetAntiAlias(true);
    plot.graph->SetColor(Graphics::CColor(79, 195, 247));
    Graphics::CDIBBitmap canvas(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    surface->SetFillColor(Graphics::CColor(21, 24, 29));
    surface->FillRectangle(Core::C2DRectangle(0, 0, kWidth, kHeight));
    plot.graph->Draw(*surface, nullptr);
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "curve-graph-narrow-tone.png").empty());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
