#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace Zephal::Desktop {

// How the controls measure and draw their one line of text.

// The UTF-8 bytes of one character; surrogates and values beyond U+10FFFF become U+FFFD.
std::string EncodeUTF8(char32_t character);

// The length of the well-formed UTF-8 sequence at index (no overlong forms, surrogates or values
// beyond U+10FFFF), 0 when the byte there starts none (or the text ends before it is whole).
std::size_t UTF8SequenceLength(std::string_view text, std::size_t index);

// The text with every byte that is not part of a well-formed UTF-8 sequence shown as U+FFFD (Cairo
// draws nothing of a string that is not UTF-8).
std::string ValidUTF8(std::string_view text);

void SetGrey(cairo_t* cairo, double level);

// The controls' font, as large as fits a line of the given height (at most 13 points).
cairo_font_extents_t SelectControlFont(cairo_t* cairo, double lineHeight, bool bold = false);

// The baseline that centres a line of the font in a box from top, height high.
double CentredBaseline(const cairo_font_extents_t& font, double top, double height);

}  // namespace Zephal::Desktop
