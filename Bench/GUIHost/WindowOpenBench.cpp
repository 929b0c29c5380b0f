// Opening the plug-in window in the host's view and its first draw, through the window controller
// (global skin = the factory skin, with its choice, publication and isolation view), beside the same
// factory skin loaded and drawn in a bare skin window in a parent widget of the same host window:
// the same pre-parse, the same publication of the same instance's objects, the same build and draw.
// Both sides are closed again after each step; at the end both pictures are the same.
#include "DSP/OrvaneMulti.h"
#include "GUIHost/PluginSkinDrivers.h"
#include "GUIHost/support/SkinGUIHarness.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/support/HostParams.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

constexpr int kTurnSteps = 4;
constexpr int kWidth = 800, kHeight = 560;

std::vector<std::uint32_t> Pixels(Desktop::CDesktopWindow& window)
{
    Graphics::CDIBBitmap picture(Core::C2DSize(kWidth, kHeight), 32);
    Audio::Plugin::Testing::CopyHostWindow(window, Core::C2DSize(kWidth, kHeight), picture);
    const auto* bits = reinterpret_cast<const std::uint32_t*>(picture.GetBits());
    return {bits, bits + std::size_t(kWidth) * kHeight};
}

void WindowOpenAndFirstDrawVersusBareSkinWindow(benchmark::State& state)
{
    using CConfig = TAudioPluginConfig<CAudioPluginDllFilePaths>;
    const TestSupport::CScratchFolder scratch;
    CConfig config((scratch.GetPath() + "/Plugins/Orvane").c_str(), (scratch.GetPath() + "/Preferences").c_str());
    CAudioPluginInternalsBase internals(new ::PluginsFilters::COrvaneMulti(), 50.0, nullptr, nullptr, &config);
    Zephal::Testing::CHostInputParams inputs(internals.GetInputParamInfos());
    Zephal::Testing::CHostOutputParams outputs(internals.GetOutputParamInfos());
    internals.OnHostInitialized(&inputs, &outputs);

    Audio::Plugin::Testing::CSkinGUIHarness h;
    h.host.window->SetSize(Core::C2DSize(kWidth, kHeight));
    Audio::Plugin::Testing::CScratchDataPaths paths(ZEPHAL_DATA_FOLDER);
    Audio::Plugin::Testing::CCountingSettings settings(&paths);
    const std::string factory = std::string(ZEPHAL_DATA_FOLDER) + "/Skins/default.xml";
    settings.SetSkinFile(factory.c_str());
    CGUIConnections connections;
    connections.CopyFrom(internals.GetConnections());
    connections.m_DefaultSettings = &settings;
    connections.m_DataPath = &paths;
    connections.m_HistoryManager = nullptr;
    CAudioPluginSkinGUI gui(ZEPHAL_DATA_FOLDER);
    gui.SetConnections(&connections);

    GUI::CIsolationWidget parent;
    parent.SetSize({kWidth, kHeight});
    std::unique_ptr<SkinEngine::CGUISkinWindow> bare;
    std::vector<std::uint32_t> controllerPixels, barePixels;

    auto throughController = [&] {
        gui.Open(h.HostView());
        gui.Show(true);
        h.host.desktop->Display();
        controllerPixels = Pixels(*h.host.window);
        gui.Close();
    };
    auto bareWindow = [&] {
        parent.CreateInNativeView(h.HostView());
        bare = std::make_unique<SkinEngine::CGUISkinWindow>();
        DefinePluginSkinConstants(connections, bare->GetParser());
        SkinEngine::ISkinModelExposure* requests = bare->PreParse(factory.c_str());
        CPluginSkinListeners listeners;
        listeners.stateChanged = &bare->GetModelChangedNotifier();
        listeners.valueChanged = &bare->GetGestureChangedMarker();
        PublishPluginObjects(bare->GetSkinData().GetSkinModel(), connections, requests, {}, nullptr, {}, listeners);
        bare->Create(&parent, factory.c_str(), true);
        h.host.desktop->Display();
        barePixels = Pixels(*h.host.window);
        parent.DestroyNativeView();
        bare.reset();
    };
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, throughController, bareWindow);
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "controller_ms", "bare_window_ms");
    if (controllerPixels != barePixels || controllerPixels.empty())
        state.SkipWithError("the two windows differ");
    gui.SetConnections(nullptr);
}

}  // namespace

BENCHMARK(WindowOpenAndFirstDrawVersusBareSkinWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
