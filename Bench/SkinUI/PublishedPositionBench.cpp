// A knob's display position written and read back through the parameter the skin model publishes
// for it ("k.value": the wrapper, the control's SetPosition, the connected parameter and the relay of
// its change back to the wrapper), beside the same knob's control written with SetPosition and read
// with GetValue directly. Both sides move the same parameter between the same two positions, so the
// knob's drawer and every listener of the parameter do the same work on each; the sides run in turn
// in one loop (RunPaired).
#include "BenchDesktop.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinUI/SkinWindow.h"
#include "Support/PairedRun.h"
#include "Widgets/Meters/GUIImageParamKnob.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;

constexpr int kTurnSteps = 2000;

// A skin of one knob on a model parameter whose position the skin refers to; removed at the end.
class CKnobSkinFile
{
public:
    CKnobSkinFile()
        : m_Path(std::filesystem::temp_directory_path() /
                 ("skinui_published_position_bench_" + std::to_string(getpid()) + ".xml"))
    {
        std::ofstream skin(m_Path, std::ios::binary | std::ios::trunc);
        skin << "<SKIN><MODEL><PARAM id='gain' min='-60' max='12' default='0'/></MODEL>"
                "<PARAM_TEXT param_id='gain'/><PARAM_TEXT param_id='k.value'/>"
                "<BENCH_KNOB id='k' param_id='gain' images_count='128'/></SKIN>";
    }
    ~CKnobSkinFile() { std::filesystem::remove(m_Path); }

    std::string GetPath() const { return m_Path.string(); }

private:
    std::filesystem::path m_Path;
};

void PublishedPositionVersusDirectControl(benchmark::State& state)
{
    Bench::CBenchDesktop desktop({200, 200});
    const CKnobSkinFile file;
    CGUISkinWindow window;
    window.SetShowReport(false);
    DataModel::GUIWidgets::CGUIImageParamKnob* knob = nullptr;
    window.GetFactory().GetHandler().AddElement(
        "BENCH_KNOB",
        [&knob](CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) {
            const bool opened = handler.OnImageParamKnobElement(attributes);
            knob = dynamic_cast<DataModel::GUIWidgets::CGUIImageParamKnob*>(handler.GetCurrentWidget().second);
            return opened;
        },
        [](CSkinUIElementsHandler& handler) { return handler.OnWidgetElementEnd(); });
    if (!window.Create(&desktop.GetParent(), file.GetPath().c_str(), true) || !window.IsLoaded()) {
        state.SkipWithError("the skin did not load");
        return;
    }
    CParameter* published = FindParameter(&window.GetSkinData().GetSkinModel().GetObjects(), "k.value", false);
    if (published == nullptr || knob == nullptr) {
        state.SkipWithError("the knob's position is not published");
        return;
    }
    DataModel::Controls::CParamControl& control = knob->GetParamControl();
    float throughModel = 0.0f;
    float direct = 0.0f;
    int modelStep = 0;
    int directStep = 0;
    const auto seconds = Bench::RunPaired(
        state, kTurnSteps,
        [&] {
            published->Set((++modelStep & 1) != 0 ? 0.25f : 0.75f);
            throughModel += published->Get();
        },
        [&] {
            control.SetPosition((++directStep & 1) != 0 ? 0.25f : 0.75f);
            direct += control.GetValue();
        });
    benchmark::DoNotOptimize(throughModel);
    benchmark::DoNotOptimize(direct);
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "model_ms", "direct_ms");
    window.Unload();
}
BENCHMARK(PublishedPositionVersusDirectControl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
