// Ten minutes of 48 kHz stereo noise through the host tool's render path (the module loaded as users
// load it, blocks of 512, the curves read back) beside the bare analyser on the same audio with the
// same output pacing, both in one loop (RunPaired). ratio: the tool's time over the filter's;
// x_real_time: seconds of audio per second of the tool's CPU time. Targets: the summary alone at
// most 1.5 times the filter; the 64-column CSV of every snapshot at least 800 times real time.
#include "Plugin/PluginDefinition.h"
#include "Support/BareFilter.h"
#include "Support/PairedRun.h"
#include "orvane-host/RenderJob.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace OrvaneHost;

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;
constexpr size_t kLoopFrames = size_t(kRate) * 10;  // ten seconds of noise, repeated
constexpr size_t kRepeats = 60;                     // ten minutes

const std::vector<std::vector<float>>& Noise()
{
    static const std::vector<std::vector<float>> channels = [] {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        std::vector<std::vector<float>> noise(2, std::vector<float>(kLoopFrames));
        for (auto& channel : noise)
            for (float& sample : channel)
                sample = uniform(random);
        return noise;
    }();
    return channels;
}

// The analyser alone over ten minutes, fed in blocks with its outputs due at 50 Hz.
class CBareSide
{
public:
    CBareSide() : m_Filter(Zephal::Audio::Plugin::CreatePluginFilter(), kRate, 50.0) {}

    void RenderTenMinutes()
    {
        const auto& noise = Noise();
        for (size_t frame = 0; frame < kLoopFrames * kRepeats; frame += kBlock) {
            const size_t offset = frame % kLoopFrames;
            const int count = int(std::min<size_t>(kBlock, kLoopFrames - offset));
            m_Filter.RunBlock(noise[0].data() + offset, noise[1].data() + offset, count);
        }
    }

private:
    Zephal::Bench::CBareFilter m_Filter;
};

// Counts what the tool writes, as a file would take it.
class CCountingSink final : public ITextSink
{
public:
    void Write(std::string_view bytes) override { m_Bytes += bytes.size(); }
    size_t m_Bytes = 0;
};

// The tool's render path: the module loaded, one instance, the render job over a memory source.
class CToolSide
{
public:
    explicit CToolSide(bool csv) : m_Module(ZEPHAL_MODULE_PATH), m_Instance(m_Module, 2, float(kRate)), m_Csv(csv)
    {
        for (size_t i = 0; i < m_Instance.GetCurves().size(); ++i)
            m_Settings.m_Curves.push_back(int(i));
    }

    void RenderTenMinutes()
    {
        auto source = MakeMemorySource(Noise(), kRate, kRepeats);
        CRenderJob job(m_Instance, *source, m_Settings, m_Csv ? &m_Sink : nullptr);
        benchmark::DoNotOptimize(job.Run());
    }

    CCountingSink m_Sink;

private:
    CModule m_Module;
    CInstance m_Instance;
    CRenderSettings m_Settings;
    bool m_Csv;
};

void ToolOverBarePaired(benchmark::State& state, bool csv)
{
    CBareSide bare;
    CToolSide tool(csv);
    const Zephal::Bench::CPairedSeconds seconds = Zephal::Bench::RunPaired(
        state, 1, [&] { bare.RenderTenMinutes(); }, [&] { tool.RenderTenMinutes(); });
    const auto runs = static_cast<double>(state.iterations());
    state.counters["bare_s"] = benchmark::Counter(seconds.first / runs);
    state.counters["tool_s"] = benchmark::Counter(seconds.second / runs);
    state.counters["ratio"] = benchmark::Counter(seconds.second / seconds.first);
    state.counters["x_real_time"] = benchmark::Counter(600.0 * runs / seconds.second);
    state.counters["csv_MB"] = benchmark::Counter(double(tool.m_Sink.m_Bytes) / runs / 1e6);
}

void SummaryOnly(benchmark::State& state)
{
    ToolOverBarePaired(state, false);
}
BENCHMARK(SummaryOnly)->Unit(benchmark::kSecond)->Iterations(3);

void FullCsv(benchmark::State& state)
{
    ToolOverBarePaired(state, true);
}
BENCHMARK(FullCsv)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
