/*
 * Builds platform fonts from portable descriptions and reads descriptions back from them,
 * converting pixels to points at 0.75 and points back to pixels at 4/3. CFont listens to its own
 * change event to mark itself dirty, and GetNativeFont remakes the platform font at the next use
 * after a change. A platform font already made from the description is shared with copies by
 * taking a reference.
 */
#include "Graphics/Font.h"

#include "Drawing/NativeFont.h"
#include "Drawing/TextLine.h"

namespace Zephal::Graphics {

namespace {

constexpr float kPointsPerPixel = 0.75f;
constexpr float kPixelsPerPoint = 1.3333334f;

}  // namespace

CNativeFont* CreateNativeFont(const IFontDescription& description)
{
    const char* name = description.GetFaceName();
    if (!Drawing::IsValidUtf8(name))
        return nullptr;
    // For example, 16 px becomes 12 points.
    const float points = float(description.GetHeight()) * kPointsPerPixel;
    CNativeFont* font = CNativeFont::Create(name, points);
    const int traits = (description.GetWeight() == 700 ? CNativeFont::kBoldTrait : 0) |
                       (description.GetItalic() ? CNativeFont::kItalicTrait : 0);
    // A plain font, or a failed creation, is returned as it is.
    if (font == nullptr || traits == 0)
        return font;
    // When the styled copy fails, the plain font is kept. On success the plain one is released, so
    // only one reference is returned.
    if (CNativeFont* styled = font->CreateCopyWithTraits(traits)) {
        font->Release();
        font = styled;
    }
    return font;
}

void ReadFontDescription(CNativeFont* font, IFontDescription& description)
{
    description.SetUnderline(false);
    description.SetStyleFlag(false);
    description.SetQuality(2);
    description.SetEscapement(0);
    description.SetWidth(0);
    description.SetFaceName("");
    // The stand-in hands the family over as UTF-8 text of any length: no fixed buffer can cut it.
    description.SetFaceName(font->GetFamilyName());
    // The result is truncated: 12 points give 16 px, while 11 points give 14.67 and so 14.
    description.SetHeight(int(float(font->GetSize()) * kPixelsPerPoint));
    description.SetItalic((font->GetTraits() & CNativeFont::kItalicTrait) != 0);
    description.SetWeight((font->GetTraits() & CNativeFont::kBoldTrait) != 0 ? 700 : 400);
}

CNativeFont* GetSystemUIFont()
{
    return CNativeFont::CreateSystemUIFont();
}

void ReleaseNativeObject(CNativeFont* font)
{
    if (font != nullptr)
        font->Release();
}

bool LoadFontFile(const char* path)
{
    return Drawing::AddApplicationFontFile(path);
}

void UnloadFontFile(const char*)
{
}

CFont::CFont(CNativeFont* font)
{
    // Every change to the description reaches SetDirty through this listener.
    GetChangedEvent().AddListener(&m_DirtyCommand);
    SetNativeFont(font);
}

CFont::CFont(const IFontDescription& description)
{
    CFontDescription::AssignFrom(description);
    GetChangedEvent().AddListener(&m_DirtyCommand);
}

CFont::CFont(const CFont& other) : IFontDescription(), IFont(), CFontDescription(other)
{
    GetChangedEvent().AddListener(&m_DirtyCommand);
    // When the other font is dirty, or holds an adopted platform font, the copy makes its own from
    // the copied description at its first use.
    if (other.m_Dirty || !other.m_MadeFromDescription)
        return;
    m_NativeFont = other.m_NativeFont;
    // The copy takes its own reference, which its destructor releases.
    if (m_NativeFont != nullptr)
        m_NativeFont->Retain();
    m_MadeFromDescription = true;
    m_Dirty = false;
}

CFont::~CFont()
{
    ReleaseNativeObject(m_NativeFont);
    GetChangedEvent().RemoveListener(&m_DirtyCommand);
}

CFont& CFont::operator=(const IFont& other)
{
    AssignFrom(static_cast<const IFontDescription&>(other));
    return *this;
}

CFont& CFont::operator=(const CFontDescription& other)
{
    AssignFrom(other);
    return *this;
}

CNativeFont* CFont::GetNativeFont() const
{
    if (m_Dirty) {
        ReleaseNativeObject(m_NativeFont);
        // A null result is kept as well: until the description changes again, this returns null
        // without trying again.
        m_NativeFont = CreateNativeFont(*this);
        m_MadeFromDescription = true;
        m_Dirty = false;
    }
    return m_NativeFont;
}

void CFont::SetNativeFont(CNativeFont* font)
{
    ReleaseNativeObject(m_NativeFont);
    m_NativeFont = font;
    if (font != nullptr)
        ReadFontDescription(font, *this);
    else
        CopyAllFrom(CFontDescription());
    m_MadeFromDescription = false;
    // Reading the description back fires change events that set m_Dirty. Clearing it last keeps
    // the adopted font from being replaced by one made from the description.
    m_Dirty = false;
}

CNativeFont* CFont::DetachNativeFont()
{
    CNativeFont* font = GetNativeFont();
    // The reference now belongs to the caller. Later calls return null until the description
    // changes.
    m_NativeFont = nullptr;
    m_MadeFromDescription = false;
    m_Dirty = false;
    return font;
}

}  // namespace Zephal::Graphics
