// One refresh tick of a skin-built spectrum window: twelve published curves change, the window's
// twelve timer proxies copy them at the tick, the twelve curve graphs (over a curve grid, beside a
// level and a frequency scale, logarithmic frequency axis) invalidate, and one display pass draws the
// plot through the root adapter's off-screen bitmap (mode 2). Paired in one run with copying the
// same twelve published curves and drawing the plot's picture with Cairo directly, from the same
// curve functions and axis mappings: background, grid lines, twelve anti-aliased polylines of one
// point per pixel. The counter "ratio" is the skin window's CPU time over Cairo's.
#include "BenchDesktop.h"
#include "DataModel/ConstCaptureObjectTimerProxy.h"
#include "DataModel/CurveViewer.h"
#include "DataModel/ParamInfo.h"
#include "Plugin/MTCaptureObjectFactory.h"
#include "SkinUI/SkinWindow.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;
using DataModel::Controls::IParamViewerConfig;
using DataModel::Objects::CParamInfo;
using Graphics::CColor;

constexpr int kWidth = 800, kHeight = 500;
constexpr int kPlotWidth = 700, kPlotHeight = 440;
constexpr int kCurves = 12;
constexpr int kFrequencyPositions = 12, kLevelPositions = 7;
constexpr int kTickMs = 50;
const CColor kPlot(16, 20, 28), kGrid(52, 60, 76);

// A level over frequency: a falling slope with a peak that moves with the curve's index, and a
// ripple whose phase the publication alternates, so that every tick brings a change.
class CSpectrum : public Math::IFunction
{
public:
    CSpectrum(int index, int phase) : m_Index(float(index)), m_Phase(float(phase)) {}
    float Evaluate(float hz) const override
    {
        const float octave = std::log2(std::max(hz, 1.0f) / 10.0f);
        const float fromPeak = octave - 3.0f - 0.4f * m_Index;
        return -30.0f - 2.5f * octave - 3.0f * m_Index + 25.0f * std::exp(-fromPeak * fromPeak) +
               3.0f * std::sin(3.0f * octave + m_Phase);
    }
    Math::IFunction* Clone() const override { return new CSpectrum(*this); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return "bench spectrum"; }

private:
    float m_Index;
    float m_Phase;
};

CColor CurveColour(int index)
{
    return CColor(static_cast<unsigned char>(255 - 15 * index), static_cast<unsigned char>(60 + 16 * index),
                  static_cast<unsigned char>(120 + 10 * index));
}

// The twelve published curves, as the plug-in's internals hold them for the window.
struct CPublishedCurves
{
    using CHolder = Audio::Plugin::TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;

    CPublishedCurves()
    {
        for (int i = 0; i < kCurves; ++i) {
            holders[i].SetInfo(&info);
            holders[i].SetValue(CSpectrum(i, 0));
        }
    }
    void Publish()
    {
        phase = 1 - phase;
        for (int i = 0; i < kCurves; ++i)
            holders[i].SetValue(CSpectrum(i, phase));
    }

    CParamInfo frequency{
        DataModel::Objects::kParamReal, 10.0f, 22000.0f, 10.0f, "Frequency", "Hz", nullptr, nullptr, 0};
    CParamInfo level{DataModel::Objects::kParamReal, -120.0f, 0.0f, -120.0f, "Level", "dB", nullptr, nullptr, 0};
    DataModel::Objects::CCurveInfo info{"Spectrum", "", frequency, level, nullptr};
    CHolder holders[kCurves];
    int phase = 0;
};

std::string Hex(const CColor& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

std::string SpectrumSkin()
{
    const std::string axes = " x_scale='log' x_positions_count='12' y_positions_count='7' ";
    const std::string plot =
        " width='" + std::to_string(kPlotWidth) + "' height='" + std::to_string(kPlotHeight) + "' ";
    std::string skin = "<SKIN background_color='" + Hex(kPlot) +
                       "' text_color='#c8cdd7'><COLUMN><ROW><CURVE_YSCALE curve_id='dsp.output_curve0' width='60' "
                       "height='440'" +
                       axes + "/><LAYER_STACK" + plot + "><CURVE_GRID curve_id='dsp.output_curve0' color='" +
                       Hex(kGrid) + "' origin_color='" + Hex(kGrid) + "'" + plot + axes + "/>";
    for (int i = 0; i < kCurves; ++i)
        skin += "<CURVE_GRAPH curve_id='dsp.output_curve" + std::to_string(i) + "' color='" + Hex(CurveColour(i)) +
                "' x_scale='log'" + plot + "/>";
    return skin +
           "</LAYER_STACK></ROW><ROW><CELL width='60' height='20'/><CURVE_XSCALE "
           "curve_id='dsp.output_curve0' width='700' height='20'" +
           axes + "/></ROW></COLUMN></SKIN>";
}

// The skin side: the benchmarks' desktop (a run loop with a manual clock), the skin window in its
// isolation widget, and a timer proxy per published curve in the skin's model, as the plug-in window's host
// publishes them between the pre-parse and the build.
class CSkinSide
{
public:
    explicit CSkinSide(CPublishedCurves& curves)
    {
        m_Path =
            (std::filesystem::temp_directory_path() / ("spectrum_bench_" + std::to_string(getpid()) + ".xml")).string();
        std::ofstream(m_Path, std::ios::binary | std::ios::trunc) << SpectrumSkin();
        m_SkinWindow.SetShowReport(false);
        ISkinModelExposure* requests = m_SkinWindow.PreParse(m_Path.c_str());
        CSkinModel& model = m_SkinWindow.GetSkinData().GetSkinModel();
        for (int i = 0; requests != nullptr && i < kCurves; ++i) {
            const std::string name = "dsp.output_curve" + std::to_string(i);
            auto* proxy =
                new DataModel::Objects::CConstCaptureCurveTimerProxy(curves.holders[i], model.GetTimerProvider());
            model.RegisterCurve(name.c_str(), static_cast<CCurveKind::ConstTimerProxy*>(proxy),
                                requests->GetRequestedCurveParts(name.c_str()), 1);
        }
        m_Loaded = m_SkinWindow.Create(&m_Desktop.GetParent(), m_Path.c_str(), true) && m_SkinWindow.IsLoaded();
        m_Desktop.GetDesktop().Display();
    }
    CSkinSide(const CSkinSide&) = delete;
    CSkinSide& operator=(const CSkinSide&) = delete;
    ~CSkinSide()
    {
        m_SkinWindow.Unload();
        std::filesystem::remove(m_Path);
    }

    bool IsLoaded() const { return m_Loaded; }
    // A sum over the window's pixels, to see that a tick drew.
    std::uint64_t PixelSum()
    {
        cairo_surface_t* surface = m_Desktop.GetWindow().GetSurface();
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(kHeight);
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            sum = sum * 31 + data[i];
        return sum;
    }
    // The proxies' tick, the viewers' invalidations and the display pass.
    void Tick()
    {
        m_Desktop.GetLoop().RunForMs(kTickMs);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_Desktop.GetWindow().GetSurface()));
    }

