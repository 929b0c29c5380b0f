/*
 * Shapes a UTF-8 line with HarfBuzz into Cairo glyphs positioned in points from the line's origin,
 * and caches shaped lines per shaper scale under a mutex. The cache is a list of (scale, lines)
 * pairs searched in order; once it holds kMaxLines lines, everything is dropped at once before the
 * next is stored. Texts longer than kLongestText are shaped each time and never stored.
 */
#include "Drawing/ShapedText.h"

#include <hb.h>

#include <algorithm>
#include <cstring>

namespace Zephal::Drawing {

namespace {

// The shaper's scale is points times 64, so HarfBuzz positions divided by 64 are points.
constexpr double kFromHarfBuzz = 1.0 / 64;

}  // namespace

std::shared_ptr<const CShapedText> ShapeText(hb_font_t* shaper, const char* utf8)
{
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8, int(std::strlen(utf8)), 0, -1);
    // Direction, script and language are guessed from the text itself.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    auto shaped = std::make_shared<CShapedText>();
    shaped->glyphs.reserve(count);
    double pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        const double x = pen + positions[i].x_offset * kFromHarfBuzz;
        // HarfBuzz offsets grow upwards, Cairo's y downwards, hence the sign; an x_advance of 512
        // moves the pen 8 points.
        shaped->glyphs.push_back(cairo_glyph_t{infos[i].codepoint, x, -positions[i].y_offset * kFromHarfBuzz});
        pen += positions[i].x_advance * kFromHarfBuzz;
    }
    // The line's width is the sum of all advances.
    shaped->width = pen;
    hb_buffer_destroy(buffer);
    return shaped;
}

std::shared_ptr<const CShapedText> CShapedTextCache::Get(hb_font_t* shaper, int scale, const char* utf8)
{
    const std::string_view text(utf8);
    // Long lines skip the cache entirely, lock included.
    if (text.size() > kLongestText)
        return ShapeText(shaper, utf8);
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (const auto& [size, lines] : m_Sizes) {
            if (size != scale)
                continue;
            if (auto found = lines.find(text); found != lines.end())
                return found->second;
        }
    }
    // Shaped outside the lock: two threads may shape the same line; either result is the same.
    std::shared_ptr<const CShapedText> shaped = ShapeText(shaper, utf8);
    std::lock_guard<std::mutex> guard(m_Lock);
    // Dropping every line at once keeps the count bounded without tracking use.
    if (m_Count >= kMaxLines) {
        m_Sizes.clear();
        m_Count = 0;
    }
    auto size =
        std::find_if(m_Sizes.begin(), m_Sizes.end(), [scale](const auto& entry) { return entry.first == scale; });
    if (size == m_Sizes.end())
        size = m_Sizes.emplace(m_Sizes.end(), scale, CLines());
    // Emplace does nothing when another thread stored the line meanwhile, so the count grows only
    // with new lines.
    if (size->second.emplace(text, shaped).second)
        ++m_Count;
    return shaped;
}

std::size_t CShapedTextCache::GetLineCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Count;
}

}  // namespace Zephal::Drawing
