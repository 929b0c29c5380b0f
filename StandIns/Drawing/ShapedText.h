#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct hb_font_t hb_font_t;

namespace Zephal::Drawing {

// One line of text shaped in a font at one size: the glyphs' positions from the baseline origin
// (y downwards) and the advance width, in points. Never changes once shaped.
class CShapedText
{
public:
    std::vector<cairo_glyph_t> glyphs;
    double width = 0;
};

// Shapes the text (valid UTF-8) with the shaper, whose scale is in 26.6 points.
std::shared_ptr<const CShapedText> ShapeText(hb_font_t* shaper, const char* utf8);

// The lines lately shaped from one font file, by size (the shaper's scale) and text, so that
// measuring a text and drawing it again shape it once. Bounded: lines longer than kLongestText
// bytes are not kept, and the cache starts afresh once it holds kMaxLines lines. Any thread: it
// locks while it looks up or stores, and allocates when it stores.
class CShapedTextCache
{
public:
    static constexpr std::size_t kLongestText = 256;
    static constexpr std::size_t kMaxLines = 512;

    // The kept line, or one shaped now with the shaper (and kept).
    std::shared_ptr<const CShapedText> Get(hb_font_t* shaper, int scale, const char* utf8);
    std::size_t GetLineCount() const;

private:
    class CTextHash
    {
    public:
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using CLines = std::unordered_map<std::string, std::shared_ptr<const CShapedText>, CTextHash, std::equal_to<>>;

    mutable std::mutex m_Lock;
    std::vector<std::pair<int, CLines>> m_Sizes;  // lines by scale (a file is used at few sizes)
    std::size_t m_Count = 0;
};

}  // namespace Zephal::Drawing
