// The cost of the render callback over the bare analyser for the same audio: 44.1 kHz stereo in
// blocks of 512, outputs due at 50 Hz in both. BareFilter and RenderCallback time one block each;
// RenderCallbackOverBarePaired runs both in turn in one loop and reports their ratio and how many
// times faster than real time the render callback runs, at Precision 5 (the default) and 10, and
// checks that both sides' analysers published the same curves.
#include "AAX/EntryPoints.h"
#include "AAX/PluginParameters.h"
#include "AAXHost/Host.h"
#include "DSP/OrvaneMulti.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/PluginDefinition.h"
#include "Support/BareFilter.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace ZephalExt::AAXHost;
using PluginsFilters::COrvaneMulti;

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
    explicit CBareSide(int precision = 5)
        : m_Filter(Zephal::Audio::Plugin::CreatePluginFilter(), kRate, 50.0), m_Tone(Tone())
    {
        m_Filter.SetFirstValue(COrvaneMulti::kPrecision, float(precision));
    }

    // The analyser's output curve index at x.
    float Curve(int index, float x) { return m_Filter.GetFilter().GetOutputCurves().GetAt(index).Evaluate(x); }

    // Answers whether the analyser's outputs were updated after the block.
    bool RunBlock()
    {
        const bool updated = m_Filter.RunBlock(m_Tone.data() + m_Offset, m_Tone.data() + m_Offset, kBlock);
        m_Offset = (m_Offset + kBlock) % m_Tone.size();
        return updated;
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
    explicit CHostSide(int precision = 5)
        : m_Host({&ACFStartup, &ACFShutdown, &ACFCanUnloadNow, &ACFGetClassFactory, &ACFRegisterComponent,
                  &ACFRegisterPlugin}),
          m_Tone(Tone()), m_Left(kBlock), m_Right(kBlock)
    {
        m_Host.Register();
        CHostInstanceOptions options;
        options.m_SampleRate = float(kRate);
        m_Instance = m_Host.CreateInstance(0, 0, options);
        char id[8];
        std::snprintf(id, sizeof id, "P%d", COrvaneMulti::kPrecision + 1);
        m_Instance->SetParameterNormalized(id, (precision - 1) / 9.0);
    }

    // The curve index as the instance last published it, at x.
    float Curve(int index, float x)
    {
        auto& parameters = *static_cast<ZephalExt::AAXPlugin::CAAXPluginParameters*>(m_Instance->GetParameters());
        return parameters.GetInternals().GetOutputCurves().GetAt(index).CreateValue()->Evaluate(x);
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

// Whether both sides' analysers give the same curves: both run on, block by block, until the bare
// side's outputs have just been updated (the instance publishes at the same block), and the
// instance's published copies of all twelve curves are compared with the bare analyser's. Stops the
// benchmark with an error where they differ.
bool SameCurves(benchmark::State& state, CBareSide& bare, CHostSide& host)
{
    bool updated = false;
    while (!updated) {
        updated = bare.RunBlock();
        host.RunBlock();
    }
    for (int index = 0; index < COrvaneMulti::kCurveCount; ++index) {
        for (const float x : {0.0f, 0.25f, 0.5f, 20.0f, 440.0f, 997.0f, 5000.0f, 15000.0f}) {
            const float ours = host.Curve(index, x);
            const float bares = bare.Curve(index, x);
            if (ours != bares && !(std::isnan(ours) && std::isnan(bares))) {
                const std::string message = "curve " + std::to_string(index) + " at " + std::to_string(x) + ": " +
                                            std::to_string(ours) + " published, " + std::to_string(bares) + " bare";
                state.SkipWithError(message.c_str());
                return false;
            }
        }
    }
    return true;
}

// Both sides in one loop, ten seconds of audio (860 blocks) each in turn: reports the render
// callback's time over the bare analyser's for the whole run. Argument: the Precision.
void RenderCallbackOverBarePaired(benchmark::State& state)
{
    constexpr int kBlocksPerTurn = 860;
    const int precision = static_cast<int>(state.range(0));
    CBareSide bare(precision);
    CHostSide host(precision);
    const Zephal::Bench::CPairedSeconds seconds = Zephal::Bench::RunPaired(
        state, kBlocksPerTurn, [&] { bare.RunBlock(); }, [&] { host.RunBlock(); });
    const auto blocks = static_cast<double>(state.iterations()) * kBlocksPerTurn;
    state.counters["bare_ns"] = benchmark::Counter(1e9 * seconds.first / blocks);
    state.counters["render_ns"] = benchmark::Counter(1e9 * seconds.second / blocks);
    state.counters["ratio"] = benchmark::Counter(seconds.second / seconds.first);
    // Seconds of audio rendered per second of CPU time.
    state.counters["render_x_real_time"] = benchmark::Counter(blocks * kBlock / kRate / seconds.second);
    SameCurves(state, bare, host);
}
BENCHMARK(RenderCallbackOverBarePaired)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
