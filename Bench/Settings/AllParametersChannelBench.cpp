// The "All Parameters " channel of a MIDI pane with 128 rows: one write of the all-channels
// parameter, which the link passes to every row's channel (each row's setting and edit box follow),
// paired in one run with 128 writes of the same channel through the rows' own channel values (the
// path a number typed in each row's box takes), on the same settings and boxes. Both sides leave
// every row on the same channel, which each turn checks. The counter "ratio" is the All Parameters
// side's CPU time over the direct side's; the target is at most 2.
#include "Core/SingletonInstance.h"
#include "DataModel/CaptureParam.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Graphics/SharedFont.h"
#include "Platform/WidgetAdapter.h"
#include "Plugin/MIDICCSetting.h"
#include "Settings/MIDICCSettingsPane.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Zephal;

namespace {

constexpr int kRows = 128;

class CParams : public Containers::IConstVector<DataModel::Objects::IConstCaptureParam>
{
public:
    CParams()
    {
        for (int i = 0; i < kRows; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "P%d", i);
            auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
            param->GetParamInfo().CopyFrom(
                DataModel::Objects::CParamInfo(2, 0.0f, 1.0f, 0.0f, name, "", "", nullptr, 1));
            m_Params.push_back(std::move(param));
        }
    }
    int GetCount() const override { return kRows; }
    const DataModel::Objects::IConstCaptureParam& GetAt(int index) const override
    {
        return *m_Params[static_cast<std::size_t>(index)];
    }

private:
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_Params;
};

class CTestPane : public Audio::Plugin::CMIDICCSettingsPane
{
public:
    using CMIDICCSettingsPane::CMIDICCSettingsPane;
};

void BM_AllParametersChannelVersusRowWrites(benchmark::State& state)
{
    Core::TSingletonInstance<Graphics::CFontManager> fonts;
    fonts.Acquire();
    Desktop::CDesktop desktop(std::make_shared<Desktop::CRunLoop>());
    Desktop::CDesktopWindow* window = Desktop::CDesktopWindow::Create({0, 0, 700, 520}, &desktop);
    CParams params;
    Audio::Plugin::CMIDICCSettings settings(kRows);
    auto pane = std::make_unique<CTestPane>(nullptr, &params, &settings, nullptr);
    pane->SetSize(Core::C2DSize(665, 510));
    pane->CreateInParent(GUI::GetWidgetForNativeView(window->GetContentView()->GetHandle()));

    auto& allChannels = pane->GetAllParametersRow().channel->GetTextControl().GetParam();
    std::vector<DataModel::Objects::ICaptureParam*> rowChannels;
    for (const auto& row : pane->GetRows())
        rowChannels.push_back(&row.channel->GetTextControl().GetParam());
    if (rowChannels.size() != kRows) {
        state.SkipWithError("the pane has not 128 rows");
        return;
    }
    const auto allOn = [&](int channel) {
        for (int i = 0; i < kRows; ++i) {
            if (settings.GetAt(i).GetChannel() != channel)
                return false;
        }
        return true;
    };

    int allStep = 0, directStep = 0;
    bool same = true;
    const auto throughAllParameters = [&] {
        const int channel = 1 + (++allStep % 16);
        allChannels.Set(static_cast<float>(channel));
        same = same && allOn(channel);
    };
    const auto rowByRow = [&] {
        const int channel = 1 + (++directStep % 16);
        for (auto* row : rowChannels)
            row->Set(static_cast<float>(channel));
        same = same && allOn(channel);
    };
    constexpr int kTurnSteps = 20;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, throughAllParameters, rowByRow);
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "all_ms", "rows_ms");
    if (!same)
        state.SkipWithError("the sides left different channels");
    pane.reset();
    window->Release();
}
BENCHMARK(BM_AllParametersChannelVersusRowWrites)->Unit(benchmark::kMillisecond);

}  // namespace
