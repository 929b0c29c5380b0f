// Replays arbitrary request sets (one name or "*" pattern per line) against a small plug-in: the
// publication must not crash, must make no more objects than the plug-in has, and every published
// parameter must take a write, a tick and the model's destruction cleanly.
#include "Core/MemMessageLog.h"
#include "GUIHost/PluginObjectsExposure.h"
#include "GUIHost/support/FakePlugin.h"
#include "SkinParser/ObjectLookup.h"
#include "Support/FakeThreading.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Zephal;

// Every name the plug-in below can publish, sub-objects included, with room for the axis descriptions.
constexpr int kMaxEntries = 400;

Audio::Plugin::Testing::CFakePluginShape Shape()
{
    Audio::Plugin::Testing::CFakePluginShape shape;
    shape.inputs = {{"Gain", 2, -24, 24, 0}, {"Reset", 3, 0, 1, 0}, {"Mode", 1, 0, 3, 0}};
    shape.outputs = {{"Level", 2, 0, 1, 0}};
    shape.curves = 2;
    shape.strings = 1;
    shape.surfaces = 1;
    return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Audio::Plugin::Testing::CFakePlugin plugin(Shape());
    TestSupport::CManualTimerProvider timers;
    TestSupport::CQueueInvoker invoker;
    CoreUtilities::CMemMessageLog log;
    auto model = std::make_unique<SkinEngine::CSkinModel>(&timers, &invoker, &log);
    SkinEngine::CSkinModelExposure requests;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        requests.Request(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    Audio::Plugin::ExposePluginObjects(plugin.Connections(), *model, &requests, nullptr, nullptr, nullptr, nullptr);

    int entries = 0;
    const float written = size > 0 ? float(data[0]) - 64.0f : 0.5f;
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(model->GetObjects().CreateIdIterator());
    for (ids->First(); !ids->IsDone(); ids->Next()) {
        if (++entries > kMaxEntries)
            std::abort();
        if (auto* param = SkinEngine::FindParameter(&model->GetObjects(), ids->GetValue(), false)) {
            param->BeginCapture();
            param->Set(written);
            param->EndCapture();
        }
    }
    plugin.Input(0).Set(written);
    plugin.Curve(0).SetValue(Math::CConstantFunction(written));
    timers.TickAll();
    model.reset();
    if (!timers.timers.empty())
        std::abort();
    plugin.InputMapping(0).SetChannel(int(written));  // nothing of the model may listen any more
    return 0;
}
