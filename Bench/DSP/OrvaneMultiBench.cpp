// The analyser filter's cost per second of stereo 48 kHz audio at every Precision and three block
// sizes, beside the cost of the bare transforms of the same frames, FFTW's (a fixed reference) and
// ours. All report x_realtime, seconds of audio handled per second of CPU time.
// BM_FilterOverTransformsPaired runs the three in turn in one loop and gives the filter's cost as a
// multiple of each transform's (Bench/DSP/filter_table.py prints the table of it); the others time
// one side each.
#include "DSP/AudioStreams.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/FFT.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"
#include "FftwRealTransform.h"
#include "Support/PairedRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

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
class CFilterSecond
{
public:
    CFilterSecond(int precision, int block)
        : m_Block(block), m_Variations(1, COrvaneMulti::kParamCount), m_Channels{Noise(kRate, 7), Noise(kRate, 8)},
          m_Inputs(2, m_Streams, false), m_Outputs(0)
    {
        bool reset = true;
        m_Filter.SetSampleRate(kRate, reset);
        m_Sync.SetRefreshRate(kRefreshRate);
        m_Sync.SetSampleRate(kRate);
        const float values[COrvaneMulti::kParamCount] = {
            static_cast<float>(precision), kSpeed, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
            m_Variations.GetAt(0).SetAt(i, values[i]);
        for (int c = 0; c < 2; ++c)
            m_Streams[c].SetBuffer(const_cast<float*>(m_Channels[c].data()));
    }

    // A whole second of input, read in blocks (the last one shorter where the block does not divide it).
    void Run()
    {
        for (int done = 0; done < kRate; done += m_Block) {
            const int count = std::min(m_Block, kRate - done);
            for (int c = 0; c < 2; ++c) {
                m_Streams[c].SetOffset(done);
                m_Streams[c].SetSpan(count);
            }
            m_Filter.Process({&m_Inputs, &m_Outputs, count, &m_Variations, nullptr});
            m_Sync.AddSamples(count);
            if (m_Sync.IsDataDue()) {
                m_Filter.UpdateOutputs();
                m_Sync.Reset();
            }
        }
    }

    int GetFFTSize() const { return m_Filter.GetAnalyzer(0).GetFFTSize(); }

private:
    const int m_Block;
    COrvaneMulti m_Filter;
    Audio::DSP::COutputDataSync m_Sync;
    Audio::DSP::CDynamicParamsVariations m_Variations;
    const std::vector<float> m_Channels[2];
    Audio::DSP::CAudioStream m_Streams[2];
    Audio::DSP::CAudioStreams m_Inputs;
    Streams m_Outputs;
};

void BM_OrvaneMultiSecond(benchmark::State& state)
{
    const int precision = static_cast<int>(state.range(0));
    CFilterSecond filter(precision, static_cast<int>(state.range(1)));
    for (auto _ : state)
        filter.Run();
    state.counters["fft_size"] = filter.GetFFTSize();
    state.counters["overlap"] = Overlap(FFTSize(precision));
    ReportRealTime(state);
}
BENCHMARK(BM_OrvaneMultiSecond)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {64, 480, 4096}})
    ->Unit(benchmark::kMillisecond);

// The frames the filter transforms per second of stereo audio: two channels, each completing
// rate * overlap / N frames per second (a fraction in general, carried over from one second to the
// next so that the average is exact).
class CFrameCount
{
public:
    explicit CFrameCount(int size) : m_PerSecond(2.0 * kRate * Overlap(size) / size) {}

    int NextSecond()
    {
        m_Owed += m_PerSecond;
        const int frames = static_cast<int>(m_Owed);
        m_Owed -= frames;
        return frames;
    }
    double GetPerSecond() const { return m_PerSecond; }

private:
    const double m_PerSecond;
    double m_Owed = 0;
};

// Our transform, in a buffer on a 64-byte boundary as the analyser's: off it, the widest kernel's
// loads straddle cache lines, which costs the transform of 16384 values a fifth more, and more than
// half more with its table off the boundary too.
class COurTransform
{
public:
    explicit COurTransform(int size)
        : m_Size(size), m_Buffer(static_cast<double*>(std::aligned_alloc(64, size * sizeof(double))))
    {
        m_FFT.SetCount(size);
    }
    COurTransform(const COurTransform&) = delete;
    COurTransform& operator=(const COurTransform&) = delete;
    ~COurTransform() { std::free(m_Buffer); }

