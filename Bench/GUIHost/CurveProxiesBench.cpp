// The analyser's twelve output curves as a skin sees them: each holder announces a new curve and one
// tick of the skin model's timers lets every timer proxy take its copy and notify, beside the same
// announcements and twelve bare CreateValue copies of the same holders kept as the proxies keep theirs
// (the previous copy freed).
// Both sides copy the same curves from the same holders under the same lock, in turn in one loop
// (RunPaired); at the end both hold curves that give the same values.
#include "Core/DynamicCollection.h"
#include "GUIHost/PluginObjectsExposure.h"
#include "Plugin/support/HostParams.h"
#include "SkinParser/ObjectLookup.h"
#include "Support/AnalyserThread.h"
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
    // The analyser's spectra as it publishes them for a 1 kHz and a 150 Hz sine.
    TestSupport::CAnalyserThread analyser;
    analyser.Start();
    bool published = true;
    while (published && analyser.Publications() < 3)
        published = analyser.WaitForPublicationAfter(analyser.Publications(), 20000);
    analyser.Stop();
    auto& holders = analyser.Curves();
    if (!published || holders.GetCount() != kCurves) {
        state.SkipWithError("the analyser published no twelve curves");
        return;
    }
    // Hosted without parameters: an empty collection of output parameters, as a host binding gives.
    const CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> none;
    Testing::CHostOutputParams noOutputs(none);
    Audio::Plugin::CGUIConnections connections;
    connections.CopyFrom(analyser.Connections());
    connections.m_OutputParams = &noOutputs;

    TestSupport::CManualTimerProvider timers;
    TestSupport::CQueueInvoker invoker;
    auto model = std::make_unique<SkinEngine::CSkinModel>(&timers, &invoker, nullptr);
    SkinEngine::CSkinModelExposure requests;
    std::array<std::string, kCurves> names;
    for (int i = 0; i < kCurves; ++i) {
        names[i] = "dsp.output_curve" + std::to_string(i);
        requests.Request(names[i].c_str());
    }
    Audio::Plugin::ExposePluginObjects(connections, *model, &requests, nullptr, nullptr, nullptr, nullptr);
    std::array<SkinEngine::CConstCurve*, kCurves> proxies{};
    for (int i = 0; i < kCurves; ++i)
        if ((proxies[i] = SkinEngine::FindConstCurve(&model->GetObjects(), names[i].c_str(), false)) == nullptr) {
            state.SkipWithError("a curve is not published");
            return;
        }

    // The publication's side of each holder, which announces a new curve.
    std::array<Audio::Plugin::CCurveHolders::Holder*, kCurves> announcers{};
    for (int i = 0; i < kCurves; ++i)
        announcers[i] = dynamic_cast<Audio::Plugin::CCurveHolders::Holder*>(&holders.GetAt(i));
    std::array<std::unique_ptr<Math::IFunction>, kCurves> bare;
    // Both sides publish the same twelve announcements, as the analyser does whoever listens.
    auto announce = [&] {
        for (Audio::Plugin::CCurveHolders::Holder* announcer : announcers)
            announcer->NotifyValueChanged();
    };
    const auto seconds = Bench::RunPaired(
        state, kTurnSteps,
        [&] {
            announce();
            timers.TickAll();
        },
        [&] {
            announce();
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
