/*
 * Decodes UTF-8 one character at a time, taking bytes off the front of a view as it goes. Any byte
 * that cannot start a complete, shortest-form sequence for a real character yields U+FFFD and
 * costs only that byte. CKeyText::FromUTF8 feeds these characters into its fixed-size buffer.
 */
#include "Desktop/Views/ViewEvent.h"

namespace Zephal::Desktop {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsCharacter(char32_t value)
{
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

}  // namespace

char32_t TakeUTF8Character(std::string_view& text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    std::size_t extra = 0;
    char32_t value = lead;
    // 0xC0 and 0xC1 can only start overlong forms, and leads above 0xF4 only values past U+10FFFF,
    // so both fall to the replacement branch. So does a stray continuation byte (0x80-0xBF).
    if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2;
        value = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        extra = 1;
        value = lead & 0x1F;
    } else if (lead >= 0x80) {
        return kReplacement;
    }
    if (text.size() < extra)
        return kReplacement;
    for (std::size_t i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        // For E2 82 AC: 2, then 2<<6|2 = 0x82, then 0x82<<6|0x2C = 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms and values that are no characters take only their lead byte too.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || !IsCharacter(value))
        return kReplacement;
    // The continuation bytes are only removed once the whole sequence checks out, so a failure
    // leaves them to be read as leads.
    text.remove_prefix(extra);
    return value;
}

CKeyText CKeyText::FromUTF8(std::string_view text)
{
    CKeyText result;
    // Stops at the text's end, at a NUL byte, or when Append refuses a full buffer, which drops
    // every remaining character.
    while (!text.empty() && text.front() != '\0' && result.Append(TakeUTF8Character(text))) {
    }
    return result;
}

bool CKeyText::Append(char32_t character)
{
    if (character == 0 || m_Length == kCapacity)
        return false;
    m_Characters[m_Length++] = IsCharacter(character) ? character : kReplacement;
    return true;
}

}  // namespace Zephal::Desktop
