/*
 * Draws and measures single lines of UTF-8 text on a draw surface. Each call builds a fresh text
 * line from the surface's current font clone and colour, then measures it by its width, ascent and
 * descent. When the font has an escapement, the box or the drawing context is turned by that
 * angle. Multi-line requests draw nothing and measure (0, 0). Without a font set through SetFont,
 * every draw returns early and every size is (0, 0).
 */
#include "Graphics/DrawSurface.h"

#include "Drawing/NativeContext.h"
#include "Drawing/TextLine.h"
#include "Graphics/Font.h"

#include <cmath>
#include <memory>

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Drawing::CTextLine;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The font quality at which glyph antialiasing is switched off; every other quality draws
// antialiased.
constexpr int kNoAntialiasQuality = 3;

// One line of the text in the font and colour; null without a font or for text that is not UTF-8.
std::unique_ptr<CTextLine> MakeLine(const char* text, const IFont* font, const CColor& colour, bool underline)
{
    if (text == nullptr || font == nullptr)
        return nullptr;
    // Channels scale from 0..255 to 0..1, so 128 becomes about 0.502; alpha is always fully
    // opaque.
    const double rgba[4] = {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, 1};
    return std::unique_ptr<CTextLine>(CTextLine::Create(text, font->GetNativeFont(), rgba, underline));
}

// (ceil of the width, ceil of ascent + descent) of one line in the font; (0, 0) without.
C2DSize LineSize(const char* text, const IFont* font)
{
    // The colour does not change the metrics, so a default one is used.
    std::unique_ptr<CTextLine> line = MakeLine(text, font, CColor(), false);
    if (line == nullptr)
        return C2DSize();
    const float width = float(line->GetWidth());
    const float height = float(line->GetAscent() + line->GetDescent());
    // Each side rounds up on its own: width 41.2 and height 14.6 give (42, 15).
    return C2DSize(int(std::ceil(width)), int(std::ceil(height)));
}

// The box of a line of that size turned by the font's escapement.
C2DSize TurnedSize(const C2DSize& size, const IFont* font)
{
    if (font == nullptr || font->GetEscapement() == 0)
        return size;
    const float r = font->GetEscapement() / 180.0f * float(kPi);
    const double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    // The bounding box of the turned rectangle, rounded to nearest. At 30 degrees a 100 x 20 line
    // gives 100*0.866+20*0.5 = 96.6, so 97 wide, and 100*0.5+20*0.866 = 67.3, so 67 high. At 90
    // degrees the two sides swap.
    return C2DSize(int(size.width * c + size.height * s + 0.5), int(size.width * s + size.height * c + 0.5));
}

}  // namespace

C2DSize MeasureTextInFont(const char* utf8Text, const CTextOptions& options, const IFont* font)
{
    // The platform font is made now, whatever the text, as handing the font to a surface makes it.
    if (font != nullptr)
        font->GetNativeFont();
    return (options.flags & CTextOptions::kSingleLine) != 0 ? TurnedSize(LineSize(utf8Text, font), font) : C2DSize();
}

void CDrawSurface::SetFont(const IFont& font)
{
    // The platform font is made on the caller's font first, so the clone can share it instead of
    // loading its own.
    font.GetNativeFont();
    // The clone is taken before the old font is deleted, so passing the surface's own font back in
    // stays valid.
    IFont* clone = font.Clone();
    delete m_Font;
    m_Font = clone;
}

void CDrawSurface::DrawText(const char* utf8Text, const C2DPoint& topLeft)
{
    std::unique_ptr<CTextLine> line = MakeLine(utf8Text, m_Font, m_Color, m_Font != nullptr && m_Font->GetUnderline());
    if (line == nullptr || m_Context == nullptr)
        return;
    const double ascent = line->GetAscent();
    const C2DRectangle box(topLeft.x, topLeft.y, int(std::ceil(line->GetWidth())),
                           int(std::ceil(ascent + line->GetDescent())));
    if (!m_TransparentText)
        FillRectangle(box);
    // Only reached with a font, since MakeLine returns null without one.
    m_Context->SetAntialias(m_Font->GetQuality() != kNoAntialiasQuality);
    // The text position is the baseline, so the top edge is moved down by the ascent.
    m_Context->SetTextPosition(Drawing::CDrawingPoint{double(topLeft.x), topLeft.y + ascent});
    line->Draw(*m_Context);
}

