// The hostile surface colour map: a 400 x 300 map over a formula surface of 49 kB (8,192
// products of x and y, 13 levels of parentheses), which evaluated at every cell would hold the
// window for seconds. Drawn within the formula work one drawing may do, it computes fewer cells;
// paired in one run with a plain loop that computes those cells with the same formula, axis
// mappings and colours into a Cairo image and lets Cairo scale it. The counters give the drawing's
// milliseconds ("map_ms", what one drawing holds the window), the cells and the formula work.
#include "DataModel/ParamInfo.h"
#include "DataModel/ParametrizedCaptureObject.h"
#include "DataModel/SurfaceViewer.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Math/FormulaBuilders.h"
#include "Support/PairedRun.h"
#include "Support/SamePixels.h"
#include "Widgets/Curves/SurfaceColorMap.h"

#include "PlainColorMap.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

using namespace Zephal;
using Core::C2DSize;
using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using DataModel::GUIWidgets::CHSVColorRange;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamReal;

namespace {

constexpr int kWidth = 400, kHeight = 300;

void BM_FormulaColorMapVersusPlainLoop(benchmark::State& state)
{
    std::string formula = "x*y";
    for (int level = 0; level < 13; ++level)
        formula = "(" + formula + "+" + formula + ")";
    DataModel::Objects::CParametrizedCaptureSurface surface(
        CreateParametrizedBinaryFunctionFromFormula(formula.c_str(), "x", "y"));
    surface.GetSurfaceInfo().SetXInfo(CParamInfo(kParamReal, 0, 1, 0, "x", "", nullptr, nullptr, 0));
    surface.GetSurfaceInfo().SetYInfo(CParamInfo(kParamReal, 0, 1, 0, "y", "", nullptr, nullptr, 0));
    surface.GetSurfaceInfo().SetZInfo(CParamInfo(kParamReal, 0, 8192, 0, "z", "", nullptr, nullptr, 0));
    DataModel::Controls::CSurfaceViewer viewer(surface);
    CGUISurfaceColorMapDrawer drawer(viewer);
    drawer.SetLowColor(Graphics::CColor(0, 0, 255));
    drawer.SetHighColor(Graphics::CColor(255, 0, 0));
    drawer.SetSize(C2DSize(kWidth, kHeight));
    Graphics::CDIBBitmap mapTarget(C2DSize(kWidth, kHeight), 32);
    const std::unique_ptr<Graphics::IDrawSurface> mapSurface(mapTarget.CreateDrawSurface());

    // The plain side computes the cells the drawer counts.
    const C2DSize cellCounts = drawer.GetCellCounts();
    CHSVColorRange colours;
    colours.SetHighColor(Graphics::CColor(255, 0, 0));
    colours.SetLowColor(Graphics::CColor(0, 0, 255));
    cairo_surface_t* cells = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellCounts.width, cellCounts.height);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);

    const auto drawMap = [&] {
        drawer.Draw(*mapSurface, nullptr);
        benchmark::DoNotOptimize(mapTarget.GetBits());
    };
    const auto drawPlain = [&] {
        Bench::DrawPlainColorMap(surface.Get(), viewer.GetXViewerConfigConst(), viewer.GetYViewerConfigConst(),
                                 viewer.GetZViewerConfigConst(), colours, cells, cairo, kWidth, kHeight);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };

    constexpr int kTurnSteps = 2;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, drawMap, drawPlain);
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "map_ms", "plain_ms");
    state.counters["cells"] = double(cellCounts.width) * double(cellCounts.height);
    state.counters["work"] = double(drawer.GetDrawWork());
    if (!Bench::SamePixels(mapTarget.GetBits(), kWidth * 4, cairo_image_surface_get_data(target),
                           cairo_image_surface_get_stride(target), kWidth, kHeight))
        state.SkipWithError("the two sides drew different pixels");

    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    cairo_surface_destroy(cells);
}
BENCHMARK(BM_FormulaColorMapVersusPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
