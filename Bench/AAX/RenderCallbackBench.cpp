// The cost of the render callback over the bare analyser for the same audio: 44.1 kHz stereo in
// blocks of 512, outputs due at 50 Hz in both.
#include "AAX/EntryPoints.h"
#include "AAXHost/Host.h"
#include "DSP/AudioStreams.h"
#include "DSP/Filter.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"
#include "DSP/ProcessData.h"
#include "DataModel/ParamInfo.h"
#include "Plugin/PluginDefinition.h"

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

void BareFilter(benchmark::State& state)
{
    std::unique_ptr<Zephal::Audio::DSP::IFilter> filter(Zephal::Audio::Plugin::CreatePluginFilter());
    bool reset = false;
    filter->SetSampleRate(kRate, reset);
    Zephal::Audio::DSP::COutputDataSync sync;
    sync.SetRefreshRate(50.0);
    sync.SetSampleRate(kRate);
    const std::vector<float> tone = Tone();
    // The parameters' defaults, handed once as the host's first block does; later blocks carry none.
    const int parameters = filter->GetInputParamInfos().GetCount();
    Zephal::Audio::DSP::CDynamicParamsVariations defaults(1, parameters);
    for (int i = 0; i < parameters; ++i)
        defaults.GetAt(0).SetAt(i, filter->GetInputParamInfos().GetAt(i).GetDefault());
    Zephal::Audio::DSP::CDynamicParamsVariations none(0, parameters);
    bool first = true;
    Zephal::Audio::DSP::CAudioStream streams[2];
    size_t offset = 0;
    for (auto _ : state) {
        for (auto& stream : streams) {
            stream.SetBuffer(const_cast<float*>(tone.data() + offset), false);
            stream.SetSpan(kBlock);
            stream.SetStride(1);
        }
        Zephal::Audio::DSP::CAudioStreams inputs(2, streams, false);
        Zephal::Audio::DSP::CAudioStreams outputs(0, nullptr, false);
        Zephal::Audio::DSP::CProcessData data;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.sampleCount = kBlock;
        data.variations = first ? &defaults : &none;
        first = false;
        filter->Process(data);
        sync.AddSamples(kBlock);
        if (sync.IsDataDue()) {
            sync.Reset();
            filter->UpdateOutputs();
        }
        offset = (offset + kBlock) % tone.size();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BareFilter);

void RenderCallback(benchmark::State& state)
{
    CHost host(
        {&ACFStartup, &ACFShutdown, &ACFCanUnloadNow, &ACFGetClassFactory, &ACFRegisterComponent, &ACFRegisterPlugin});
    host.Register();
    CHostInstanceOptions options;
    options.m_SampleRate = float(kRate);
    auto instance = host.CreateInstance(0, 0, options);
    const std::vector<float> tone = Tone();
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    size_t offset = 0;
    for (auto _ : state) {
        const float* inputs[2] = {tone.data() + offset, tone.data() + offset};
        instance->Render(inputs, outputs, kBlock);
        offset = (offset + kBlock) % tone.size();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(RenderCallback);

}  // namespace
