// The cost of the render callback over the bare analyser for the same audio: 44.1 kHz stereo in
// blocks of 512, outputs due at 50 Hz in both. BareFilter and RenderCallback time one block each;
// RenderCallbackOverBarePaired runs both in turn in one loop and reports their ratio and how many
// times faster than real time the render callback runs (at the analyser's default settings).
#include "AAX/EntryPoints.h"
#include "AAXHost/Host.h"
#include "Plugin/PluginDefinition.h"
#include "Support/BareFilter.h"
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
    CBareSide() : m_Filter(Zephal::Audio::Plugin::CreatePluginFilter(), kRate, 50.0), m_Tone(Tone()) {}

    void RunBlock()
    {
        m_Filter.RunBlock(m_Tone.data() + m_Offset, m_Tone.data() + m_Offset, kBlock);
        m_Offset = (m_Offset + kBlock) % m_Tone.size();
    }

private:
    Zephal::Bench::CBareFilter m_Filter;
    const std::vector<float> m_Tone;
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
    // Seconds of audio rendered per second of CPU time.
    state.counters["render_x_real_time"] = benchmark::Counter(blocks * kBlock / kRate / seconds.second);
}
BENCHMARK(RenderCallbackOverBarePaired)->Unit(benchmark::kMillisecond);

}  // namespace
