#include "Math/Interpolators.h"
#include "Math/LookupTable.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

using SplineTable = Zephal::Core::TLookupTable<float, Zephal::Core::TConstrainedSplineInterpolator<float, float>>;

float Spectrum(float x)
{
    return -60.0f + 20.0f * std::sin(x * 0.01f) + 5.0f * std::cos(x * 0.37f);
}

// One call of the spline lookup on a 1000-point curve, at x values spread over its range.
void BM_SplineLookup1000(benchmark::State& state)
{
    const SplineTable table(1000, Spectrum, 10.0f, 22000.0f);
    float x = 10.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Lookup(x));
        x += 7.31f;
        if (x > 22000.0f)
            x -= 21990.0f;
    }
}
BENCHMARK(BM_SplineLookup1000);

}  // namespace
