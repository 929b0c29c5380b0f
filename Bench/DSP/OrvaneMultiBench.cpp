#include "DSP/DynamicAudioStream.h"
#include "DSP/FFT.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal;
using PluginsFilters::COrvaneMulti;
using Streams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;

constexpr double kRate = 48000;
constexpr int kBlock = 512;

// One second of stereo 48 kHz audio through the analyser at the given Precision, outputs updated
// 50 times per second.
void BM_OrvaneMultiSecond(benchmark::State& state)
{
    const float precision = static_cast<float>(state.range(0));
    COrvaneMulti filter;
    bool reset = true;
    filter.SetSampleRate(kRate, reset);
    Audio::DSP::CDynamicParamsVariations variations(1, COrvaneMulti::kParamCount);
    const float values[COrvaneMulti::kParamCount] = {precision, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
        variations.GetAt(0).SetAt(i, values[i]);
    Streams inputs(2), outputs(0);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c) {
        inputs.GetVector()[c].SetSize(kBlock);
        for (int k = 0; k < kBlock; ++k)
            inputs.GetVector()[c].GetData()[k] = noise(random);
    }
    const Audio::DSP::CProcessData data{&inputs, &outputs, kBlock, &variations, nullptr};
    const int blocks = static_cast<int>(kRate) / kBlock;
    for (auto _ : state) {
        for (int b = 0; b < blocks; ++b) {
            filter.Process(data);
            if (b % 2 == 0)
                filter.UpdateOutputs();
        }
    }
    state.counters["fft_size"] = filter.GetAnalyzer(0).GetFFTSize();
}
BENCHMARK(BM_OrvaneMultiSecond)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// The bare transforms of the same frames: two channels, as many frames per second as the analyser
// makes at default Speed (overlap 1 up to N = 4096 at 48 kHz, 2 at 8192, 4 at 16384).
void BM_BareFFTSecond(benchmark::State& state)
{
    const int size = 1 << (state.range(0) + 4);
    const float o = static_cast<float>(size) / (static_cast<float>(kRate) / (100 * 0.095f + 1.0f));
    const int overlap = static_cast<int>(std::max(o, 1.0f) + 0.5f);
    const int frames = 2 * static_cast<int>(kRate * overlap / size);
    Audio::DSP::Algorithm::TFFT<double> fft;
    fft.SetCount(size);
    std::vector<double> source(size), buffer(size);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    for (double& x : source)
        x = noise(random);
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            std::copy(source.begin(), source.end(), buffer.begin());
            fft.Forward(buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}
BENCHMARK(BM_BareFFTSecond)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
