/*
 * Builds, measures and draws single lines of text. Create rejects a null or ill-formed text, takes
 * a reference on the font and shapes the text once; every later query and Draw reads those same
 * glyphs. Width comes from the shaped advance, ascent and descent from the font, and the ink box
 * from the shaper's extents of each glyph, converted from 26.6 units. Draw places the glyphs at
 * the context's text position while holding the catalog's cairo font lock, and the destructor
 * releases the font reference Create took.
 */
#include "Drawing/TextLine.h"

#include "Drawing/FontCatalog.h"
#include "Drawing/NativeContext.h"
#include "Drawing/NativeFont.h"
#include "Drawing/ShapedText.h"

#include <hb.h>

#include <algorithm>
#include <mutex>

namespace Zephal::Drawing {

namespace {

// HarfBuzz extents are in 26.6 fixed point, 64 units a point: 640 becomes 10.0.
constexpr double kFromHarfBuzz = 1.0 / 64;

// Antialiasing stays off when the context draws without it and is gray otherwise; hinting and
// hinted metrics are off, so cairo does not snap outlines or advances to the pixel grid.
void SetFontOptions(cairo_t* cairo)
{
    cairo_font_options_t* options = cairo_font_options_create();
    const bool plain = cairo_get_antialias(cairo) == CAIRO_ANTIALIAS_NONE;
    cairo_font_options_set_antialias(options, plain ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

}  // namespace

// Walks one sequence at a time: the lead byte gives the count of continuation bytes and the
// leading bits of the code point. Stray continuation bytes and leads of 0xF8 and above are
// rejected.
bool IsValidUtf8(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        int extra = 0;
        unsigned code = *p;
        // Example: 0xC3 0xA9 has one extra byte and leading bits 0x03; the loop then gives (0x03
        // << 6) | 0x29 = 0xE9.
        if (code < 0x80)
            extra = 0;
        else if ((code & 0xE0) == 0xC0)
            extra = 1, code &= 0x1F;
        else if ((code & 0xF0) == 0xE0)
            extra = 2, code &= 0x0F;
        else if ((code & 0xF8) == 0xF0)
            extra = 3, code &= 0x07;
        else
            return false;
        // A terminating NUL in a continuation position fails this test (0x00 & 0xC0 is not 0x80),
        // so a cut sequence never reads past the end of the string.
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Rejects overlong forms, such as 0xC0 0x80 decoding to 0, which is below 0x80; also
        // values past 0x10FFFF and the surrogate range.
        const unsigned smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

CTextLine* CTextLine::Create(const char* utf8, CNativeFont* font, const double rgba[4], bool underline)
{
    // Checked before anything is allocated or retained, so a null return leaves nothing to
    // release.
    if (utf8 == nullptr || font == nullptr || !IsValidUtf8(utf8))
        return nullptr;
    CTextLine* line = new CTextLine();
    line->m_Font = font;
    // Balanced by the Release in the destructor; copying is deleted, so each line releases exactly
    // once.
    font->Retain();
    line->m_Shaped = font->Shape(utf8);
    std::copy(rgba, rgba + 4, line->m_Colour);
    line->m_Underline = underline;
    return line;
}

CTextLine::~CTextLine()
{
    m_Font->Release();
}

double CTextLine::GetWidth() const
{
    return m_Shaped->width;
}

double CTextLine::GetAscent() const
{
    return m_Font->GetAscent();
}

double CTextLine::GetDescent() const
{
    return m_Font->GetDescent();
}

CDrawingRect CTextLine::GetImageBounds() const
{
    // With no glyph contributing ink (empty text, or only blank glyphs) the result is a zero box
    // at the origin.
    bool any = false;
    double left = 0, bottom = 0, right = 0, top = 0;
    for (const cairo_glyph_t& glyph : m_Shaped->glyphs) {
        hb_glyph_extents_t extents{};
        // Glyphs without extents or with zero width, such as spaces, would otherwise stretch the
        // ink box.
        if (!hb_font_get_glyph_extents(m_Font->GetShaper(), hb_codepoint_t(glyph.index), &extents) ||
            extents.width == 0)
            continue;
        const double x0 = glyph.x + extents.x_bearing * kFromHarfBuzz;
        const double x1 = x0 + extents.width * kFromHarfBuzz;
        // glyph.y grows downwards and is negated; the y bearing is the top edge and the height is
        // negative, so y0 is the bottom. Example: bearing 640, height -704 at y 0 gives top 10 and
        // bottom -1.
        const double y1 = -glyph.y + extents.y_bearing * kFromHarfBuzz;  // y upwards
        const double y0 = y1 + extents.height * kFromHarfBuzz;
        // The first glyph sets the edges outright rather than taking min and max with 0, so ink
        // away from the origin is not stretched to reach it.
        left = any ? std::min(left, x0) : x0, right = any ? std::max(right, x1) : x1;
        bottom = any ? std::min(bottom, y0) : y0, top = any ? std::max(top, y1) : y1;
        any = true;
    }
    return CDrawingRect{left, bottom, right - left, top - bottom};
}

void CTextLine::Draw(CNativeContext& context) const
{
    cairo_t* cairo = context.GetCairo();
    context.BeginDrawing();
    // Held until the restore has released the context's scaled font.
    std::lock_guard<std::mutex> guard(CFontCatalog::GetCairoFontLock());
    // The save and restore keep the translation, flip, font and options from leaking into the
    // context's later drawing.
    cairo_save(cairo);
    const CDrawingPoint position = context.GetTextPosition();
    cairo_translate(cairo, position.x, position.y);
    // Glyphs are drawn y-down; an unflipped text matrix shows them upside down in a y-down space.
    if (!context.IsTextMatrixFlipped())
        cairo_scale(cairo, 1, -1);
    cairo_set_font_face(cairo, m_Font->GetCairoFace());
    // The font size sets cairo's scale, so the shaped positions, in points, land where they were
    // measured.
    cairo_set_font_size(cairo, m_Font->GetSize());
    SetFontOptions(cairo);
    context.UseColour(m_Colour);
    cairo_show_glyphs(cairo, m_Shaped->glyphs.data(), int(m_Shaped->glyphs.size()));
    if (m_Underline) {
        const double thickness = m_Font->GetUnderlineThickness();
        // The bar is centred on the font's underline offset and spans the advance width: offset 2
        // and thickness 1 cover y 1.5 to 2.5.
        cairo_rectangle(cairo, 0, m_Font->GetUnderlineOffset() - thickness / 2, m_Shaped->width, thickness);
        cairo_fill(cairo);
    }
    // The guard is declared before cairo_save, so the lock is released only after this restore and
    // EndDrawing have run.
    cairo_restore(cairo);
    context.EndDrawing();
}

}  // namespace Zephal::Drawing