private:
    Bench::CBenchDesktop m_Desktop{{kWidth, kHeight}};
    std::string m_Path;
    CGUISkinWindow m_SkinWindow;
    bool m_Loaded = false;
};

// The plain side: copies of the published curves drawn with Cairo through the axis mappings of a
// curve viewer set up as the skin sets its graphs up.
class CCairoSide
{
public:
    explicit CCairoSide(CPublishedCurves& curves)
        : m_Curves(curves), m_Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPlotWidth, kPlotHeight)),
          m_Cairo(cairo_create(m_Surface))
    {
        m_Shape.GetCurveInfo().SetXInfo(curves.frequency);
        m_Shape.GetCurveInfo().SetYInfo(curves.level);
        m_Mapping.GetXViewerConfig().SetLogScale(true);
    }
    CCairoSide(const CCairoSide&) = delete;
    CCairoSide& operator=(const CCairoSide&) = delete;
    ~CCairoSide()
    {
        cairo_destroy(m_Cairo);
        cairo_surface_destroy(m_Surface);
    }

    void Tick()
    {
        for (int i = 0; i < kCurves; ++i)
            m_Copies[i] = m_Curves.holders[i].CreateValue();
        UseColour(kPlot);
        cairo_paint(m_Cairo);
        cairo_set_line_width(m_Cairo, 1.0);
        StrokeGrid();
        const IParamViewerConfig& x = m_Mapping.GetXViewerConfigConst();
        const IParamViewerConfig& y = m_Mapping.GetYViewerConfigConst();
        for (int i = 0; i < kCurves; ++i) {
            const Math::IFunction& curve = *m_Copies[i];
            for (int column = 0; column < kPlotWidth; ++column) {
                const float value = curve.Evaluate(x.PositionToValue(float(column) / float(kPlotWidth - 1)));
                const double row = double(kPlotHeight - 1) * (1.0 - double(y.ValueToPosition(value, false))) + 0.5;
                cairo_line_to(m_Cairo, column + 0.5, row);
            }
            UseColour(CurveColour(i));
            cairo_stroke(m_Cairo);
        }
        cairo_surface_flush(m_Surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_Surface));
    }

private:
    void UseColour(const CColor& colour)
    {
        cairo_set_source_rgb(m_Cairo, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    }
    // Lines at the axes' equally spaced positions, both ends included.
    void StrokeGrid()
    {
        for (int k = 0; k < kFrequencyPositions; ++k) {
            const double column = std::floor(double(k) * (kPlotWidth - 1) / (kFrequencyPositions - 1)) + 0.5;
            cairo_move_to(m_Cairo, column, 0);
            cairo_line_to(m_Cairo, column, kPlotHeight);
        }
        for (int k = 0; k < kLevelPositions; ++k) {
            const double row = std::floor(double(k) * (kPlotHeight - 1) / (kLevelPositions - 1)) + 0.5;
            cairo_move_to(m_Cairo, 0, row);
            cairo_line_to(m_Cairo, kPlotWidth, row);
        }
        UseColour(kGrid);
        cairo_stroke(m_Cairo);
    }

    CPublishedCurves& m_Curves;
    DataModel::Objects::CCaptureCurve m_Shape;
    DataModel::Controls::CCurveViewer m_Mapping{m_Shape};
    std::unique_ptr<Math::IFunction> m_Copies[kCurves];
    cairo_surface_t* m_Surface;
    cairo_t* m_Cairo;
};

void BM_SpectrumSkinTickVersusCairo(benchmark::State& state)
{
    CPublishedCurves curves;
    CSkinSide skin(curves);
    if (!skin.IsLoaded()) {
        state.SkipWithError("the spectrum skin did not load");
        return;
    }
    const std::uint64_t before = skin.PixelSum();
    curves.Publish();
    skin.Tick();
    if (skin.PixelSum() == before) {
        state.SkipWithError("a tick with new curves drew nothing");
        return;
    }
    CCairoSide cairo(curves);
    constexpr int kTurnSteps = 3;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, kTurnSteps,
        [&] {
            curves.Publish();
            skin.Tick();
        },
        [&] {
            curves.Publish();
            cairo.Tick();
        });
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "skin_ms", "cairo_ms");
}
BENCHMARK(BM_SpectrumSkinTickVersusCairo)->Unit(benchmark::kMillisecond);

}  // namespace
