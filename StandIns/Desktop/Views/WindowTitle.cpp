/*
 * Turns arbitrary bytes into a title of valid UTF-8 that fits a byte limit. MakeValidTitle walks
 * the text one sequence at a time and copies each valid sequence. It writes the three-byte
 * replacement for each byte that starts none, and stops before the first piece that would pass
 * maxBytes.
 */
#include "Desktop/Views/WindowTitle.h"

namespace Zephal::Desktop {

namespace {

// The length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t ValidSequenceLength(std::string_view text)
{
    // Reads text[0] unchecked, so callers pass only non-empty text; MakeValidTitle does. A NUL
    // lead gives 0, so a NUL becomes the replacement.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return lead != 0 ? 1 : 0;
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length (2 to 4); the shortest value each length may encode, which rejects
    // overlong forms.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::string MakeValidTitle(std::string_view title, std::size_t maxBytes)
{
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string valid;
    valid.reserve(std::min(title.size(), maxBytes));
    while (!title.empty()) {
        const std::size_t length = ValidSequenceLength(title);
        const std::string_view piece = length != 0 ? title.substr(0, length) : kReplacement;
        // Stops instead of skipping, so the cut falls on a character boundary. With maxBytes 4,
        // "ab€" keeps "ab": the euro's 3 bytes would make 5.
        if (valid.size() + piece.size() > maxBytes)
            break;
        valid += piece;
        // An invalid byte consumes one input byte but adds three output bytes, so the output can
        // outgrow the input until the limit stops it.
        title.remove_prefix(length != 0 ? length : 1);
    }
    return valid;
}

}  // namespace Zephal::Desktop
