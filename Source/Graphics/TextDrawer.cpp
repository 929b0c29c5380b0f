#include "Graphics/TextDrawer.h"

#include "Graphics/BitmapSurface.h"
#include "Graphics/SharedFont.h"

namespace Zephal::Graphics {

using Core::C2DRectangle;
using Core::C2DSize;

namespace {

std::unique_ptr<IFont> CloneDefaultFont()
{
    const IFont* font = CSharedFont::GetDefault();
    return std::unique_ptr<IFont>(font != nullptr ? font->Clone() : new CFont(CFontDescription()));
}

}  // namespace

CTextDrawer::CTextDrawer(Core::TIConstValue<const char*>& text) : m_Text(text), m_Font(CloneDefaultFont())
{
    m_Text.GetValueChangedEvent().AddListener(&m_TextChanged);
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
    surface.SaveState();
    surface.SetColor(m_TextColour);
    surface.SetTransparentText(m_Transparent);
    surface.SetFont(*m_Font);
    if (!m_Transparent) {
        surface.SetFillColor(m_BackgroundColour);
        surface.FillRectangle(all);
    }
    surface.DrawTextInRect(m_Text.Get(), all, m_Options);
    surface.RestoreState();
}

void CTextDrawer::SetFont(const IFont& font)
{
    m_Font.reset(font.Clone());
    NotifyRedrawAll();
    UpdateAutoSize();
}

void CTextDrawer::SetTextColor(const CColor& colour)
{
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
    if (surface == nullptr)
        return MeasureTextInFont(m_Text.Get(), m_Options, m_Font.get());
    return MeasureTextOnSurface(m_Text.Get(), m_Options, maxWidth, m_Font.get(), surface);
}

void CTextDrawer::OnTextChanged()
{
    NotifyRedrawAll();
    UpdateAutoSize();
}

void CTextDrawer::UpdateAutoSize()
{
    if (!m_AutoWidth && !m_AutoHeight)
        return;
    const C2DSize current = GetSize();
    C2DSize measured = MeasureText(m_AutoWidth ? 0 : current.width, nullptr);
    if (!m_AutoHeight)
        measured.height = current.height;
    if (!m_AutoWidth)
        measured.width = current.width;
    SetSize(measured);
}

}  // namespace Zephal::Graphics
