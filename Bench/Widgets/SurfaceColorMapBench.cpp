// A redraw of a surface colour map of 200 x 100 cells stretched to 400 x 200 pixels, through the
// drawer onto a bitmap's draw surface, paired in one run with a plain loop that computes the same
// cells with the same surface function, axis mappings and colour formula into a Cairo image and
// lets Cairo scale it (bilinear, as the draw surface does). The counter "ratio" is the drawer's CPU
// time over the plain loop's.
#include "DataModel/CaptureSurface.h"
#include "Support/PairedRun.h"

#include "PlainColorMap.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Zephal;

namespace {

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
    Bench::DescribeSurface(surface.GetSurfaceInfo(), 10, 5, -1, 1);
    surface.Set(CRipples());
    DataModel::Controls::CSurfaceViewer viewer(surface);
    Bench::CColorMapPair pair(viewer, Core::C2DSize(400, 200), 0.5f);

    constexpr int kTurnSteps = 10;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, kTurnSteps, [&] { pair.DrawMap(); }, [&] { pair.DrawPlain(); });
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters["map_us"] = 1e6 * seconds.first / (kTurnSteps * double(state.iterations()));
    state.counters["plain_us"] = 1e6 * seconds.second / (kTurnSteps * double(state.iterations()));
    if (!pair.SamePixels())
        state.SkipWithError("the two sides drew different pixels");
}
BENCHMARK(BM_SurfaceColorMapVersusPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
