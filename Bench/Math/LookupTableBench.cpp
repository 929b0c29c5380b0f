#include "Math/Interpolators.h"
#include "Math/LUTFunction.h"
#include "Math/LookupTable.h"

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using Zephal::Math::IFunction;
using Zephal::Math::SplineLookupTable;
using Zephal::Math::SplineLUTFunction;

constexpr float MinFrequency = 10.0f;
constexpr float MaxFrequency = 22000.0f;

float Spectrum(float x)
{
    return -60.0f + 20.0f * std::sin(x * 0.01f) + 5.0f * std::cos(x * 0.37f);
}

// The next x of a walk over the range with an irregular step, so that calls hit every interval.
float NextX(float x)
{
    x += 7.31f;
    return x > MaxFrequency ? x - (MaxFrequency - MinFrequency) : x;
}

// One spline lookup on a 1000-point curve.
void BM_SplineLookupTable1000(benchmark::State& state)
{
    const SplineLookupTable table(1000, Spectrum, MinFrequency, MaxFrequency);
    float x = MinFrequency;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Lookup(x));
        x = NextX(x);
    }
}
BENCHMARK(BM_SplineLookupTable1000);

// One evaluation of a 1000-point spline curve through the function interface, as curve readers call
// it.
void BM_SplineLUTFunction1000(benchmark::State& state)
{
    const std::unique_ptr<IFunction> curve(new SplineLUTFunction(1000, Spectrum, MinFrequency, MaxFrequency));
    float x = MinFrequency;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve->Evaluate(x));
        x = NextX(x);
    }
}
BENCHMARK(BM_SplineLUTFunction1000);

}  // namespace
