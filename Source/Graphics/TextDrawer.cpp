/*
 * Draws a text value into a rectangle of the drawer's size and, when auto-sizing is on, resizes
 * the drawer to fit the measured text. The font is the drawer's own clone: of the shared default
 * font while a font manager is held, else of a plain default description. Every setter that
 * changes the look asks for a full redraw. Those that can change the text's extent (text, font,
 * options, auto-size flags) also measure again. Text longer than kMaxShownBytes is cut at a UTF-8
 * character boundary before it is drawn or measured.
 */
#include "Graphics/TextDrawer.h"

#include "Graphics/BitmapSurface.h"
#include "Graphics/SharedFont.h"

#include <cstring>
#include <string>

namespace Zephal::Graphics {

using Core::C2DRectangle;
using Core::C2DSize;

namespace {

std::unique_ptr<IFont> CloneDefaultFont()
{
    const IFont* font = CSharedFont::GetDefault();
    return std::unique_ptr<IFont>(font != nullptr ? font->Clone() : new CFont(CFontDescription()));
}

// Runs the call with the shown part of the text as a terminated string: the text itself when it is
// shown whole, else a copy of the part.
template <class Call>
auto WithShownText(const char* text, const Call& call)
{
    const std::string_view shown = CTextDrawer::ShownText(text);
    // When the cut falls on the terminator, for example a text of exactly kMaxShownBytes bytes,
    // the text is passed as it is; otherwise a copy supplies the terminator.
    if (text != nullptr && text[shown.size()] == '\0')
        return call(text);
    const std::string part(shown);
    return call(part.c_str());
}

}  // namespace

std::string_view CTextDrawer::ShownText(const char* text)
{
    if (text == nullptr)
        return {};
    // strnlen stops at kMaxShownBytes + 1, so a long text is not scanned to its end, and a length
    // over the limit marks it as too long.
    const std::size_t length = strnlen(text, kMaxShownBytes + 1);
    if (length <= kMaxShownBytes)
        return {text, length};
    std::size_t cut = kMaxShownBytes;
    // Continuation bytes have the form 10xxxxxx; stepping back past them leaves the cut on a lead
    // byte. If that byte is the second byte of a two-byte character, cut moves back by one and the
    // whole character is dropped.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return {text, cut};
}

CTextDrawer::CTextDrawer(Core::TIConstValue<const char*>& text) : m_Text(text), m_Font(CloneDefaultFont())
{
    m_Text.GetValueChangedEvent().AddListener(&m_TextChanged);
    // Sizes the drawer once from the cloned font, before any setter is called.
    UpdateAutoSize();
}

CTextDrawer::~CTextDrawer()
{
    m_Text.GetValueChangedEvent().RemoveListener(&m_TextChanged);
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const C2DSize size = GetSize();
    const C2DRectangle all(0, 0, size.width, size.height);
    // Saved and restored around the drawing so the surface's colour, font and text mode are as the
    // caller left them.
    surface.SaveState();
    surface.SetColor(m_TextColour);
    surface.SetTransparentText(m_Transparent);
    surface.SetFont(*m_Font);
    if (!m_Transparent) {
        surface.SetFillColor(m_BackgroundColour);
        surface.FillRectangle(all);
    }
    WithShownText(m_Text.Get(), [&](const char* shown) { surface.DrawTextInRect(shown, all, m_Options); });
    surface.RestoreState();
}

void CTextDrawer::SetFont(const IFont& font)
{
    // Cloned so that later changes to the caller's font do not reach this drawer.
    m_Font.reset(font.Clone());
    NotifyRedrawAll();
    UpdateAutoSize();
}

void CTextDrawer::SetTextColor(const CColor& colour)
{
    // An unchanged colour asks for no redraw; the same holds for the background and the
    // transparency.
    if (colour == m_TextColour)
        return;
    m_TextColour = colour;
    NotifyRedrawAll();
}

void CTextDrawer::SetBackgroundColor(const CColor& colour)
{
    if (colour == m_BackgroundColour)
        return;
    m_BackgroundColour = colour;
    NotifyRedrawAll();
}

void CTextDrawer::SetTransparent(bool transparent)
{
    if (transparent == m_Transparent)
        return;
    m_Transparent = transparent;
    NotifyRedrawAll();
}

void CTextDrawer::SetTextOptions(const CTextOptions& options)
{
    m_Options = options;
    NotifyRedrawAll();
    UpdateAutoSize();
}

void CTextDrawer::SetAutoSize(bool width, bool height)
{
    if (width == m_AutoWidth && height == m_AutoHeight)
        return;
    m_AutoWidth = width;
    m_AutoHeight = height;
    UpdateAutoSize();
}

// The drawer's font is its own copy, whose platform font is made from its description as any copy
// of it that a surface holds shares: measuring in it alone gives what a fresh surface gives.
C2DSize CTextDrawer::MeasureText(int maxWidth, IDrawSurface* surface) const
{
    return WithShownText(m_Text.Get(), [&](const char* shown) {
        if (surface == nullptr)
            return MeasureTextInFont(shown, m_Options, m_Font.get());
        return MeasureTextOnSurface(shown, m_Options, maxWidth, m_Font.get(), surface);
    });
}

void CTextDrawer::OnTextChanged()
{
    NotifyRedrawAll();
    UpdateAutoSize();
}

void CTextDrawer::UpdateAutoSize()
{
    // Neither axis is automatic, so there is nothing to measure.
    if (!m_AutoWidth && !m_AutoHeight)
        return;
    const C2DSize current = GetSize();
    C2DSize measured = MeasureText(m_AutoWidth ? 0 : current.width, nullptr);
    // Only the automatic axes take the measured value. With only the width automatic, a current
    // size of (50, 20) and a measured size of (80, 16) become (80, 20).
    if (!m_AutoHeight)
        measured.height = current.height;
    if (!m_AutoWidth)
        measured.width = current.width;
    SetSize(measured);
}

}  // namespace Zephal::Graphics
