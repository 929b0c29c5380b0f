// Ten minutes of 48 kHz stereo noise through the host tool's render path (the module loaded as users
// load it, blocks of 512, the curves read back) beside the bare analyser on the same audio with the
// same output pacing, both in one loop (RunPaired). ratio: the tool's time over the filter's;
// x_real_time: seconds of audio per second of the tool's CPU time. Targets: the summary alone at
// most 1.5 times the filter; the 64-column CSV of every snapshot at least 500 times real time.
#include "DSP/AudioStreams.h"
#include "DSP/Filter.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"
#include "DSP/ProcessData.h"
#include "DataModel/ParamInfo.h"
#include "Plugin/PluginDefinition.h"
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
    CBareSide() : m_Filter(Zephal::Audio::Plugin::CreatePluginFilter())
    {
        bool reset = false;
        m_Filter->SetSampleRate(kRate, reset);
        m_Sync.SetRefreshRate(50.0);
        m_Sync.SetSampleRate(kRate);
        const int parameters = m_Filter->GetInputParamInfos().GetCount();
        m_Defaults = std::make_unique<Zephal::Audio::DSP::CDynamicParamsVariations>(1, parameters);
        for (int i = 0; i < parameters; ++i)
            m_Defaults->GetAt(0).SetAt(i, m_Filter->GetInputParamInfos().GetAt(i).GetDefault());
        m_None = std::make_unique<Zephal::Audio::DSP::CDynamicParamsVariations>(0, parameters);
    }

    void RenderTenMinutes()
    {
        const auto& noise = Noise();
        for (size_t frame = 0; frame < kLoopFrames * kRepeats; frame += kBlock) {
            const size_t offset = frame % kLoopFrames;
            const int count = int(std::min<size_t>(kBlock, kLoopFrames - offset));
            for (int c = 0; c < 2; ++c) {
                m_Streams[c].SetBuffer(const_cast<float*>(noise[size_t(c)].data() + offset), false);
                m_Streams[c].SetSpan(count);
                m_Streams[c].SetStride(1);
            }
            Zephal::Audio::DSP::CAudioStreams inputs(2, m_Streams, false);
            Zephal::Audio::DSP::CAudioStreams outputs(0, nullptr, false);
            Zephal::Audio::DSP::CProcessData data;
            data.inputs = &inputs;
            data.outputs = &outputs;
            data.sampleCount = count;
            data.variations = m_First ? m_Defaults.get() : m_None.get();
            m_First = false;
            m_Filter->Process(data);
            m_Sync.AddSamples(count);
            if (m_Sync.IsDataDue()) {
                m_Sync.Reset();
                m_Filter->UpdateOutputs();
            }
        }
    }

private:
    std::unique_ptr<Zephal::Audio::DSP::IFilter> m_Filter;
    Zephal::Audio::DSP::COutputDataSync m_Sync;
    std::unique_ptr<Zephal::Audio::DSP::CDynamicParamsVariations> m_Defaults;
    std::unique_ptr<Zephal::Audio::DSP::CDynamicParamsVariations> m_None;
    bool m_First = true;
    Zephal::Audio::DSP::CAudioStream m_Streams[2];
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
