// One display pass over 32 knobs whose values all changed: each knob's parameter moves to another
// of its 64 positions and the tree that holds the knobs is drawn onto a bitmap's draw surface, each
// knob copying its frame from a 64-frame strip with alpha. Paired in one run with Cairo compositing
// the same 32 frames from the same strip directly. The counter "ratio" is the knobs' CPU time over
// Cairo's. Both sides composite as many passes over the same targets, so both must end with the
// same pixels, or the benchmark stops with an error.
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamInfo.h"
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"
#include "Support/PairedRun.h"
#include "Support/SamePixels.h"
#include "Widgets/Common/EmptyGraphics.h"
#include "Widgets/Meters/GUIImageParamKnob.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Zephal;
using Core::C2DPoint;
using Core::C2DSize;
using DataModel::GUIWidgets::CGUIImageParamKnob;

namespace {

constexpr int kKnobs = 32, kColumns = 8;
constexpr int kFrame = 32, kFrames = 64;
constexpr int kWidth = kColumns * kFrame, kHeight = kKnobs / kColumns * kFrame;

// A premultiplied pixel of the strip: a translucent disc whose colour changes with the frame.
std::uint32_t StripWord(int x, int y)
{
    const int frame = y / kFrame;
    const int dx = x - kFrame / 2, dy = y % kFrame - kFrame / 2;
    const std::uint32_t alpha = dx * dx + dy * dy < 14 * 14 ? 0xE0 : 0x40;
    const std::uint32_t red = alpha * std::uint32_t(frame) / kFrames, green = alpha - red;
    return alpha << 24 | red << 16 | green << 8 | alpha / 4;
}

void FillStrip(std::uint32_t* words)
{
    for (int y = 0; y < kFrame * kFrames; ++y)
        for (int x = 0; x < kFrame; ++x)
            words[y * kFrame + x] = StripWord(x, y);
}

C2DPoint KnobPlace(int knob)
{
    return C2DPoint(knob % kColumns * kFrame, knob / kColumns * kFrame);
}

float KnobPosition(int knob, int pass)
{
    return float((knob * 7 + pass) % kFrames) / float(kFrames - 1);
}

void BM_KnobsRedrawVersusCairo(benchmark::State& state)
{
    Graphics::CDIBBitmap stripBitmap(C2DSize(kFrame, kFrame * kFrames), 32);
    FillStrip(reinterpret_cast<std::uint32_t*>(stripBitmap.GetBits()));
    const std::unique_ptr<Graphics::ISharedImage> strip(
        dynamic_cast<Graphics::ISharedImage*>(stripBitmap.CreateImage()));

    DataModel::Objects::CCaptureParam defaultParam;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
    GUI::LightWidgets::CGraphicsLightWidget root(new Graphics::C2DEmptyGraphics(true, false), 1);
    root.SetSize(C2DSize(kWidth, kHeight));
    std::vector<CGUIImageParamKnob*> knobs;
    for (int k = 0; k < kKnobs; ++k) {
        params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>());
        params.back()->GetParamInfo().CopyFrom(
            DataModel::Objects::CParamInfo(DataModel::Objects::kParamReal, 0, 1, 0, "knob", "", nullptr, nullptr, 0));
        auto* knob = new CGUIImageParamKnob(defaultParam);
        knob->GetParamControl().Connect(*params.back());
        knob->GetGraphics()->SetImagesCount(kFrames);
        for (int slot = 0; slot < 5; ++slot)
            knob->GetGraphics()->SetAlphaImage(slot, *strip, nullptr, 255);
        knob->GetGraphics()->FitSizeToImages();
        knob->SetPosition(KnobPlace(k));
        root.AddChild(knob, true);
        knobs.push_back(knob);
    }
    Graphics::CDIBBitmap knobTarget(C2DSize(kWidth, kHeight), 32);
    const std::unique_ptr<Graphics::IDrawSurface> knobSurface(knobTarget.CreateDrawSurface());

    cairo_surface_t* cairoStrip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFrame, kFrame * kFrames);
    FillStrip(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(cairoStrip)));
    cairo_surface_mark_dirty(cairoStrip);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);

    int knobPass = 0, cairoPass = 0;
    const auto redrawKnobs = [&] {
        ++knobPass;
        for (int k = 0; k < kKnobs; ++k)
            knobs[size_t(k)]->GetParamControl().SetPosition(KnobPosition(k, knobPass));
        root.GetRecursiveGraphics()->Draw(*knobSurface, nullptr);
        benchmark::DoNotOptimize(knobTarget.GetBits());
    };
    const auto redrawCairo = [&] {
        ++cairoPass;
        for (int k = 0; k < kKnobs; ++k) {
            const int frame = int(KnobPosition(k, cairoPass) * float(kFrames - 1) + 0.5f);
            const C2DPoint at = KnobPlace(k);
            cairo_set_source_surface(cairo, cairoStrip, at.x, at.y - frame * kFrame);
            cairo_rectangle(cairo, at.x, at.y, kFrame, kFrame);
            cairo_fill(cairo);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };

    constexpr int kTurnSteps = 20;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, redrawKnobs, redrawCairo);
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters["knobs_us"] = 1e6 * seconds.first / (kTurnSteps * double(state.iterations()));
    state.counters["cairo_us"] = 1e6 * seconds.second / (kTurnSteps * double(state.iterations()));
    cairo_surface_flush(target);
    if (!Bench::SamePixels(knobTarget.GetBits(), kWidth * 4, cairo_image_surface_get_data(target),
                           cairo_image_surface_get_stride(target), kWidth, kHeight))
        state.SkipWithError("the two sides drew different pixels");

    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    cairo_surface_destroy(cairoStrip);
}
BENCHMARK(BM_KnobsRedrawVersusCairo)->Unit(benchmark::kMicrosecond);

}  // namespace
