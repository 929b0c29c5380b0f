/*
 * Implements the controls' text helpers: UTF-8 encoding and validation, so Cairo always gets
 * well-formed UTF-8, plus font selection and vertical centring. ValidUTF8 walks the text with
 * UTF8SequenceLength, and titles are drawn and measured through SelectControlFont and
 * CentredBaseline.
 */
#include "Desktop/Controls/ControlText.h"

#include <algorithm>

namespace Zephal::Desktop {

std::string EncodeUTF8(char32_t character)
{
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        character = 0xFFFD;
    std::string bytes;
    if (character < 0x80) {
        bytes += static_cast<char>(character);
    } else if (character < 0x800) {
        // Example: U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
        bytes += static_cast<char>(0xC0 | (character >> 6));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        bytes += static_cast<char>(0xE0 | (character >> 12));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (character >> 18));
        bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    }
    return bytes;
}

std::size_t UTF8SequenceLength(std::string_view text, std::size_t index)
{
    if (index >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[index]);
    // Leads 0x80–0xC1 (continuation bytes and overlong two-byte leads) and 0xF5 and above give 0.
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || length > text.size() - index)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[index + k]) & 0xC0) != 0x80)
            return 0;
    }
    if (length >= 3) {
        const auto second = static_cast<unsigned char>(text[index + 1]);
        // These second-byte limits reject overlong E0 and F0 forms, ED forms that encode
        // surrogates, and F4 forms beyond U+10FFFF.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second >= 0x90))
            return 0;
    }
    return length;
}

std::string ValidUTF8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = UTF8SequenceLength(text, i);
        // Each bad byte is replaced on its own. Example: "A\xE2\x82" gives "A" plus two U+FFFD,
        // since E2 lacks its third byte and 82 starts nothing.
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        valid.append(text, i, length);
        i += length;
    }
    return valid;
}

void SetGrey(cairo_t* cairo, double level)
{
    cairo_set_source_rgb(cairo, level, level, level);
}

cairo_font_extents_t SelectControlFont(cairo_t* cairo, double lineHeight, bool bold)
{
    cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Examples: a line height of 20 gives 13 points (14 clamped), and a height of 10 gives 6
    // points.
    cairo_set_font_size(cairo, std::clamp(lineHeight - 6.0, 6.0, 13.0));
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);
    return font;
}

double CentredBaseline(const cairo_font_extents_t& font, double top, double height)
{
    // Example: top 2, height 20, ascent 10, descent 4 gives 2 + 3 + 10 = 15.
    return top + (height - font.ascent - font.descent) / 2.0 + font.ascent;
}

}  // namespace Zephal::Desktop
