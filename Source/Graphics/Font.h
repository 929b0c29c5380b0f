#pragma once

#include "Core/Command.h"
#include "Graphics/FontDescription.h"

namespace Zephal::Drawing {
class CNativeFont;
}

namespace Zephal::Graphics {

using Drawing::CNativeFont;

// A font: a description and the platform font made from it (lazily, still owned by the font).
class IFont : public virtual IFontDescription
{
public:
    // A new font of the same class and description; the caller owns it.
    virtual IFont* Clone() const = 0;
    // The platform font, made when the description changed since; null when none can be made.
    virtual CNativeFont* GetNativeFont() const = 0;
    virtual CNativeFont* GetNativeFont() = 0;
};

// A font holding one reference to a platform font, remade at the first use after a change.
// Copies share the platform font already made from the description (a platform font never changes
// once loaded), so copying a font, or handing it to a draw surface, loads nothing. The count of
// the shared platform font is plain: a font and all its copies are used on one thread (the GUI
// thread).
class CFont : public CFontDescription, public virtual IFont
{
public:
    // Adopts the platform font (may be null) and reads the description from it.
    explicit CFont(CNativeFont* font);
    explicit CFont(const IFontDescription& description);
    // Shares the other's platform font when it was made from the description; otherwise the copy
    // makes its own at its first use.
    CFont(const CFont& other);
    CFont& operator=(const CFont&) = delete;
    ~CFont() override;

    CFont& operator=(const IFont& other);
    CFont& operator=(const CFontDescription& other);
    IFont* Clone() const override { return new CFont(*this); }
    CNativeFont* GetNativeFont() const override;
    CNativeFont* GetNativeFont() override { return static_cast<const CFont*>(this)->GetNativeFont(); }
    // Adopts the platform font (null allowed) and reads the description back from it.
    void SetNativeFont(CNativeFont* font);
    // Hands the platform font to the caller (made first if needed); the font then holds none.
    CNativeFont* DetachNativeFont();

private:
    void SetDirty() { m_Dirty = true; }

    mutable CNativeFont* m_NativeFont = nullptr;
    mutable bool m_Dirty = true;
    // The platform font was made from the description (not adopted): copies may share it. An
    // adopted font's description is read back from it and may name a slightly different size.
    mutable bool m_MadeFromDescription = false;
    Core::TCommand<CFont> m_DirtyCommand{this, &CFont::SetDirty};
};

// The platform font for a description (the caller owns it) or null: the face name (UTF-8) at
// height x 0.75 points, with the bold (weight exactly 700) and italic traits when the family has
// them.
CNativeFont* CreateNativeFont(const IFontDescription& description);
// Fills the description from a platform font: family, height = points x 4/3 truncated, traits.
void ReadFontDescription(CNativeFont* font, IFontDescription& description);
// A new reference to the system's user-interface font (the caller releases it).
CNativeFont* GetSystemUIFont();
void ReleaseNativeObject(CNativeFont* font);

// Makes a font file named by a skin available to every font made afterwards (once per file): its
// families match by face name. False when the path names no readable font file. Main thread.
bool LoadFontFile(const char* path);
// Nothing: a loaded font file cannot be withdrawn on this platform; it stays until the process ends.
void UnloadFontFile(const char* path);

}  // namespace Zephal::Graphics
