// What publishing the analyser's curves adds to its processing: one second of stereo 48 kHz audio in
// blocks of 480 samples through the filter alone (its outputs updated every second block, as the
// render callback does at the default 50 updates per second), beside the same through the plug-in
// instance, which also counts the samples and publishes the twelve curves when output data is due,
// with a listener on every published curve as the window's proxies have. Both report x_realtime;
// publication_table.py prints the ratio over several processes.
#include "Core/Command.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Support/PairedRun.h"

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal;
using PluginsFilters::COrvaneMulti;
using Streams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;
// Paths all empty: no file is read or written.
using CNoFilesConfig = Audio::Plugin::TAudioPluginConfig<Audio::Plugin::CAudioPluginFilePathsBase>;

constexpr double kRate = 48000;
constexpr int kBlock = 480;
constexpr int kBlocksPerSecond = 100;
constexpr int kBlocksPerUpdate = 2;

// Noise blocks and the parameter values at the given Precision.
struct CSignal
{
    explicit CSignal(int precision) : variations(1, COrvaneMulti::kParamCount), inputs(2), outputs(0)
    {
        const float values[COrvaneMulti::kParamCount] = {
            static_cast<float>(precision), 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
            variations.GetAt(0).SetAt(i, values[i]);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int c = 0; c < 2; ++c) {
            inputs.GetVector()[c].SetSize(kBlock);
            for (int k = 0; k < kBlock; ++k)
                inputs.GetVector()[c].GetData()[k] = noise(random);
        }
        data = Audio::DSP::CProcessData{&inputs, &outputs, kBlock, &variations, nullptr};
    }

    Audio::DSP::CDynamicParamsVariations variations;
    Streams inputs;
    Streams outputs;
    Audio::DSP::CProcessData data;
};

class CNothing : public Core::ICommand
{
public:
    void Execute() override { benchmark::ClobberMemory(); }
};

