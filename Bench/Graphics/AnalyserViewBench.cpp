// A full redraw of an 800 x 500 spectrum view (background fills, a grid, an image and twelve
// curves of 2000 segments) through the draw surface, beside the same drawing done with Cairo.
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Zephal::Graphics;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

namespace {

// Two separate benchmarks redraw the whole view once per iteration: one through IDrawSurface into
// a 32-bit bitmap, one with direct Cairo calls into an ARGB32 image surface. Each builds its
// curves and its 100 x 50 image once, before the timed loop, so only the drawing is timed. The
// Cairo side repeats the steps of DrawWithSurface inline, and nothing compares the two pictures.
constexpr int kWidth = 800, kHeight = 500, kCurves = 12, kSegments = 2000;

std::vector<std::vector<C2DFloatPoint>> MakeCurves()
{
    std::vector<std::vector<C2DFloatPoint>> curves(kCurves);
    for (int c = 0; c < kCurves; ++c)
        for (int i = 0; i <= kSegments; ++i) {
            // Each curve has kSegments + 1 = 2001 points, hence 2000 segments; x runs from 20 at i
            // = 0 to 780 at i = 2000, the span of the grid.
            const float x = 20.0f + 760.0f * float(i) / kSegments;
            // Curve c oscillates c + 1 times faster than curve 0 and sits 10 pixels higher; for c
            // = 11 the top reaches 250 - 180 - 110 = -40, above the bitmap.
            const float y = 250.0f + 180.0f * std::sin(0.013f * float(i) * float(c + 1)) - 10.0f * float(c);
            curves[std::size_t(c)].push_back(C2DFloatPoint(x, y));
        }
    return curves;
}

std::unique_ptr<IImage> MakeLogo()
{
    CDIBBitmap bitmap(C2DSize(100, 50), 32);
    auto* words = reinterpret_cast<std::uint32_t*>(bitmap.GetBits());
    for (int i = 0; i < 100 * 50; ++i)
        words[i] = 0x80402010u + std::uint32_t(i % 7);
    return std::unique_ptr<IImage>(bitmap.CreateImage());
}

void DrawWithSurface(IDrawSurface& surface, const std::vector<std::vector<C2DFloatPoint>>& curves, const IImage& logo)
{
    surface.SetFillColor(CColor(20, 20, 30));
    surface.FillRectangle(C2DRectangle(0, 0, kWidth, kHeight));
    surface.SetFillColor(CColor(30, 30, 45));
    surface.FillRectangle(C2DRectangle(20, 20, 760, 460));
    surface.SetColor(CColor(60, 60, 80));
    // 20 vertical lines (x = 20, 60, ..., 780) and 12 horizontal ones (y = 20, ..., 480).
    for (int x = 20; x <= 780; x += 40)
        surface.DrawLine(C2DPoint(x, 20), C2DPoint(x, 480));
    for (int y = 20; y <= 480; y += 40)
        surface.DrawLine(C2DPoint(20, y), C2DPoint(780, y));
    surface.DrawImage(logo, C2DPoint(0, 0), C2DPoint(680, 430), C2DSize(100, 50));
    for (std::size_t c = 0; c < curves.size(); ++c) {
        // The red part rises and the blue part falls by 15 per curve: c = 0 gives (40, 200, 250),
        // c = 11 gives (205, 200, 85), both within a byte.
        surface.SetColor(CColor((unsigned char)(40 + 15 * c), 200, (unsigned char)(250 - 15 * c)));
        surface.DrawPolylineF(curves[c].data(), int(curves[c].size()));
    }
}

void BM_SpectrumViewDrawSurface(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
    const auto curves = MakeCurves();
    const auto logo = MakeLogo();
    for (auto _ : state) {
        DrawWithSurface(*surface, curves, *logo);
        benchmark::DoNotOptimize(bitmap.GetBits());
    }
}
BENCHMARK(BM_SpectrumViewDrawSurface)->Unit(benchmark::kMillisecond);

void BM_SpectrumViewCairo(benchmark::State& state)
{
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);
    const auto curves = MakeCurves();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 50);
    auto* words = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
    for (int i = 0; i < 100 * 50; ++i)
        words[i] = 0x80402010u + std::uint32_t(i % 7);
    // The pixels were written straight into Cairo's buffer, so Cairo has to be told before it
    // reads the surface.
    cairo_surface_mark_dirty(image);
    cairo_set_line_width(cairo, 1.0);
    for (auto _ : state) {
        cairo_set_source_rgb(cairo, 20 / 255.0, 20 / 255.0, 30 / 255.0);
        cairo_rectangle(cairo, 0, 0, kWidth, kHeight);
        cairo_fill(cairo);
        cairo_set_source_rgb(cairo, 30 / 255.0, 30 / 255.0, 45 / 255.0);
        cairo_rectangle(cairo, 20, 20, 760, 460);
        cairo_fill(cairo);
        cairo_set_source_rgb(cairo, 60 / 255.0, 60 / 255.0, 80 / 255.0);
        for (int x = 20; x <= 780; x += 40) {
            // The half-pixel offset puts a one-pixel line on pixel centres, so it covers one
            // column or row instead of blending into two.
            cairo_move_to(cairo, x + 0.5, 20.5);
            cairo_line_to(cairo, x + 0.5, 480.5);
        }
        for (int y = 20; y <= 480; y += 40) {
            cairo_move_to(cairo, 20.5, y + 0.5);
            cairo_line_to(cairo, 780.5, y + 0.5);
        }
        // All 32 grid lines are one path, stroked by a single call.
        cairo_stroke(cairo);
        cairo_set_source_surface(cairo, image, 680, 430);
        cairo_paint(cairo);
        for (std::size_t c = 0; c < curves.size(); ++c) {
            cairo_set_source_rgb(cairo, (40 + 15 * c) / 255.0, 200 / 255.0, (250 - 15 * c) / 255.0);
            cairo_move_to(cairo, curves[c][0].x + 0.5, curves[c][0].y + 0.5);
            for (const C2DFloatPoint& p : curves[c])
                cairo_line_to(cairo, p.x + 0.5, p.y + 0.5);
            // Each curve is stroked on its own because each has its own colour.
            cairo_stroke(cairo);
        }
        // The flush completes pending drawing before the buffer is handed to DoNotOptimize.
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_surface_destroy(image);
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_SpectrumViewCairo)->Unit(benchmark::kMillisecond);

}  // namespace
