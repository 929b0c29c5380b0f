// The texts of a typical analyser window (40 labels and values) redrawn through the draw surface,
// paired in one run with a plain program that shaped each text once with HarfBuzz and draws the
// kept glyphs with Cairo: both draw the texts in the same font (the surface's platform font), slots
// and colour over a background filled once (a fill in each step would weigh alike on both sides and
// hide the texts' cost). Both sides draw as many times, so both bitmaps must hold the same pixels,
// or the benchmark stops with an error. The counter "ratio" is the draw surface's CPU time over Cairo's.
#include "Drawing/NativeFont.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/SharedFont.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Zephal::Graphics;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

namespace {

constexpr int kWidth = 800, kHeight = 500;
const CColor kBackground(24, 26, 31), kTextColour(220, 220, 230);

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

// The plain side: each text shaped once (glyphs from the baseline origin, y down), drawn from there.
class CKeptGlyphs
{
public:
    CKeptGlyphs(Zephal::Drawing::CNativeFont& font, const std::vector<std::string>& texts) : m_Font(font)
    {
        m_Font.Retain();
        for (const std::string& text : texts) {
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font.GetShaper(), buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            std::vector<cairo_glyph_t>& glyphs = m_Lines.emplace_back();
            double pen = 0;
            for (unsigned g = 0; g < count; ++g) {
                glyphs.push_back(cairo_glyph_t{infos[g].codepoint, pen + positions[g].x_offset / 64.0,
                                               -positions[g].y_offset / 64.0});
                pen += positions[g].x_advance / 64.0;
            }
            hb_buffer_destroy(buffer);
        }
        m_Options = cairo_font_options_create();
        cairo_font_options_set_antialias(m_Options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(m_Options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(m_Options, CAIRO_HINT_METRICS_OFF);
    }
    CKeptGlyphs(const CKeptGlyphs&) = delete;
    CKeptGlyphs& operator=(const CKeptGlyphs&) = delete;
    ~CKeptGlyphs()
    {
        cairo_font_options_destroy(m_Options);
        m_Font.Release();
    }

    // Each line left in its slot, its baseline centred as the surface does.
    void Draw(cairo_t* cairo) const
    {
        cairo_set_font_face(cairo, m_Font.GetCairoFace());
        cairo_set_font_size(cairo, m_Font.GetSize());
        cairo_set_font_options(cairo, m_Options);
        cairo_set_source_rgb(cairo, kTextColour.r / 255.0, kTextColour.g / 255.0, kTextColour.b / 255.0);
        const double ascent = m_Font.GetAscent(), descent = m_Font.GetDescent();
        for (std::size_t i = 0; i < m_Lines.size(); ++i) {
            const C2DRectangle slot = Slot(int(i));
            cairo_save(cairo);
            cairo_translate(cairo, slot.x, slot.y);
            cairo_translate(cairo, 0, (slot.height - ascent - descent) * 0.5 + ascent);
            cairo_show_glyphs(cairo, m_Lines[i].data(), int(m_Lines[i].size()));
            cairo_restore(cairo);
        }
    }

private:
    Zephal::Drawing::CNativeFont& m_Font;
    std::vector<std::vector<cairo_glyph_t>> m_Lines;
    cairo_font_options_t* m_Options;
};

void BM_AnalyserTextsVersusKeptGlyphs(benchmark::State& state)
{
    Zephal::Core::TSingletonInstance<CFontManager> fonts;
    fonts.Acquire();
    CSharedFont font(*CFontManager::GetInstance());
    font.SetFaceName("DejaVu Sans");
    font.SetHeight(16);
    const std::vector<std::string> texts = MakeTexts();

    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
    const CTextOptions options{CTextOptions::kSingleLine, 1, 0};
    // Each side's step is a function of its own, so that a profiler can tell the sides apart.
    const auto drawWithSurface = [&]() __attribute__((noinline))
    {
        surface->SetFont(font);
        surface->SetColor(kTextColour);
        for (std::size_t i = 0; i < texts.size(); ++i)
            surface->DrawTextInRect(texts[i].c_str(), Slot(int(i)), options);
        benchmark::DoNotOptimize(bitmap.GetBits());
    };

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);
    const CKeptGlyphs kept(*font.GetNativeFont(), texts);
    const auto drawKeptGlyphs = [&]() __attribute__((noinline))
    {
        kept.Draw(cairo);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };

    const auto samePixels = [&] {
        cairo_surface_flush(target);
        const auto* ours = static_cast<const unsigned char*>(bitmap.GetBits());
        const unsigned char* theirs = cairo_image_surface_get_data(target);
        for (int row = 0; row < kHeight; ++row)
            if (std::memcmp(ours + row * kWidth * 4, theirs + row * cairo_image_surface_get_stride(target),
                            kWidth * 4) != 0)
                return false;
        return true;
    };
    surface->SetFillColor(kBackground);
    surface->FillRectangle(C2DRectangle(0, 0, kWidth, kHeight));
    cairo_set_source_rgb(cairo, kBackground.r / 255.0, kBackground.g / 255.0, kBackground.b / 255.0);
    cairo_paint(cairo);
    drawWithSurface();
    drawKeptGlyphs();
    const auto drewText = [&] {
        const auto* words = reinterpret_cast<const std::uint32_t*>(bitmap.GetBits());
        const std::uint32_t background =
            0xFF000000u | std::uint32_t(kBackground.r) << 16 | std::uint32_t(kBackground.g) << 8 | kBackground.b;
        return std::any_of(words, words + kWidth * kHeight, [&](std::uint32_t word) { return word != background; });
    };
    if (!drewText()) {
        state.SkipWithError("no text was drawn");
    } else if (!samePixels()) {
        state.SkipWithError("the two sides drew different pixels");
    } else {
        constexpr int kTurnSteps = 20;
        const Zephal::Bench::CPairedSeconds seconds =
            Zephal::Bench::RunPaired(state, kTurnSteps, drawWithSurface, drawKeptGlyphs);
        Zephal::Bench::SetPairedCounters(state, seconds, kTurnSteps, "surface_ms", "cairo_ms");
        if (!samePixels())
            state.SkipWithError("the two sides drew different pixels");
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_AnalyserTextsVersusKeptGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
