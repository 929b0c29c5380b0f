// The hostile surface colour map: a 400 x 300 map over a formula surface of 49 kB (8,192
// products of x and y, 13 levels of parentheses), which evaluated at every cell would hold the
// window for seconds. Drawn within the formula work one drawing may do, it computes fewer cells;
// paired in one run with a plain loop that computes those cells with the same formula, axis
// mappings and colours into a Cairo image and lets Cairo scale it. The counters give the drawing's
// milliseconds ("map_ms", what one drawing holds the window), the cells and the formula work.
#include "DataModel/ParametrizedCaptureObject.h"
#include "Math/FormulaBuilders.h"
#include "Support/PairedRun.h"

#include "PlainColorMap.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Zephal;

namespace {

void BM_FormulaColorMapVersusPlainLoop(benchmark::State& state)
{
    std::string formula = "x*y";
    for (int level = 0; level < 13; ++level)
        formula = "(" + formula + "+" + formula + ")";
    DataModel::Objects::CParametrizedCaptureSurface surface(
        CreateParametrizedBinaryFunctionFromFormula(formula.c_str(), "x", "y"));
    Bench::DescribeSurface(surface.GetSurfaceInfo(), 1, 1, 0, 8192);
    DataModel::Controls::CSurfaceViewer viewer(surface);
    Bench::CColorMapPair pair(viewer, Core::C2DSize(400, 300), 1.0f);

    constexpr int kTurnSteps = 2;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, kTurnSteps, [&] { pair.DrawMap(); }, [&] { pair.DrawPlain(); });
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "map_ms", "plain_ms");
    const Core::C2DSize cells = pair.GetDrawer().GetCellCounts();
    state.counters["cells"] = double(cells.width) * double(cells.height);
    state.counters["work"] = double(pair.GetDrawer().GetDrawWork());
    if (!pair.SamePixels())
        state.SkipWithError("the two sides drew different pixels");
}
BENCHMARK(BM_FormulaColorMapVersusPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
