/*
 * Finds and loads fonts for drawing through Fontconfig, FreeType, Cairo and HarfBuzz, caching both
 * steps in the process-wide catalog. Match asks Fontconfig for a family and traits and remembers
 * the answer; Open loads a file's face once into a CFontFile, which pairs a Cairo face owning its
 * FreeType face with a separate HarfBuzz face, and keeps the most recently opened files. Each
 * catalog method runs under the catalog's lock, and a CFontFile's Cairo face is destroyed only
 * under the separate Cairo font lock.
 */
#include "Drawing/FontCatalog.h"

#include "Drawing/NativeFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <new>

namespace Zephal::Drawing {

namespace {

int TraitsOf(int weight, int slant)
{
    // Any weight from FC_WEIGHT_BOLD up counts as bold, and any slant but roman, oblique included,
    // counts as italic.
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
    // Config substitution and then defaults fill in the properties Fontconfig needs before
    // FcFontMatch can rank fonts.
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
        // The strings point into found, so they are copied into match before found is destroyed
        // below; weight and slant stay regular and roman where the match lacks them.
        match.file = reinterpret_cast<const char*>(file);
        match.family = reinterpret_cast<const char*>(name);
        match.traits = TraitsOf(weight, slant);
    }
    FcPatternDestroy(found);
    return ok;
}

bool IsApplicationFont(const std::string& file)
{
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        // An exact comparison of path strings: the same file under another spelling is not found.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &name) == FcResultMatch &&
            file == reinterpret_cast<const char*>(name))
            return true;
    }
    return false;
}

// Cairo may keep a font face cached after its last user: the FreeType face and its library go
// when Cairo destroys the face, through this user data.
class CFreeTypeFace
{
public:
    FT_Library library;
    FT_Face face;
};

// Only the key's address matters: it names the user data slot that holds the owned face.
const cairo_user_data_key_t kFreeTypeFaceKey{};

void DestroyFreeTypeFace(void* data)
{
    CFreeTypeFace* owned = static_cast<CFreeTypeFace*>(data);
    FT_Done_Face(owned->face);
    FT_Done_FreeType(owned->library);
    delete owned;
}

// Cairo's face over a FreeType face of the file, owning it; null when FreeType cannot read it.
cairo_font_face_t* CreateCairoFace(const std::string& path, int index, CFontFile::CMetrics& metrics)
{
    // Each face gets its own FreeType library, so DestroyFreeTypeFace can release both together
    // whenever Cairo drops the face.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    metrics = CFontFile::CMetrics{face->units_per_EM, face->ascender, face->descender, face->underline_position,
                                  face->underline_thickness};
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    CFreeTypeFace* owned = new CFreeTypeFace{library, face};
    // If Cairo cannot attach the owner, nothing would free the FreeType face later, so both are
    // released here and null returned.
    if (cairo_font_face_set_user_data(cairoFace, &kFreeTypeFaceKey, owned, DestroyFreeTypeFace) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        DestroyFreeTypeFace(owned);
        return nullptr;
    }
    return cairoFace;
}

}  // namespace

std::shared_ptr<CFontFile> CFontFile::Load(const std::string& path, int index)
{
    std::shared_ptr<CFontFile> file(new CFontFile());
    // HarfBuzz shapes from its own copy of the file, so that Cairo's use of the FreeType face
    // never changes the advances.
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    file->m_ShaperFace = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    // An unreadable file gives an empty blob and so a face with no glyphs; returning here lets the
    // shared pointer destroy the half-built file.
    if (hb_face_get_glyph_count(file->m_ShaperFace) == 0)
        return nullptr;
    file->m_CairoFace = CreateCairoFace(path, index, file->m_Metrics);
    return file->m_CairoFace != nullptr ? file : nullptr;
}

CFontFile::~CFontFile()
{
    if (m_CairoFace != nullptr) {
        // Taken because drawing threads may still be using scaled fonts built on this face.
        std::lock_guard<std::mutex> guard(CFontCatalog::GetCairoFontLock());
        cairo_font_face_destroy(m_CairoFace);
    }
    hb_face_destroy(m_ShaperFace);
}

CFontCatalog& CFontCatalog::Get()
{
    static CFontCatalog catalog;
    return catalog;
}

std::mutex& CFontCatalog::GetCairoFontLock()
{
    // Never destroyed: a font file that outlives the catalog at exit still takes it. Made in static
    // storage, not on the heap: the module that holds this copy may be unloaded, and with it the only
    // pointer to a heap block.
    alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
    // Placement new runs once, on the first call; no destructor is ever registered for the mutex.
    static std::mutex* const lock = new (storage) std::mutex;
    return *lock;
}

bool CFontCatalog::Match(const char* family, int traits, CFontMatch& match)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const CMatchEntry& entry : m_Matches)
        if (entry.traits == traits && entry.family == family) {
            match = entry.match;
            return true;
        }
    if (!MatchFont(family, traits, match))
        return false;
    // When full the whole cache is dropped, not one entry: with 64 matches cached, the 65th
    // empties it and becomes its only entry.
    if (m_Matches.size() >= kMaxMatches)
        m_Matches.clear();
    m_Matches.push_back(CMatchEntry{family, traits, match});
    return true;
}

std::shared_ptr<CFontFile> CFontCatalog::Open(const std::string& path, int index)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto found = std::find_if(m_Files.begin(), m_Files.end(),
                              [&](const CFileEntry& entry) { return entry.index == index && entry.path == path; });
    if (found != m_Files.end()) {
        // Moves the hit to the end, keeping the other entries in least-recently-opened order.
        std::rotate(found, found + 1, m_Files.end());
        return m_Files.back().file;
    }
    std::shared_ptr<CFontFile> file = CFontFile::Load(path, index);
    if (file == nullptr)
        return nullptr;
    if (m_Files.size() >= kMaxFiles)
        m_Files.erase(m_Files.begin());
    m_Files.push_back(CFileEntry{path, index, file});
    return file;
}

bool CFontCatalog::AddApplicationFont(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (IsApplicationFont(path))
        return true;
    // Cached matches may now pick the new file, so they are forgotten before Fontconfig adds it,
    // whether or not the add succeeds.
    m_Matches.clear();
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

void CFontCatalog::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Matches.clear();
    m_Files.clear();
}

}  // namespace Zephal::Drawing
