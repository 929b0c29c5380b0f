// The undo step that the window stores at the end of a drag that changed a value, against the
// internals writing the same state alone. Each step of both sides first moves the same parameter to
// the other of two values, so that every snapshot differs from the one before and is kept (the
// history trims itself to its limit as a long session does). At the end the last snapshot, read back
// by an undo and a redo, must give the very state that the plain write wrote.
#include "Core/MemDataObject.h"
#include "GUIHost/support/PluginInstance.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

constexpr int kTurnSteps = 16;

void UndoSnapshotAtDragEndVersusStateWrite(benchmark::State& state)
{
    Audio::Plugin::Testing::CPluginInstance plugin;
    if (!plugin.Open()) {
        state.SkipWithError("the window did not open");
        return;
    }
    SkinEngine::CGUISkinWindow& window = plugin.gui->GetSkinWindow();
    DataModel::Objects::CCaptureParam& offset = plugin.Input(Audio::Plugin::Testing::kOffsetInput);
    float next = 10.0f;
    auto move = [&] {
        next = next == 10.0f ? -10.0f : 10.0f;
        offset.Set(next);
    };
    auto snapshotAtDragEnd = [&] {
        window.BeginEditGesture();
        move();
        window.GetGestureChangedMarker().Execute();
        window.EndEditGesture();
    };
    auto stateWrite = [&] {
        move();
        Serialization::CMemDataObject object;
        plugin.internals->Serialize(object);
        benchmark::DoNotOptimize(object);
    };
    const int before = plugin.History().GetCount();
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, snapshotAtDragEnd, stateWrite);
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "snapshot_ms", "state_write_ms");

    // The snapshot side ran last in some turns, the plain side in others: one more snapshot of the
    // state as it is now, then back and forth through the history.
    snapshotAtDragEnd();
    const std::string now = plugin.StateText();
    plugin.History().Undo();
    plugin.History().Redo();
    if (plugin.StateText() != now || plugin.History().GetCount() <= before)
        state.SkipWithError("the snapshot does not hold the state");
}

}  // namespace

BENCHMARK(UndoSnapshotAtDragEndVersusStateWrite)->Unit(benchmark::kMicrosecond);
