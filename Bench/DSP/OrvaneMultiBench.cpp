// The analyser filter's cost per second of stereo 48 kHz audio at every Precision and three block
// sizes, beside the cost of the bare transforms of the same frames, FFTW's (a fixed reference) and
// ours. All report x_realtime, seconds of audio handled per second of CPU time; the ratio of the
// medians is the filter's cost as a multiple of the transforms (Bench/DSP/filter_table.py prints it).
#include "DSP/AudioStreams.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/FFT.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

namespace {

using namespace Zephal;
using PluginsFilters::COrvaneMulti;
using Streams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;

constexpr int kRate = 48000;
constexpr float kSpeed = 100;
// Outputs are published at the framework's default rate.
constexpr double kRefreshRate = 50;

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

std::vector<float> Noise(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> samples(count);
    for (float& x : samples)
        x = noise(random);
    return samples;
}

// One second of stereo 48 kHz noise through the analyser at the given Precision and block size and
// default settings otherwise, as the render path drives it: parameter values with every block, outputs
// updated whenever the output-data sync says so.
void BM_OrvaneMultiSecond(benchmark::State& state)
{
    const int precision = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    COrvaneMulti filter;
    bool reset = true;
    filter.SetSampleRate(kRate, reset);
    Audio::DSP::COutputDataSync sync;
    sync.SetRefreshRate(kRefreshRate);
    sync.SetSampleRate(kRate);
    Audio::DSP::CDynamicParamsVariations variations(1, COrvaneMulti::kParamCount);
    const float values[COrvaneMulti::kParamCount] = {
        static_cast<float>(precision), kSpeed, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
        variations.GetAt(0).SetAt(i, values[i]);
    // A whole second of input, read in blocks (the last one shorter where the block does not divide it).
    const std::vector<float> channels[2] = {Noise(kRate, 7), Noise(kRate, 8)};
    Audio::DSP::CAudioStream streams[2];
    Audio::DSP::CAudioStreams inputs(2, streams, false);
    Streams outputs(0);
    for (int c = 0; c < 2; ++c)
        streams[c].SetBuffer(const_cast<float*>(channels[c].data()));
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += block) {
            const int count = std::min(block, kRate - done);
            for (int c = 0; c < 2; ++c) {
                streams[c].SetOffset(done);
                streams[c].SetSpan(count);
            }
            filter.Process({&inputs, &outputs, count, &variations, nullptr});
            sync.AddSamples(count);
            if (sync.IsDataDue()) {
                filter.UpdateOutputs();
                sync.Reset();
            }
        }
    }
    state.counters["fft_size"] = filter.GetAnalyzer(0).GetFFTSize();
    state.counters["overlap"] = Overlap(FFTSize(precision));
    ReportRealTime(state);
}
BENCHMARK(BM_OrvaneMultiSecond)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {64, 480, 4096}})
    ->Unit(benchmark::kMillisecond);

// The frames the filter transforms per second of stereo audio: two channels, each completing
// rate * overlap / N frames per second (a fraction in general, carried over from one iteration to the
// next so that the average is exact), every frame copied into the transform buffer as the filter
// writes it.
template <class Transform>
void RunFrames(benchmark::State& state, int size, Transform transform)
{
    const double framesPerSecond = 2.0 * kRate * Overlap(size) / size;
    const std::vector<float> noise = Noise(size, 7);
    const std::vector<double> source(noise.begin(), noise.end());
    double owed = 0;
    for (auto _ : state) {
        owed += framesPerSecond;
        const int frames = static_cast<int>(owed);
        owed -= frames;
        for (int f = 0; f < frames; ++f)
            transform(source.data());
    }
    state.counters["frames_per_second"] = framesPerSecond;
    ReportRealTime(state);
}

// Our transform of the same frames, in a buffer on a 64-byte boundary as the analyser's: off it, the
// widest kernel's loads straddle cache lines, which costs the transform of 16384 values a fifth more,
// and more than half more with its table off the boundary too.
void BM_BareFFTSecond(benchmark::State& state)
{
    const int size = FFTSize(static_cast<int>(state.range(0)));
    Audio::DSP::Algorithm::TFFT<double> fft;
    fft.SetCount(size);
    double* buffer = static_cast<double*>(std::aligned_alloc(64, size * sizeof(double)));
    RunFrames(state, size, [&](const double* source) {
        std::memcpy(buffer, source, size * sizeof(double));
        fft.Forward(buffer);
        benchmark::DoNotOptimize(buffer);
    });
    std::free(buffer);
}
BENCHMARK(BM_BareFFTSecond)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// FFTW's planned real transform (FFTW_MEASURE, double) of the same frames.
void BM_FftwFFTSecond(benchmark::State& state)
{
    const int size = FFTSize(static_cast<int>(state.range(0)));
    double* buffer = fftw_alloc_real(size);
    fftw_complex* spectrum = fftw_alloc_complex(size / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(size, buffer, spectrum, FFTW_MEASURE);
    RunFrames(state, size, [&](const double* source) {
        std::memcpy(buffer, source, size * sizeof(double));
        fftw_execute(plan);
        benchmark::DoNotOptimize(spectrum);
    });
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    fftw_free(buffer);
}
BENCHMARK(BM_FftwFFTSecond)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

}  // namespace
