// Loading the analyser's model document (twelve curves with their display formulas, links and
// values read at a cursor, the analyser's parameters), as the plug-in does when it opens a window:
// both passes through the skin parser, the link pass, then teardown.
#include "Core/MemMessageLog.h"
#include "Core/XmlDataObject.h"
#include "Math/FunctionClassesRegistration.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinModel/SkinModelState.h"
#include "SkinParser/SkinParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;

const std::string& AnalyserModelPath()
{
    static const std::string path = std::string(ZEPHAL_SKINMODEL_DATA_DIR) + "/analyser.model";
    return path;
}

void LoadAnalyserModel(benchmark::State& state)
{
    const bool referencedOnly = state.range(0) != 0;
    for (auto _ : state) {
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        CSkinModel model(nullptr, nullptr, &log);
        {
            CSkinModelFactory factory(&log, &parser, &model, nullptr);
            if (!factory.RunModelPass(AnalyserModelPath().c_str(), referencedOnly))
                state.SkipWithError("the analyser's model did not load");
        }
        benchmark::DoNotOptimize(model.GetObjects().Find("gain"));
        model.Clear();
    }
}
BENCHMARK(LoadAnalyserModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SaveAndRestoreAnalyserState(benchmark::State& state)
{
    Math::RegisterFunctionClasses();
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CSkinModel model(nullptr, nullptr, &log);
    CSkinModelFactory factory(&log, &parser, &model, nullptr);
    factory.RunModelPass(AnalyserModelPath().c_str(), true);
    for (auto _ : state) {
        Serialization::CXmlDataObject saved("Model");
        model.Serialize(saved);
        model.DeSerialize(saved);
    }
    model.Clear();
}
BENCHMARK(SaveAndRestoreAnalyserState)->Unit(benchmark::kMicrosecond);

}  // namespace
