// The texts of a typical analyser window (40 labels and values) through the draw surface, beside
// the same texts shaped with HarfBuzz and drawn with Cairo directly.
#include "Drawing/NativeFont.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/SharedFont.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <hb.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Zephal::Graphics;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

namespace {

constexpr int kWidth = 800, kHeight = 500;

std::vector<std::string> MakeTexts()
{
    static const char* const labels[] = {"Precision",     "Speed",         "Attack", "Release",   "Peak Reset",
                                         "Abs Threshold", "Rel Threshold", "Slope",  "Offset",    "Stereo Mode",
                                         "Bypass",        "Average",       "Max",    "Instant",   "Left",
                                         "Right",         "Mid",           "Side",   "Frequency", "Level"};
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) {
        texts.push_back(labels[i]);
        char value[32];
        std::snprintf(value, sizeof value, "%.1f dB", -120.0 + 6.3 * i);
        texts.push_back(value);
    }
    return texts;
}

C2DRectangle Slot(int i)
{
    return C2DRectangle(10 + (i % 4) * 195, 10 + (i / 4) * 48, 180, 20);
}

void BM_AnalyserTextsDrawSurface(benchmark::State& state)
{
    Zephal::Core::TSingletonInstance<CFontManager> fonts;
    fonts.Acquire();
    CSharedFont font(*CFontManager::GetInstance());
    font.SetFaceName("DejaVu Sans");
    font.SetHeight(16);
    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
    const std::vector<std::string> texts = MakeTexts();
    const CTextOptions options{CTextOptions::kSingleLine, 1, 0};
    for (auto _ : state) {
        surface->SetFont(font);
        surface->SetColor(CColor(220, 220, 230));
        for (std::size_t i = 0; i < texts.size(); ++i)
            surface->DrawTextInRect(texts[i].c_str(), Slot(int(i)), options);
        benchmark::DoNotOptimize(bitmap.GetBits());
    }
}
BENCHMARK(BM_AnalyserTextsDrawSurface)->Unit(benchmark::kMicrosecond);

void BM_AnalyserTextsCairoHarfBuzz(benchmark::State& state)
{
    Zephal::Drawing::CNativeFont* font = Zephal::Drawing::CNativeFont::Create("DejaVu Sans", 12.0);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);
    const std::vector<std::string> texts = MakeTexts();
    const double ascent = font->GetAscent(), descent = font->GetDescent();
    std::vector<cairo_glyph_t> glyphs;
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, fontOptions);
    cairo_font_options_destroy(fontOptions);
    for (auto _ : state) {
        cairo_set_font_face(cairo, font->GetCairoFace());
        cairo_set_font_size(cairo, 12.0);
        cairo_set_source_rgb(cairo, 220 / 255.0, 220 / 255.0, 230 / 255.0);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf8(buffer, texts[i].c_str(), -1, 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font->GetShaper(), buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            const C2DRectangle slot = Slot(int(i));
            const double baseline = slot.y + (slot.height - ascent - descent) * 0.5 + ascent;
            glyphs.clear();
            double pen = slot.x;
            for (unsigned g = 0; g < count; ++g) {
                glyphs.push_back(cairo_glyph_t{infos[g].codepoint, pen + positions[g].x_offset / 64.0,
                                               baseline - positions[g].y_offset / 64.0});
                pen += positions[g].x_advance / 64.0;
            }
            cairo_show_glyphs(cairo, glyphs.data(), int(glyphs.size()));
            hb_buffer_destroy(buffer);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    font->Release();
}
BENCHMARK(BM_AnalyserTextsCairoHarfBuzz)->Unit(benchmark::kMicrosecond);

}  // namespace
