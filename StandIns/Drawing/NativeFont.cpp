#include "Drawing/NativeFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace Zephal::Drawing {

namespace {

// Size of the system's user-interface font, in points.
constexpr double kSystemUIFontPoints = 13.0;
constexpr const char* kSystemUIFamily = "sans-serif";

class CFontMatch
{
public:
    std::string file;
    int index = 0;
    std::string family;
    int traits = 0;
};

int TraitsOf(int weight, int slant)
{
    return (weight >= FC_WEIGHT_BOLD ? CNativeFont::kBoldTrait : 0) |
           (slant != FC_SLANT_ROMAN ? CNativeFont::kItalicTrait : 0);
}

bool MatchFont(const char* family, int traits, CFontMatch& match)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        (traits & CNativeFont::kBoldTrait) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT,
                        (traits & CNativeFont::kItalicTrait) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr)
        return false;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
                    FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch;
    if (ok) {
        FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        match.file = reinterpret_cast<const char*>(file);
        match.family = reinterpret_cast<const char*>(name);
        match.traits = TraitsOf(weight, slant);
    }
    FcPatternDestroy(found);
    return ok;
}

// Cairo may keep a font face cached after its last user: the FreeType face and its library go
// when Cairo destroys the face, through this user data.
class CFreeTypeFace
{
public:
    FT_Library library;
    FT_Face face;
};

const cairo_user_data_key_t kFreeTypeFaceKey{};

void DestroyFreeTypeFace(void* data)
{
    CFreeTypeFace* owned = static_cast<CFreeTypeFace*>(data);
    FT_Done_Face(owned->face);
    FT_Done_FreeType(owned->library);
    delete owned;
}

// The canonical path of an existing regular file, or "". Fontconfig scans a directory as a font
// folder, with its sub-folders: a skin must not make it walk a tree.
std::string RegularFilePath(const char* path)
{
    const std::unique_ptr<char, decltype(&std::free)> real{realpath(path, nullptr), &std::free};
    struct stat info
    {
    };
    if (real == nullptr || stat(real.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return real.get();
}

bool IsApplicationFont(const std::string& file)
{
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &name) == FcResultMatch &&
            file == reinterpret_cast<const char*>(name))
            return true;
    }
    return false;
}

// FreeType reads a face with glyphs from the file.
bool HasFontFace(const std::string& file)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    const bool found = FT_New_Face(library, file.c_str(), 0, &face) == 0 && face->num_glyphs > 0;
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return found;
}

}  // namespace

bool AddApplicationFontFile(const char* path)
{
    const std::string file = path != nullptr ? RegularFilePath(path) : std::string();
    if (file.empty() || !HasFontFace(file))
        return false;
    if (IsApplicationFont(file))
        return true;
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str())) == FcTrue;
}

CNativeFont* CNativeFont::Create(const char* family, double points, int traits)
{
    CFontMatch match;
    if (family == nullptr || !(points >= 0) || !MatchFont(family, traits, match))
        return nullptr;
    CNativeFont* font = new CNativeFont();
    font->m_Family = match.family;
    font->m_RequestedFamily = family;
    font->m_Points = points;
    font->m_Traits = match.traits;
    if (!font->Load(match.file, match.index)) {
        font->Release();
        return nullptr;
    }
    return font;
}

CNativeFont* CNativeFont::CreateSystemUIFont()
{
    return Create(kSystemUIFamily, kSystemUIFontPoints);
}

CNativeFont* CNativeFont::CreateCopyWithTraits(int traits) const
{
    CNativeFont* copy = Create(m_RequestedFamily.c_str(), m_Points, traits);
    if (copy != nullptr && (copy->m_Family != m_Family || copy->m_Traits != traits)) {
        copy->Release();
        return nullptr;
    }
    return copy;
}

bool CNativeFont::Load(const std::string& file, int index)
{
    if (FT_Init_FreeType(&m_Library) != 0) {
        m_Library = nullptr;
        return false;
    }
    if (FT_New_Face(m_Library, file.c_str(), index, &m_Face) != 0) {
        m_Face = nullptr;
        return false;
    }
    // HarfBuzz shapes from its own copy of the file, so that Cairo's use of the FreeType face
    // never changes the advances; positions are in 26.6 points.
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    const bool shapable = hb_face_get_glyph_count(face) > 0;
    m_Shaper = hb_font_create(face);
    hb_face_destroy(face);
    const int scale = int(std::lround(m_Points * 64));
    hb_font_set_scale(m_Shaper, scale, scale);
    if (!shapable)
        return false;
    m_CairoFace = cairo_ft_font_face_create_for_ft_face(m_Face, FT_LOAD_NO_HINTING);
    CFreeTypeFace* owned = new CFreeTypeFace{m_Library, m_Face};
    if (cairo_font_face_set_user_data(m_CairoFace, &kFreeTypeFaceKey, owned, DestroyFreeTypeFace) !=
        CAIRO_STATUS_SUCCESS) {
        delete owned;
        return false;
    }
    m_Library = nullptr;  // Cairo's face owns both now
    return true;
}

void CNativeFont::Release()
{
    if (--m_References == 0)
        delete this;
}

CNativeFont::~CNativeFont()
{
    if (m_Shaper != nullptr)
        hb_font_destroy(m_Shaper);
    if (m_CairoFace != nullptr)
        cairo_font_face_destroy(m_CairoFace);
    if (m_Library == nullptr)
        return;
    if (m_Face != nullptr)
        FT_Done_Face(m_Face);
    FT_Done_FreeType(m_Library);
}

double CNativeFont::FromFontUnits(long units) const
{
    return m_Face->units_per_EM != 0 ? double(units) * m_Points / m_Face->units_per_EM : 0;
}

double CNativeFont::GetAscent() const
{
    return FromFontUnits(m_Face->ascender);
}

double CNativeFont::GetDescent() const
{
    return -FromFontUnits(m_Face->descender);
}

double CNativeFont::GetUnderlineOffset() const
{
    return -FromFontUnits(m_Face->underline_position);
}

double CNativeFont::GetUnderlineThickness() const
{
    return FromFontUnits(m_Face->underline_thickness);
}

}  // namespace Zephal::Drawing