    // Copies the frame into the buffer, as the filter writes it, and transforms it.
    void Transform(const double* frame)
    {
        std::memcpy(m_Buffer, frame, m_Size * sizeof(double));
        m_FFT.Forward(m_Buffer);
        benchmark::DoNotOptimize(m_Buffer);
        benchmark::ClobberMemory();
    }
    // Bin k's squared magnitude, 0 <= k <= N / 2 (Re X[0] and Re X[N/2] first, then Re and Im of each).
    double Power(int k) const
    {
        const double* a = m_Buffer;
        return k == 0 ? a[0] * a[0] : k == m_Size / 2 ? a[1] * a[1] : a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1];
    }

private:
    const int m_Size;
    double* m_Buffer;
    Audio::DSP::Algorithm::TFFT<double> m_FFT;
};

// FFTW's planned real transform (FFTW_MEASURE, double).
class CFftwTransform : public Bench::CFftwRealTransform
{
public:
    explicit CFftwTransform(int size) : CFftwRealTransform(size, FFTW_MEASURE) {}
};

// A noise frame of the size, as doubles.
std::vector<double> NoiseFrame(int size)
{
    const std::vector<float> noise = Noise(size, 7);
    return std::vector<double>(noise.begin(), noise.end());
}

// The transforms of the frames of one second, every frame copied into the transform's buffer.
template <class TTransform>
void TransformSecond(TTransform& transform, CFrameCount& count, const std::vector<double>& frame)
{
    for (int f = count.NextSecond(); f > 0; --f)
        transform.Transform(frame.data());
}

template <class TTransform>
void RunFrames(benchmark::State& state, int size)
{
    TTransform transform(size);
    CFrameCount count(size);
    const std::vector<double> frame = NoiseFrame(size);
    for (auto _ : state)
        TransformSecond(transform, count, frame);
    state.counters["frames_per_second"] = count.GetPerSecond();
    ReportRealTime(state);
}

void BM_BareFFTSecond(benchmark::State& state)
{
    RunFrames<COurTransform>(state, FFTSize(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BareFFTSecond)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void BM_FftwFFTSecond(benchmark::State& state)
{
    RunFrames<CFftwTransform>(state, FFTSize(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FftwFFTSecond)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// Whether both transforms give the same power in every bin of the frame (within a millionth of the
// largest); describes the first difference in message.
bool SamePowers(COurTransform& ours, CFftwTransform& fftw, int size, char* message, size_t length)
{
    const std::vector<double> frame = NoiseFrame(size);
    ours.Transform(frame.data());
    fftw.Transform(frame.data());
    double largest = 0;
    for (int k = 0; k <= size / 2; ++k)
        largest = std::max(largest, fftw.Power(k));
    for (int k = 0; k <= size / 2; ++k) {
        if (std::abs(ours.Power(k) - fftw.Power(k)) > 1e-6 * largest) {
            std::snprintf(message, length, "bin %d: power %g ours, %g FFTW", k, ours.Power(k), fftw.Power(k));
            return false;
        }
    }
    return true;
}

// The filter, FFTW's transforms and ours, each over one second of audio in turn in one loop, the side
// that goes first rotating: all three meet the same state of the machine, in the same process and
// memory layout. ratio: the filter's CPU time over FFTW's; ours_ratio: over our transform's. The two
// transforms' powers are checked to agree before timing; the benchmark stops with an error where
// they differ.
void BM_FilterOverTransformsPaired(benchmark::State& state)
{
    const int precision = static_cast<int>(state.range(0));
    const int size = FFTSize(precision);
    CFilterSecond filter(precision, static_cast<int>(state.range(1)));
    COurTransform ours(size);
    CFftwTransform fftw(size);
    char message[160];
    if (!SamePowers(ours, fftw, size, message, sizeof message)) {
        state.SkipWithError(message);
        return;
    }
    CFrameCount oursCount(size);
    CFrameCount fftwCount(size);
    const std::vector<double> frame = NoiseFrame(size);
    const auto steps = [&](int side) {
        if (side == 0)
            filter.Run();
        else if (side == 1)
            TransformSecond(fftw, fftwCount, frame);
        else
            TransformSecond(ours, oursCount, frame);
    };
    Bench::PinAllocatorThresholds();
    double seconds[3] = {0, 0, 0};
    int first = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 3; ++turn) {
            const int side = (first + turn) % 3;
            const double start = Bench::ThreadSeconds();
            steps(side);
            seconds[side] += Bench::ThreadSeconds() - start;
        }
        first = (first + 1) % 3;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds[0] / seconds[1];
    state.counters["ours_ratio"] = seconds[0] / seconds[2];
    state.counters["filter_ms"] = 1e3 * seconds[0] / runs;
    state.counters["fftw_ms"] = 1e3 * seconds[1] / runs;
    state.counters["ours_ms"] = 1e3 * seconds[2] / runs;
    state.counters["x_realtime"] = runs / seconds[0];
}
BENCHMARK(BM_FilterOverTransformsPaired)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {64, 480, 4096}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