void ReportRealTime(benchmark::State& state)
{
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// The filter alone: its outputs updated every second block, as the render callback paces them.
class CBareSide
{
public:
    explicit CBareSide(int precision) : m_Signal(precision)
    {
        bool reset = true;
        m_Filter.SetSampleRate(kRate, reset);
    }

    void RunSecond()
    {
        for (int b = 0; b < kBlocksPerSecond; ++b) {
            m_Filter.Process(m_Signal.data);
            if (b % kBlocksPerUpdate == kBlocksPerUpdate - 1)
                m_Filter.UpdateOutputs();
        }
    }

private:
    CSignal m_Signal;
    COrvaneMulti m_Filter;
};

// The same through the plug-in instance, which counts the samples and publishes the curves when
// output data is due, with a listener on every published curve.
class CPublishedSide
{
public:
    explicit CPublishedSide(int precision)
        : m_Signal(precision), m_Filter(new COrvaneMulti()), m_Internals(m_Filter, 50.0, nullptr, nullptr, &m_Config),
          m_Listeners(kListeners)
    {
        bool reset = true;
        m_Internals.SetSampleRate(kRate, reset);
        Audio::Plugin::CCurveHolders& curves = m_Internals.GetOutputCurves();
        for (int i = 0; i < curves.GetCount() && i < kListeners; ++i)
            curves.GetAt(i).GetValueChangedEvent().AddListener(&m_Listeners[static_cast<std::size_t>(i)]);
    }
    ~CPublishedSide()
    {
        Audio::Plugin::CCurveHolders& curves = m_Internals.GetOutputCurves();
        for (int i = 0; i < curves.GetCount() && i < kListeners; ++i)
            curves.GetAt(i).GetValueChangedEvent().RemoveListener(&m_Listeners[static_cast<std::size_t>(i)]);
    }

    void RunSecond()
    {
        for (int b = 0; b < kBlocksPerSecond; ++b) {
            m_Filter->Process(m_Signal.data);
            m_Internals.CountProcessedSamples(kBlock);
            Audio::DSP::IOutputDataSync* sync = m_Internals.GetOutputDataSync();
            if (sync->IsDataDue()) {
                sync->Reset();
                m_Filter->UpdateOutputs();
                m_Internals.PublishDSPOutputs();
                ++m_Publications;
            }
        }
    }

    long GetPublications() const { return m_Publications; }

private:
    static constexpr int kListeners = COrvaneMulti::kCurveCount;

    CSignal m_Signal;
    CNoFilesConfig m_Config;
    COrvaneMulti* m_Filter;
    Audio::Plugin::CAudioPluginInternalsBase m_Internals;
    std::vector<CNothing> m_Listeners;
    long m_Publications = 0;
};

void BM_FilterSecond(benchmark::State& state)
{
    CBareSide bare(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bare.RunSecond();
    ReportRealTime(state);
}
BENCHMARK(BM_FilterSecond)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_PublishedFilterSecond(benchmark::State& state)
{
    CPublishedSide published(static_cast<int>(state.range(0)));
    for (auto _ : state)
        published.RunSecond();
    state.counters["publications_per_s"] =
        benchmark::Counter(static_cast<double>(published.GetPublications()) / static_cast<double>(state.iterations()));
    ReportRealTime(state);
}
BENCHMARK(BM_PublishedFilterSecond)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// Both sides in one loop, ten seconds of audio each in turn. Reports, per second of audio, what
// publication adds in per cent of the filter alone, over the whole run.
void BM_PublicationAddedPaired(benchmark::State& state)
{
    constexpr int kSecondsPerTurn = 10;
    CBareSide bare(static_cast<int>(state.range(0)));
    CPublishedSide published(static_cast<int>(state.range(0)));
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, kSecondsPerTurn, [&] { bare.RunSecond(); }, [&] { published.RunSecond(); });
    const auto audioSeconds = static_cast<double>(state.iterations()) * kSecondsPerTurn;
    state.counters["bare_ms"] = benchmark::Counter(1e3 * seconds.first / audioSeconds);
    state.counters["published_ms"] = benchmark::Counter(1e3 * seconds.second / audioSeconds);
    state.counters["added_percent"] = benchmark::Counter(100.0 * (seconds.second / seconds.first - 1.0));
}
BENCHMARK(BM_PublicationAddedPaired)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One publication of all twelve curves, every one changed, and the copy of each curve alone.
void BM_PublishTwelveCurves(benchmark::State& state)
{
    CSignal signal(static_cast<int>(state.range(0)));
    CNoFilesConfig config;
    auto* filter = new COrvaneMulti();
    Audio::Plugin::CAudioPluginInternalsBase internals(filter, 50.0, nullptr, nullptr, &config);
    bool reset = true;
    internals.SetSampleRate(kRate, reset);
    for (int b = 0; b < 50; ++b)
        filter->Process(signal.data);
    filter->UpdateOutputs();
    auto& dirty = filter->GetOutputCurvesDirty();
    for (auto _ : state) {
        for (int i = 0; i < dirty.GetCount(); ++i)
            static_cast<Core::CDirty&>(dirty.GetAt(i)).SetDirty();
        internals.PublishDSPOutputs();
    }
}
BENCHMARK(BM_PublishTwelveCurves)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_CloneCurve(benchmark::State& state)
{
    CSignal signal(static_cast<int>(state.range(0)));
    COrvaneMulti filter;
    bool reset = true;
    filter.SetSampleRate(kRate, reset);
    for (int b = 0; b < 50; ++b)
        filter.Process(signal.data);
    filter.UpdateOutputs();
    const Math::IFunction& curve = filter.GetOutputCurves().GetAt(static_cast<int>(state.range(1)));
    for (auto _ : state)
        delete curve.Clone();
}
BENCHMARK(BM_CloneCurve)->Args({5, 0})->Args({5, 6})->Args({10, 0})->Args({10, 6})->Unit(benchmark::kMicrosecond);

}  // namespace
