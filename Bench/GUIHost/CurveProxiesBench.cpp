// The analyser's twelve output curves as a skin sees them: each holder announces a new curve and one
// tick of the skin model's timers lets every timer proxy take its copy and notify, beside twelve bare
// CreateValue copies of the same holders kept as the proxies keep theirs (the previous copy freed).
// Both sides copy the same curves from the same holders under the same lock, in turn in one loop
// (RunPaired); at the end both hold curves that give the same values.
#include "DSP/OrvaneMulti.h"
#include "GUIHost/PluginObjectsExposure.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/support/HostParams.h"
#include "SkinParser/ObjectLookup.h"
#include "Support/FakeThreading.h"
#include "Support/PairedRun.h"
#include "Support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Zephal;

constexpr int kCurves = 12;
constexpr int kTurnSteps = 200;

void CurveProxiesOnOneTickVersusBareCopies(benchmark::State& state)
{
    using CConfig = Audio::Plugin::TAudioPluginConfig<Audio::Plugin::CAudioPluginDllFilePaths>;
    const TestSupport::CScratchFolder scratch;
    CConfig config((scratch.GetPath() + "/Plugins/Orvane").c_str(), (scratch.GetPath() + "/Preferences").c_str());
    Audio::Plugin::CAudioPluginInternalsBase internals(new ::PluginsFilters::COrvaneMulti(), 50.0, nullptr, nullptr,
                                                       &config);
    Testing::CHostInputParams inputs(internals.GetInputParamInfos());
    Testing::CHostOutputParams outputs(internals.GetOutputParamInfos());
    internals.OnHostInitialized(&inputs, &outputs);
    Audio::Plugin::CCurveHolders& holders = internals.GetOutputCurves();
    if (holders.GetCount() != kCurves) {
        state.SkipWithError("the analyser does not publish twelve curves");
        return;
    }

    TestSupport::CManualTimerProvider timers;
    TestSupport::CQueueInvoker invoker;
    auto model = std::make_unique<SkinEngine::CSkinModel>(&timers, &invoker, nullptr);
    SkinEngine::CSkinModelExposure requests;
    std::array<std::string, kCurves> names;
    for (int i = 0; i < kCurves; ++i) {
        names[i] = "dsp.output_curve" + std::to_string(i);
        requests.Request(names[i].c_str());
    }
    Audio::Plugin::ExposePluginObjects(internals.GetConnections(), *model, &requests, nullptr, nullptr, nullptr,
                                       nullptr);
    std::array<SkinEngine::CConstCurve*, kCurves> proxies{};
    for (int i = 0; i < kCurves; ++i)
        if ((proxies[i] = SkinEngine::FindConstCurve(&model->GetObjects(), names[i].c_str(), false)) == nullptr) {
            state.SkipWithError("a curve is not published");
            return;
        }

    std::array<std::unique_ptr<Math::IFunction>, kCurves> bare;
    const auto seconds = Bench::RunPaired(
        state, kTurnSteps,
        [&] {
            for (int i = 0; i < kCurves; ++i)
                holders.GetHolder(i).NotifyValueChanged();
            timers.TickAll();
        },
        [&] {
            for (int i = 0; i < kCurves; ++i)
                bare[i] = holders.GetAt(i).CreateValue();
        });
    for (int i = 0; i < kCurves; ++i)
        for (float x : {20.0f, 440.0f, 1000.0f, 9000.0f})
            if (!(proxies[i]->Get().Evaluate(x) == bare[i]->Evaluate(x)) &&
                !(std::isnan(proxies[i]->Get().Evaluate(x)) && std::isnan(bare[i]->Evaluate(x)))) {
                state.SkipWithError("the sides hold different curves");
                return;
            }
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "proxies_ms", "bare_ms");
    model.reset();
}
BENCHMARK(CurveProxiesOnOneTickVersusBareCopies)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
