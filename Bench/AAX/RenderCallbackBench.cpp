// The cost of the render callback over the bare analyser for the same audio: 44.1 kHz stereo in
// blocks of 512, outputs due at 50 Hz in both. BareFilter and RenderCallback time one block each;
// RenderCallbackOverBarePaired runs both in turn in one loop and reports their ratio.
#include "AAX/EntryPoints.h"
#include "AAXHost/Host.h"
#include "DSP/AudioStreams.h"
#include "DSP/Filter.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"
#include "DSP/ProcessData.h"
#include "DataModel/ParamInfo.h"
#include "Plugin/PluginDefinition.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace ZephalExt::AAXHost;

constexpr int kBlock = 512;
constexpr double kRate = 44100.0;

std::vector<float> Tone()
{
    std::vector<float> samples(kBlock * 64);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(2.0 * std::numbers::pi * 997.0 * double(i) / kRate));
    return samples;
}

// The analyser alone, fed as the host's render calls feed it, with the same output pacing.
class CBareSide
{
public:
    CBareSide() : m_Filter(Zephal::Audio::Plugin::CreatePluginFilter()), m_Tone(Tone())
    {
        bool reset = false;
        m_Filter->SetSampleRate(kRate, reset);
        m_Sync.SetRefreshRate(50.0);
        m_Sync.SetSampleRate(kRate);
        // The parameters' defaults, handed once as the host's first block does; later blocks carry none.
        const int parameters = m_Filter->GetInputParamInfos().GetCount();
        m_Defaults = std::make_unique<Zephal::Audio::DSP::CDynamicParamsVariations>(1, parameters);
        for (int i = 0; i < parameters; ++i)
            m_Defaults->GetAt(0).SetAt(i, m_Filter->GetInputParamInfos().GetAt(i).GetDefault());
        m_None = std::make_unique<Zephal::Audio::DSP::CDynamicParamsVariations>(0, parameters);
    }

    void RunBlock()
    {
        for (auto& stream : m_Streams) {
            stream.SetBuffer(const_cast<float*>(m_Tone.data() + m_Offset), false);
            stream.SetSpan(kBlock);
            stream.SetStride(1);
        }
        Zephal::Audio::DSP::CAudioStreams inputs(2, m_Streams, false);
        Zephal::Audio::DSP::CAudioStreams outputs(0, nullptr, false);
        Zephal::Audio::DSP::CProcessData data;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.sampleCount = kBlock;
        data.variations = m_First ? m_Defaults.get() : m_None.get();
        m_First = false;
        m_Filter->Process(data);
        m_Sync.AddSamples(kBlock);
        if (m_Sync.IsDataDue()) {
            m_Sync.Reset();
            m_Filter->UpdateOutputs();
        }
        m_Offset = (m_Offset + kBlock) % m_Tone.size();
    }

private:
    std::unique_ptr<Zephal::Audio::DSP::IFilter> m_Filter;
    const std::vector<float> m_Tone;
    Zephal::Audio::DSP::COutputDataSync m_Sync;
    std::unique_ptr<Zephal::Audio::DSP::CDynamicParamsVariations> m_Defaults;
    std::unique_ptr<Zephal::Audio::DSP::CDynamicParamsVariations> m_None;
    bool m_First = true;
    Zephal::Audio::DSP::CAudioStream m_Streams[2];
    size_t m_Offset = 0;
};

// The same audio through the module's render callback in the host stand-in.
class CHostSide
{
public:
    CHostSide()
        : m_Host({&ACFStartup, &ACFShutdown, &ACFCanUnloadNow, &ACFGetClassFactory, &ACFRegisterComponent,
                  &ACFRegisterPlugin}),
          m_Tone(Tone()), m_Left(kBlock), m_Right(kBlock)
    {
        m_Host.Register();
        CHostInstanceOptions options;
        options.m_SampleRate = float(kRate);
        m_Instance = m_Host.CreateInstance(0, 0, options);
    }

    void RunBlock()
    {
        const float* inputs[2] = {m_Tone.data() + m_Offset, m_Tone.data() + m_Offset};
        float* outputs[2] = {m_Left.data(), m_Right.data()};
        m_Instance->Render(inputs, outputs, kBlock);
        m_Offset = (m_Offset + kBlock) % m_Tone.size();
    }

private:
    CHost m_Host;
    std::unique_ptr<CHostInstance> m_Instance;
    const std::vector<float> m_Tone;
    std::vector<float> m_Left;
    std::vector<float> m_Right;
    size_t m_Offset = 0;
};

template <class Side>
void PerBlock(benchmark::State& state)
{
    Side side;
    for (auto _ : state)
        side.RunBlock();
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void BareFilter(benchmark::State& state)
{
    PerBlock<CBareSide>(state);
}
BENCHMARK(BareFilter);

void RenderCallback(benchmark::State& state)
{
    PerBlock<CHostSide>(state);
}
BENCHMARK(RenderCallback);

// Both sides in one loop, ten seconds of audio (860 blocks) each in turn: reports the render
// callback's time over the bare analyser's for the whole run.
void RenderCallbackOverBarePaired(benchmark::State& state)
{
    constexpr int kBlocksPerTurn = 860;
    CBareSide bare;
    CHostSide host;
    const Zephal::Bench::CPairedSeconds seconds = Zephal::Bench::RunPaired(
        state, kBlocksPerTurn, [&] { bare.RunBlock(); }, [&] { host.RunBlock(); });
    const auto blocks = static_cast<double>(state.iterations()) * kBlocksPerTurn;
    state.counters["bare_ns"] = benchmark::Counter(1e9 * seconds.first / blocks);
    state.counters["render_ns"] = benchmark::Counter(1e9 * seconds.second / blocks);
    state.counters["ratio"] = benchmark::Counter(seconds.second / seconds.first);
}
BENCHMARK(RenderCallbackOverBarePaired)->Unit(benchmark::kMillisecond);

}  // namespace
