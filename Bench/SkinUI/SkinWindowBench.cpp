// Loading a skin into a window beside loading its model alone: a SKIN document around the analyser's
// model document, loaded into a skin window (both passes, the link pass, the build step, the state
// restore and the refresh machinery) and unloaded, against the skin model factory's two passes over
// the model document alone and the model's teardown. Both sides keep their parser (and with it the
// XML library) from turn to turn; they run in turn in one loop (RunPaired).
#include "BenchDesktop.h"
#include "Core/MemMessageLog.h"
#include "GUI/CustomWidget.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinWindow.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;

std::string AnalyserModelPath()
{
    return std::string(ZEPHAL_SKINMODEL_DATA_DIR) + "/analyser.model";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void SkinWindowVersusModelAlone(benchmark::State& state)
{
    Bench::CBenchDesktop desktop({300, 200});
    GUI::CIsolationWidget& parent = desktop.GetParent();
    {
        const std::string skin =
            (std::filesystem::temp_directory_path() / ("skinui_bench_" + std::to_string(getpid()) + ".xml")).string();
        std::ofstream(skin, std::ios::binary | std::ios::trunc)
            << "<SKIN>" << ReadFile(AnalyserModelPath()) << "</SKIN>";
        const std::string model = AnalyserModelPath();

        CGUISkinWindow window;
        window.SetShowReport(false);
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        CSkinModel skinModel(nullptr, nullptr, &log);

        const auto seconds = Bench::RunPaired(
            state, 4,
            [&] {
                if (!window.Create(&parent, skin.c_str(), true) || !window.IsLoaded())
                    state.SkipWithError("the skin did not load");
                window.DestroyNativeView();
            },
            [&] {
                {
                    CSkinModelFactory factory(&log, &parser, &skinModel, nullptr);
                    if (!factory.RunModelPass(model.c_str(), true))
                        state.SkipWithError("the model did not load");
                }
                skinModel.Clear();
                log.Clear();
            });
        state.counters["window_ms"] = 1e3 * seconds.first / double(4 * state.iterations());
        state.counters["model_ms"] = 1e3 * seconds.second / double(4 * state.iterations());
        state.counters["ratio"] = seconds.first / seconds.second;
        std::filesystem::remove(skin);
    }
}
BENCHMARK(SkinWindowVersusModelAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
