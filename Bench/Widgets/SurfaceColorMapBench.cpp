// A redraw of a surface colour map of 200 x 100 cells stretched to 400 x 200 pixels, through the
// drawer onto a bitmap's draw surface, paired in one run with a plain loop that computes the same
// cells with the same surface function, axis mappings and colour formula into a Cairo image and
// lets Cairo scale it (bilinear, as the draw surface does). The counter "ratio" is the drawer's CPU
// time over the plain loop's.
#include "DataModel/CaptureSurface.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/SurfaceViewer.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Support/PairedRun.h"
#include "Support/SamePixels.h"
#include "Widgets/Curves/SurfaceColorMap.h"

#include "PlainColorMap.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>

using namespace Zephal;
using Core::C2DSize;
using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using DataModel::GUIWidgets::CHSVColorRange;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamReal;

namespace {

constexpr int kCellsX = 200, kCellsY = 100;
constexpr int kWidth = 400, kHeight = 200;

// Ripples over [0, 10] x [0, 5] with values in [-1, 1].
class CRipples : public Math::IBinaryFunction
{
public:
    float Evaluate(float x, float y) const override { return std::sin(x) * std::cos(1.3f * y); }
    Math::IBinaryFunction* Clone() const override { return new CRipples; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return "bench ripples"; }
};

void BM_SurfaceColorMapVersusPlainLoop(benchmark::State& state)
{
    DataModel::Objects::CCaptureSurface surface;
    surface.GetSurfaceInfo().SetXInfo(CParamInfo(kParamReal, 0, 10, 0, "x", "", nullptr, nullptr, 0));
    surface.GetSurfaceInfo().SetYInfo(CParamInfo(kParamReal, 0, 5, 0, "y", "", nullptr, nullptr, 0));
    surface.GetSurfaceInfo().SetZInfo(CParamInfo(kParamReal, -1, 1, 0, "z", "", nullptr, nullptr, 0));
    surface.Set(CRipples());
    DataModel::Controls::CSurfaceViewer viewer(surface);
    CGUISurfaceColorMapDrawer drawer(viewer);
    drawer.SetLowColor(Graphics::CColor(0, 0, 255));
    drawer.SetHighColor(Graphics::CColor(255, 0, 0));
    drawer.SetSize(C2DSize(kWidth, kHeight));
    drawer.SetSampleRate(0.5f);
    Graphics::CDIBBitmap mapTarget(C2DSize(kWidth, kHeight), 32);
    const std::unique_ptr<Graphics::IDrawSurface> mapSurface(mapTarget.CreateDrawSurface());

    // The plain side: the same function object, configurations and colours, without the drawer.
    const DataModel::Controls::IParamViewerConfig& xConfig = viewer.GetXViewerConfigConst();
    const DataModel::Controls::IParamViewerConfig& yConfig = viewer.GetYViewerConfigConst();
    const DataModel::Controls::IParamViewerConfig& zConfig = viewer.GetZViewerConfigConst();
    CHSVColorRange colours;
    colours.SetHighColor(Graphics::CColor(255, 0, 0));
    colours.SetLowColor(Graphics::CColor(0, 0, 255));
    cairo_surface_t* cells = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCellsX, kCellsY);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);

    const auto drawMap = [&] {
        drawer.Draw(*mapSurface, nullptr);
        benchmark::DoNotOptimize(mapTarget.GetBits());
    };
    const auto drawPlain = [&] {
        Bench::DrawPlainColorMap(surface.Get(), xConfig, yConfig, zConfig, colours, cells, cairo, kWidth, kHeight);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };

    constexpr int kTurnSteps = 10;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, drawMap, drawPlain);
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters["map_us"] = 1e6 * seconds.first / (kTurnSteps * double(state.iterations()));
    state.counters["plain_us"] = 1e6 * seconds.second / (kTurnSteps * double(state.iterations()));
    cairo_surface_flush(target);
    if (!Bench::SamePixels(mapTarget.GetBits(), kWidth * 4, cairo_image_surface_get_data(target),
                           cairo_image_surface_get_stride(target), kWidth, kHeight))
        state.SkipWithError("the two sides drew different pixels");

    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    cairo_surface_destroy(cells);
}
BENCHMARK(BM_SurfaceColorMapVersusPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
