// One hover move routed to an XY pad inside the 800 x 500 light-widget tree: the adapter's hit test
// from the root, the move translated into the pad's coordinates and the pad's two parameter writes.
// Paired in one run with the same two CParamControl::SetPosition calls made directly. The counter
// "ratio" is the routed side's CPU time over the direct side's. The pad is the topmost child of a
// panel: of the last panel (argument 0, the first the hit test meets, as a pad laid over the graph
// drawn last), or of the first (argument 1: nine panels are tried before it).
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamInfo.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/LightWidgetScene.h"
#include "Platform/EventInterfaces.h"
#include "Support/PairedRun.h"
#include "Widgets/Pads/GUIParamMouseCoordinates.h"

#include <benchmark/benchmark.h>

using namespace Zephal;

namespace {

using namespace Bench::LightWidgetScene;
using DataModel::GUIWidgets::CGUIParamMouseCoordinates;

constexpr int kPadWidth = 101, kPadHeight = 51;
const C2DPoint kPadAt(20, 150);  // in its panel, over leaves of the last rows

// A hover move: a window point, no button and no modifier held.
class CHoverEvent : public GUI::IMouseEvent
{
public:
    explicit CHoverEvent(const C2DPoint& at) : m_At(at) {}
    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    C2DPoint GetPosition() const override { return m_At; }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }

private:
    C2DPoint m_At;
};

void MakeRealParam(DataModel::Objects::CCaptureParam& param)
{
    param.GetParamInfo().CopyFrom(
        DataModel::Objects::CParamInfo(DataModel::Objects::kParamReal, 0, 1, 0, "P", "", nullptr, nullptr, 0));
}

void BM_XYPadHoverRoutedVersusDirect(benchmark::State& state)
{
    // The parameters outlive the tree, whose pad holds controls over them.
    DataModel::Objects::CCaptureParam x, y;
    CSceneImages images;
    CTree tree(images.GetImage());
    MakeRealParam(x);
    MakeRealParam(y);
    auto* pad = new CGUIParamMouseCoordinates(x, y);
    pad->SetSize(C2DSize(kPadWidth, kPadHeight));
    pad->SetPosition(kPadAt);

    // The tree hosted by an adapter in a shown window, as the plug-in window hosts its skin.
    CSceneWindow sceneWindow(tree.GetRoot());
    // A point of the panel's own background, right of its leaves.
    const C2DPoint panelAt = state.range(0) == 0 ? C2DPoint(4 * kPanelWidth, kPanelHeight) : C2DPoint(0, 0);
    GUI::ILightWidget* panel =
        GUI::CLightWidgetAdapter::HitTest(&tree.GetRoot(), C2DPoint(panelAt.x + 158, panelAt.y + 248));
    if (panel == nullptr || panel == &tree.GetRoot()) {
        state.SkipWithError("no panel under the point");
        return;
    }
    panel->AddChild(pad, true);
    GUI::IMouseTarget& routing = *sceneWindow.GetAdapter().GetMouseTarget();

    // Two places of the pad, in window and pad coordinates, visited in turn.
    const C2DPoint inPad[2] = {C2DPoint(30, 12), C2DPoint(71, 40)};
    const C2DPoint padInWindow(panelAt.x + kPadAt.x, panelAt.y + kPadAt.y);
    const CHoverEvent moves[2] = {CHoverEvent(C2DPoint(padInWindow.x + inPad[0].x, padInWindow.y + inPad[0].y)),
                                  CHoverEvent(C2DPoint(padInWindow.x + inPad[1].x, padInWindow.y + inPad[1].y))};
    routing.OnMouseMove(moves[0]);  // the pointer enters the pad
    routing.OnMouseMove(moves[1]);
    if (x.Get() != float(inPad[1].x) / float(kPadWidth - 1)) {
        state.SkipWithError("the routed move did not reach the pad");
        return;
    }
    DataModel::Controls::CParamControl& xControl = pad->GetXControl();
    DataModel::Controls::CParamControl& yControl = pad->GetYControl();
    int routedStep = 0, directStep = 0;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, 2000,
        [&] {
            routing.OnMouseMove(moves[routedStep]);
            routedStep ^= 1;
        },
        [&] {
            const C2DPoint& p = inPad[directStep];
            xControl.SetPosition(float(p.x) / float(kPadWidth - 1));
            yControl.SetPosition(float(kPadHeight - 1 - p.y) / float(kPadHeight - 1));
            directStep ^= 1;
        });
    const double steps = 2000.0 * double(state.iterations());
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters["routed_ns"] = 1e9 * seconds.first / steps;
    state.counters["direct_ns"] = 1e9 * seconds.second / steps;
    benchmark::DoNotOptimize(x.Get() + y.Get());
}

BENCHMARK(BM_XYPadHoverRoutedVersusDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
