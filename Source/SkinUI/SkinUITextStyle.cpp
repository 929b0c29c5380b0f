// The inherited text style of skin elements and the checked number readers of element attributes.
#include "Core/AttributeReaders.h"
#include "Core/TextHelpers.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using Core::IMessageLog;

namespace {

// Font sizes in pixels are kept within this range, whatever a skin's numbers multiply to.
constexpr std::int64_t kMaxFontPixels = 1000;

// Searches the whole text, so a '%' or a sign counts wherever it stands: "12%" and "%12" are both
// percentages.
bool Contains(const char* text, char c)
{
    return std::strchr(text, c) != nullptr;
}

// Either sign makes the number relative, so "+3" and "-3" both change the current size rather than
// set it.
bool HasSign(const char* text)
{
    return Contains(text, '+') || Contains(text, '-');
}

// The leading integer of an attribute; false when absent or without a number.
bool ReadLeadingInt(const Containers::IConstNamedAttributes& attributes, const char* name, const char*& text,
                    std::int64_t& number)
{
    text = attributes.GetValue(name);
    int value = 0;
    // ParseInt returns how many characters it consumed; zero means no leading number, and number
    // is then left as it was.
    if (text == nullptr || CoreUtilities::ParseInt(text, value, 10) == 0)
        return false;
    // Widened to 64 bits so callers can multiply it by a current size without int overflow.
    number = value;
    return true;
}

// font_height and font_width: a number, a percentage of the current size, or a change of it.
std::int64_t RelativeSize(const char* text, std::int64_t number, std::int64_t current)
{
    // With a current size of 12, "50%" gives 12*50/100 = 6 and "20" gives 20; integer division
    // truncates, so "33%" of 10 gives 3.
    std::int64_t size = Contains(text, '%') ? current * number / 100 : number;
    // With a sign the value is an offset from the current size: "+3" gives 15, "+50%" gives 6+12 =
    // 18, and "-20" gives -8, lifted to 0.
    if (HasSign(text)) {
        size += current;
        if (size <= 0)
            size = 0;
    }
    return size;
}

// Whether the number read from the text's first consumed characters is all of it: blanks may
// follow, and one "%" (a percentage reads as its number), but no other text.
bool EndsAfterNumber(const char* text, int consumed)
{
    const char* rest = text + consumed;
    // Only a single '%' directly after the number is skipped: "12%" and "12% " pass, but "12 %"
    // and "12%%" do not.
    if (*rest == '%')
        ++rest;
    while (*rest == ' ' || *rest == '\t' || *rest == '\n' || *rest == '\r')
        ++rest;
    return *rest == '\0';
}

constexpr const char* kTrailingText = "has text after its number: the default is used";

}  // namespace

// Logs a warning of the form file: element: attribute "name" = "value" problem. Without a parser
// the file and element parts are empty, and an absent value drops the = part.
void CSkinUIElementsHandler::WarnAttribute(const Attributes& attributes, const char* name, const char* problem)
{
    const char* value = attributes.GetValue(name);
    std::string text(m_Parser != nullptr ? m_Parser->GetCurrentFile() : "");
    text += ": ";
    text += m_Parser != nullptr ? m_Parser->GetCurrentElementName() : "";
    text += ": attribute \"";
    text += name;
    if (value != nullptr) {
        text += "\" = \"";
        text += value;
    }
    text += "\" ";
    text += problem;
    Log(IMessageLog::kWarning, text.c_str());
}

int CSkinUIElementsHandler::ReadIntAttribute(const Attributes& attributes, const char* name, int defaultValue,
                                             int minimum, int maximum)
{
    int number = 0;
    const char* text = attributes.GetValue(name);
    // The leading integer; one past the int range reads as that range's end, so it reaches its bound.
    const int consumed = CoreUtilities::ParseInt(text, number, 10);
    // No leading number, including an absent attribute, gives the default without any warning.
    if (consumed == 0)
        return defaultValue;
    // "1e9" or "12px" would read as 1 or 12 without a word: refused.
    if (!EndsAfterNumber(text, consumed)) {
        WarnAttribute(attributes, name, kTrailingText);
        return defaultValue;
    }
    // With bounds 0..100, "150" warns and gives 100, "-5" warns and gives 0, and "50%" reads as
    // 50.
    if (number < minimum || number > maximum) {
        WarnAttribute(attributes, name, "is out of range: the nearest bound is used");
        return number < minimum ? minimum : maximum;
    }
    return number;
}

float CSkinUIElementsHandler::ReadFloatAttribute(const Attributes& attributes, const char* name, float defaultValue)
{
    const char* text = attributes.GetValue(name);
    double value = 0.0;
    // ParseDouble only measures how much of the text is a number; the value returned comes from
    // GetFloatAttribute below.
    const int consumed = text != nullptr ? CoreUtilities::ParseDouble(text, value) : 0;
    if (consumed == 0)
        return defaultValue;
    if (!EndsAfterNumber(text, consumed)) {
        WarnAttribute(attributes, name, kTrailingText);
        return defaultValue;
    }
    const float number = Containers::GetFloatAttribute(attributes, name, defaultValue);
    // Infinity and NaN are refused with a warning, so callers receive only finite values or their
    // own default.
    if (!std::isfinite(number)) {
        WarnAttribute(attributes, name, "is not a finite number: the default is used");
        return defaultValue;
    }
    return number;
}

