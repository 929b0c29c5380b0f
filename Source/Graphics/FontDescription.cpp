/*
 * Compares font descriptions on their key fields and stores field changes. The change event fires
 * only when a stored value actually differs.
 */
#include "Graphics/FontDescription.h"

#include <cstring>

namespace Zephal::Graphics {

bool FontDescriptionsMatch(const IFontDescription& a, const IFontDescription& b)
{
    // Face names are compared as bytes; GetFaceName gives "" rather than null.
    return std::strcmp(a.GetFaceName(), b.GetFaceName()) == 0 && a.GetHeight() == b.GetHeight() &&
           a.GetWeight() == b.GetWeight() && a.GetItalic() == b.GetItalic() && a.GetEscapement() == b.GetEscapement();
}

CFontDescription::CFontDescription(const CFontDescription& other) : IFontDescription()
{
    // Only the fields are copied: no event fires and no listeners come across.
    CopyFields(other);
}

CFontDescription& CFontDescription::operator=(const CFontDescription& other)
{
    AssignFrom(other);
    return *this;
}

void CFontDescription::SetFaceName(const char* name)
{
    // Null is stored as "", so setting null over an empty name fires nothing.
    const char* text = name != nullptr ? name : "";
    if (m_FaceName == text)
        return;
    m_FaceName = text;
    m_Changed.Notify();
}

void CFontDescription::CopyFields(const IFontDescription& other)
{
    m_FaceName = other.GetFaceName();
    m_Width = other.GetWidth();
    m_Height = other.GetHeight();
    m_Quality = other.GetQuality();
    m_Weight = other.GetWeight();
    m_Italic = other.GetItalic();
    m_Underline = other.GetUnderline();
    m_StyleFlag = other.GetStyleFlag();
    m_Escapement = other.GetEscapement();
}

void CFontDescription::AssignFrom(const IFontDescription& other)
{
    // Only the key fields decide, so an assignment that differs just in width or quality copies
    // nothing.
    if (FontDescriptionsMatch(*this, other))
        return;
    CopyFields(other);
    m_Changed.Notify();
}

void CFontDescription::AssignFrom(const CFontDescription& other)
{
    AssignFrom(static_cast<const IFontDescription&>(other));
}

}  // namespace Zephal::Graphics