void CDrawSurface::DrawTextInRect(const char* utf8Text, const C2DRectangle& rect, const CTextOptions& options)
{
    if ((options.flags & CTextOptions::kSingleLine) == 0)
        return;
    std::unique_ptr<CTextLine> line = MakeLine(utf8Text, m_Font, m_Color, m_Font != nullptr && m_Font->GetUnderline());
    if (line == nullptr || m_Context == nullptr)
        return;
    if (!m_TransparentText)
        FillRectangle(rect);
    // The translations and the rotation below stay inside this saved state and are undone by
    // RestoreState.
    m_Context->SaveState();
    m_Context->Translate(rect.x, rect.y);
    double w = rect.width, h = rect.height;
    const float angle = m_Font->GetEscapement();
    if (angle != 0) {
        const double r = angle / 180.0 * kPi;
        const double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
        double along = 0, across = 0;
        // Finds the text box (along, across) whose turned bounding box fills w x h, by solving w =
        // c*along + s*across and h = s*along + c*across. At 90 degrees this gives along = h and
        // across = w.
        if (std::fabs(c - s) >= 1e-6) {
            const double d = c * c - s * s;
            along = (c * w - s * h) / d;
            across = (c * h - s * w) / d;
        } else {
            across = line->GetImageBounds().height;
            along = h / c - across;
        }
        // The normalised angle picks the corner of the rectangle where the line starts. At 90
        // degrees the start moves to (0, h) and the line runs upward.
        const double t = std::fmod(angle + 360.0, 360.0);
        if (t <= 90)
            m_Context->Translate(0, s * along);
        else if (t <= 180)
            m_Context->Translate(c * along, h);
        else if (t <= 270)
            m_Context->Translate(w, h - s * along);
        else
            m_Context->Translate(w - c * along, 0);
        m_Context->Rotate(-r);
        w = along;
        h = across;
    }
    const double width = line->GetWidth(), ascent = line->GetAscent(), descent = line->GetDescent();
    // Vertical alignment 0 puts the baseline at the ascent, 2 at h minus the descent, and any
    // other value centres the line. With h 20, ascent 12 and descent 4, centring gives a baseline
    // at 14.
    const double y = options.verticalAlignment == 0   ? ascent
                     : options.verticalAlignment == 2 ? h - descent
                                                      : (h - ascent - descent) * 0.5 + ascent;
    // Horizontal alignment 0 is left, 2 is right, and any other value centres the line within the
    // along width.
    const double x = options.horizontalAlignment == 0   ? 0
                     : options.horizontalAlignment == 2 ? w - width
                                                        : (w - width) * 0.5;
    m_Context->Translate(x, y);
    m_Context->SetAntialias(m_Font->GetQuality() != kNoAntialiasQuality);
    m_Context->SetTextPosition(Drawing::CDrawingPoint{0, 0});
    line->Draw(*m_Context);
    m_Context->RestoreState();
}

C2DSize CDrawSurface::MeasureText(const char* utf8Text)
{
    return LineSize(utf8Text, m_Font);
}

C2DSize CDrawSurface::GetTextSize(const char* utf8Text)
{
    return TurnedSize(MeasureText(utf8Text), m_Font);
}

// The last argument is ignored.
C2DSize CDrawSurface::GetTextSizeWithOptions(const char* utf8Text, const CTextOptions& options, int)
{
    return (options.flags & CTextOptions::kSingleLine) != 0 ? GetTextSize(utf8Text) : C2DSize();
}

}  // namespace Zephal::Graphics
