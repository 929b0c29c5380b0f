#include "Graphics/DrawSurface.h"

#include "Graphics/Font.h"

namespace Zephal::Graphics {

void CDrawSurface::SetFont(const IFont& font)
{
    font.GetNativeFont();
    IFont* clone = font.Clone();
    delete m_Font;
    m_Font = clone;
}

void CDrawSurface::DrawText(const char*, const Core::C2DPoint&)
{
}

void CDrawSurface::DrawTextInRect(const char*, const Core::C2DRectangle&, const CTextOptions&)
{
}

Core::C2DSize CDrawSurface::MeasureText(const char*)
{
    return Core::C2DSize();
}

Core::C2DSize CDrawSurface::GetTextSize(const char* utf8Text)
{
    return MeasureText(utf8Text);
}

Core::C2DSize CDrawSurface::GetTextSizeWithOptions(const char* utf8Text, const CTextOptions& options, int)
{
    return (options.flags & CTextOptions::kSingleLine) != 0 ? GetTextSize(utf8Text) : Core::C2DSize();
}

}  // namespace Zephal::Graphics
