#pragma once

#include <memory>
#include <string>

typedef struct hb_font_t hb_font_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace Zephal::Drawing {

class CFontFile;
class CShapedText;

// A font at a size in points (one point is one unit of user space), reference-counted (plain
// count: one thread at a time). Fontconfig resolves the family and traits to a font file, which
// FreeType loads; HarfBuzz shapes with it and Cairo draws its glyphs. Matches and loaded files are
// kept for the process (see CFontCatalog), so making a font again costs little; fonts of one file
// share its face, which any thread may use.
class CNativeFont
{
public:
    static constexpr int kItalicTrait = 1;
    static constexpr int kBoldTrait = 2;

    // The best match of the family (UTF-8) and traits; null when no font file can be loaded.
    static CNativeFont* Create(const char* family, double points, int traits = 0);
    // The system's user-interface font at its default size.
    static CNativeFont* CreateSystemUIFont();
    // The same family and size with exactly these traits; null when the family has no such face.
    CNativeFont* CreateCopyWithTraits(int traits) const;

    void Retain() { ++m_References; }
    void Release();

    const char* GetFamilyName() const { return m_Family.c_str(); }
    double GetSize() const { return m_Points; }
    int GetTraits() const { return m_Traits; }

    // Design metrics at the font's size, in points: ascent and descent both positive; the
    // underline's offset below the baseline and its thickness.
    double GetAscent() const;
    double GetDescent() const;
    double GetUnderlineOffset() const;
    double GetUnderlineThickness() const;

    hb_font_t* GetShaper() const { return m_Shaper; }
    cairo_font_face_t* GetCairoFace() const;
    // One line of the text (valid UTF-8) shaped at the font's size: a line lately shaped from the
    // same file at the same size is not shaped again.
    std::shared_ptr<const CShapedText> Shape(const char* utf8) const;

private:
    CNativeFont() = default;
    ~CNativeFont();
    CNativeFont(const CNativeFont&) = delete;
    CNativeFont& operator=(const CNativeFont&) = delete;

    double FromFontUnits(long units) const;

    int m_References = 1;
    std::string m_Family;
    std::string m_RequestedFamily;
    double m_Points = 0;
    int m_Traits = 0;
    int m_Scale = 0;  // the shaper's, in 26.6 points
    std::shared_ptr<CFontFile> m_File;
    hb_font_t* m_Shaper = nullptr;
};

// Largest font file a skin may add.
constexpr long long kMaxFontFileBytes = 64ll << 20;

// Makes the font file (a regular file of at most kMaxFontFileBytes that FreeType can read) available to every later
// match, as one of Fontconfig's application fonts; a path already added (as its canonical path) is not added twice.
// False for a path that is no such file. Fontconfig's application fonts belong to the process and
// cannot be withdrawn one file at a time. Main thread (skins load there).
bool AddApplicationFontFile(const char* path);
// Forgets the kept matches, font files and shaped lines (fonts in use keep theirs): for a clean-up
// before Cairo's and Fontconfig's own process-wide data are released.
void ReleaseFontCaches();

}  // namespace Zephal::Drawing
