#pragma once

#include "Drawing/DrawingGeometry.h"

#include <memory>

namespace Zephal::Drawing {

class CNativeContext;
class CNativeFont;
class CShapedText;

// One line of text shaped in a font, with its colour and underline: measured in points, drawn with
// its baseline origin at a context's text position.
class CTextLine
{
public:
    // Null for a null text, text that is not valid UTF-8 or no font. The line keeps a reference
    // on the font.
    static CTextLine* Create(const char* utf8, CNativeFont* font, const double rgba[4], bool underline);
    ~CTextLine();
    CTextLine(const CTextLine&) = delete;
    CTextLine& operator=(const CTextLine&) = delete;

    // Typographic bounds: the advance width, and ascent and descent (both positive).
    double GetWidth() const;
    double GetAscent() const;
    double GetDescent() const;
    // The box of the glyphs' ink, from the baseline origin, y growing upwards.
    CDrawingRect GetImageBounds() const;

    void Draw(CNativeContext& context) const;

private:
    CTextLine() = default;

    CNativeFont* m_Font = nullptr;
    std::shared_ptr<const CShapedText> m_Shaped;
    double m_Colour[4] = {0, 0, 0, 1};
    bool m_Underline = false;
};

// True when the text is well-formed UTF-8.
bool IsValidUtf8(const char* text);

}  // namespace Zephal::Drawing
