// The analyser filter's cost per second of stereo 48 kHz audio, beside the cost of the bare transforms
// of the same frames. Both report x_realtime, seconds of audio handled per second of CPU time; the
// ratio of the two medians is the filter's cost as a multiple of its transforms (Bench/DSP/filter_table.py
// prints it).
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
// 100 blocks of 480 samples make exactly one second; outputs follow every second block, as the
// output-data sync does at its default 50 updates per second (threshold 960 samples).
constexpr int kBlock = 480;
constexpr int kBlocksPerSecond = 100;
constexpr int kBlocksPerUpdate = 2;
constexpr float kSpeed = 100;

int FFTSize(int precision)
{
    return 1 << (precision + 4);
}

// The overlap the filter chooses at this rate and speed (the same single-precision arithmetic).
int Overlap(int size)
{
    float o = static_cast<float>(size) / (static_cast<float>(kRate) / (kSpeed * 0.095f + 1.0f));
    o = std::max(o, 1.0f);
    return static_cast<int>(o + 0.5f);
}

void ReportRealTime(benchmark::State& state)
{
    // One iteration handles one second of audio.
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// One second of stereo 48 kHz noise through the analyser at the given Precision and default settings
// otherwise, parameter values with every block, outputs updated 50 times per second.
void BM_OrvaneMultiSecond(benchmark::State& state)
{
    const int precision = static_cast<int>(state.range(0));
    COrvaneMulti filter;
    bool reset = true;
    filter.SetSampleRate(kRate, reset);
    Audio::DSP::CDynamicParamsVariations variations(1, COrvaneMulti::kParamCount);
    const float values[COrvaneMulti::kParamCount] = {
        static_cast<float>(precision), kSpeed, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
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
    for (auto _ : state) {
        for (int b = 0; b < kBlocksPerSecond; ++b) {
            filter.Process(data);
            if (b % kBlocksPerUpdate == kBlocksPerUpdate - 1)
                filter.UpdateOutputs();
        }
    }
    state.counters["fft_size"] = filter.GetAnalyzer(0).GetFFTSize();
    state.counters["overlap"] = Overlap(FFTSize(precision));
    ReportRealTime(state);
}
BENCHMARK(BM_OrvaneMultiSecond)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// The bare transforms of the same frames: two channels, each completing rate * overlap / N frames per
// second (a fraction in general, carried over from one iteration to the next so that the average is
// exact), every frame copied into the transform buffer as the filter writes it.
void BM_BareFFTSecond(benchmark::State& state)
{
    const int size = FFTSize(static_cast<int>(state.range(0)));
    const double framesPerSecond = 2.0 * kRate * Overlap(size) / size;
    Audio::DSP::Algorithm::TFFT<double> fft;
    fft.SetCount(size);
    std::vector<double> source(size), buffer(size);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    for (double& x : source)
        x = noise(random);
    double owed = 0;
    for (auto _ : state) {
        owed += framesPerSecond;
        const int frames = static_cast<int>(owed);
        owed -= frames;
        for (int f = 0; f < frames; ++f) {
            std::copy(source.begin(), source.end(), buffer.begin());
            fft.Forward(buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["frames_per_second"] = framesPerSecond;
    ReportRealTime(state);
}
BENCHMARK(BM_BareFFTSecond)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
