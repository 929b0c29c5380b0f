// The viewer mappings that run for every drawn column of a curve display and every mouse move of a
// control.
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CurveViewer.h"
#include "DataModel/ParamControl.h"
#include "DataModel/ParamInfo.h"
#include "Math/FunctionModel.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CCurveViewer;
using Zephal::DataModel::Controls::CParamControl;

// A spectrum-like level in dB over frequency.
class CSpectrumFunction : public virtual Zephal::Math::IFunction
{
public:
    float Evaluate(float x) const override { return -60.0f + 20.0f * std::sin(x * 0.001f); }
    IFunction* Clone() const override { return new CSpectrumFunction; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return nullptr; }
};

// One display column of a spectrum curve over 10 to 22000 Hz and -120 to 0 dB; argument 0 is the
// logarithmic frequency scale on or off.
void BM_CurveColumn(benchmark::State& state)
{
    CCaptureCurve curve;
    curve.GetCurveInfo().SetXInfo(CParamInfo(kParamReal, 10, 22000, 10, "Frequency", "Hz", nullptr, nullptr, 0));
    curve.GetCurveInfo().SetYInfo(CParamInfo(kParamReal, -120, 0, -120, "Gain", "dB", nullptr, nullptr, 0));
    curve.Set(CSpectrumFunction());
    CCurveViewer viewer(curve);
    viewer.GetXViewerConfig().SetLogScale(state.range(0) != 0);
    const int columns = 1024;
    int column = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(viewer.GetCurvePosition(float(column) / float(columns - 1), true));
        column = column + 1 == columns ? 0 : column + 1;
    }
}
BENCHMARK(BM_CurveColumn)->Arg(0)->Arg(1);

// One mouse move of a drag on a real parameter: the position is written and the control's own
// position follows through the parameter's change event.
void BM_ControlDragStep(benchmark::State& state)
{
    CCaptureParam param;
    param.GetParamInfo().CopyFrom(CParamInfo(kParamReal, 0, 100, 0, "Param", "", nullptr, nullptr, 0));
    CParamControl control(param);
    control.BeginEdit();
    float position = 0.0f;
    for (auto _ : state) {
        control.SetPosition(position);
        position = position >= 1.0f ? 0.0f : position + 0.001f;
    }
    control.EndEdit();
    benchmark::DoNotOptimize(param.Get());
}
BENCHMARK(BM_ControlDragStep);

}  // namespace