void CSkinUIElementsHandler::ReadFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes)
{
    if (const char* face = attributes.GetValue("font_face"))
        font.SetFaceName(face);
    // Clamps every computed size into 0..1000. Only the upper bound warns; a negative size becomes
    // 0 silently.
    auto limited = [&](const char* name, std::int64_t size) {
        if (size > kMaxFontPixels) {
            WarnAttribute(attributes, name, "makes a font larger than 1000 pixels: 1000 is used");
            return static_cast<int>(kMaxFontPixels);
        }
        return static_cast<int>(std::max<std::int64_t>(size, 0));
    };
    const char* text = nullptr;
    std::int64_t number = 0;
    // font_size sets both dimensions. "14" gives height 14 and width 0; "+2" on a height of 12
    // gives 14 and width 0; "150%" on 12 by 8 gives 18 by 12.
    if (ReadLeadingInt(attributes, "font_size", text, number)) {
        std::int64_t height = number;
        std::int64_t width = 0;
        // The sign is tested before the percentage, so "+50%" adds 50 pixels to the height rather
        // than half of it.
        if (HasSign(text)) {
            height = std::max<std::int64_t>(font.GetHeight() + number, 0);
        } else if (Contains(text, '%')) {
            width = std::int64_t{font.GetWidth()} * number / 100;
            height = std::int64_t{font.GetHeight()} * number / 100;
        }
        font.SetHeight(limited("font_size", height));
        font.SetWidth(limited("font_size", width));
    }
    // These are read after font_size, so they refine what it set, and their relative forms start
    // from the size just computed.
    if (ReadLeadingInt(attributes, "font_height", text, number))
        font.SetHeight(limited("font_height", RelativeSize(text, number, font.GetHeight())));
    if (ReadLeadingInt(attributes, "font_width", text, number))
        font.SetWidth(limited("font_width", RelativeSize(text, number, font.GetWidth())));
    // Values other than these words leave the inherited weight, underline and italic unchanged.
    if (IsAttributeEqual(attributes, "font_weight", "bold"))
        font.SetWeight(700);
    else if (IsAttributeEqual(attributes, "font_weight", "normal"))
        font.SetWeight(400);
    if (IsAttributeEqual(attributes, "text_decoration", "underline"))
        font.SetUnderline(true);
    else if (IsAttributeEqual(attributes, "text_decoration", "none"))
        font.SetUnderline(false);
    if (IsAttributeEqual(attributes, "font_style", "italic"))
        font.SetItalic(true);
    else if (IsAttributeEqual(attributes, "font_style", "normal"))
        font.SetItalic(false);
    // Every entry is compared, but the words differ, so at most one sets the quality; an unknown
    // word keeps the inherited one.
    static constexpr std::pair<const char*, int> kQualities[] = {
        {"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};
    for (const auto& [word, quality] : kQualities)
        if (IsAttributeEqual(attributes, "font_quality", word))
            font.SetQuality(quality);
    // An absent escapement keeps the inherited value instead of resetting it to the default of 0.
    if (attributes.GetValue("font_escapement") != nullptr)
        font.SetEscapement(ReadFloatAttribute(attributes, "font_escapement", 0.0f));
}

const Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont() const
{
    // With nothing pushed, the root state's font and colour are the inherited style.
    return m_FontStack.empty() ? m_RootState.GetFont() : *m_FontStack.back();
}

Graphics::CColor CSkinUIElementsHandler::GetCurrentTextColor() const
{
    return m_ColorStack.empty() ? m_RootState.textColor : m_ColorStack.back();
}

void CSkinUIElementsHandler::PushTextStyle(const Attributes& attributes)
{
    // The new entry starts as a copy of the enclosing style, so only the attributes this element
    // gives override it.
    auto font = std::make_unique<Graphics::CSharedFont>(GetCurrentFont());
    ReadFontAttributes(*font, attributes);
    m_FontStack.push_back(std::move(font));
    // The colour default is read before the colour push, so an element without text_color inherits
    // its parent's colour.
    m_ColorStack.push_back(Containers::GetColorAttribute(attributes, "text_color", GetCurrentTextColor()));
}

void CSkinUIElementsHandler::PopFontAndColor()
{
    // Each stack is popped only when it is non-empty, so an extra pop leaves the root style in
    // place.
    if (!m_FontStack.empty())
        m_FontStack.pop_back();
    if (!m_ColorStack.empty())
        m_ColorStack.pop_back();
}

void CSkinUIElementsHandler::PopTextStyle()
{
    PopFontAndColor();
    // Also drops the top layout cell entry, when there is one.
    if (!m_CellStack.empty())
        m_CellStack.pop_back();
}

bool CSkinUIElementsHandler::ApplyTextDrawerAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes)
{
    drawer.SetFont(GetCurrentFont());
    drawer.SetTextColor(GetCurrentTextColor());
    drawer.SetTransparent(true);
    Graphics::CTextOptions options;
    // Text is single-line unless multiline is exactly "true"; word breaking is on only for "true".
    if (!IsAttributeEqual(attributes, "multiline", "true"))
        options.flags |= Graphics::CTextOptions::kSingleLine;
    if (IsAttributeEqual(attributes, "word_break", "true"))
        options.flags |= Graphics::CTextOptions::kWordBreak;
    // Any value other than left or top (0) and right or bottom (2), including an absent one, gives
    // 1.
    options.horizontalAlignment = IsAttributeEqual(attributes, "text_h_align", "left")    ? 0
                                  : IsAttributeEqual(attributes, "text_h_align", "right") ? 2
                                                                                          : 1;
    options.verticalAlignment = IsAttributeEqual(attributes, "text_v_align", "top")      ? 0
                                : IsAttributeEqual(attributes, "text_v_align", "bottom") ? 2
                                                                                         : 1;
    drawer.SetTextOptions(options);
    return true;
}

}  // namespace Zephal::SkinEngine
