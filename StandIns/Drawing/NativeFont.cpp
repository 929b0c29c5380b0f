/*
 * Turns a family, size and traits into a font by asking the process-wide CFontCatalog for a match
 * and a loaded file, then builds a HarfBuzz font over the file's shaper face, scaled to the size
 * in 26.6 units. Metrics come from the file's design metrics in font units, scaled to points by
 * points / unitsPerEm. Shaping goes through the file's cache of shaped lines, keyed by that scale.
 * Font files a skin adds are checked first: canonical path, regular file within the size limit,
 * and a FreeType face with glyphs.
 */
#include "Drawing/NativeFont.h"

#include "Drawing/FontCatalog.h"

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

// The canonical path of an existing regular file of at most kMaxFontFileBytes, or "". Fontconfig
// scans a directory as a font folder, with its sub-folders: a skin must not make it walk a tree,
// wait on a FIFO or map a file of gigabytes.
std::string RegularFilePath(const char* path)
{
    // realpath with a null buffer allocates the result with malloc, hence std::free; a failure
    // (missing file, bad component) leaves it null and the function returns "".
    const std::unique_ptr<char, decltype(&std::free)> real{realpath(path, nullptr), &std::free};
    struct stat info
    {
    };
    // S_ISREG turns away directories, FIFOs and device nodes; the stat is of the resolved path, so
    // a link to a directory is refused as well.
    if (real == nullptr || stat(real.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFontFileBytes)
        return {};
    return real.get();
}

// FreeType reads a face with glyphs from the file.
bool HasFontFace(const std::string& file)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    // Face index 0 only; a file FreeType opens but that holds no glyphs counts as no font.
    const bool found = FT_New_Face(library, file.c_str(), 0, &face) == 0 && face->num_glyphs > 0;
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return found;
}

}  // namespace

bool AddApplicationFontFile(const char* path)
{
    // A null path gives an empty string and so false, as does any path RegularFilePath rejects.
    const std::string file = path != nullptr ? RegularFilePath(path) : std::string();
    if (file.empty() || !HasFontFace(file))
        return false;
    return CFontCatalog::Get().AddApplicationFont(file);
}

void ReleaseFontCaches()
{
    CFontCatalog::Get().Clear();
}

CNativeFont* CNativeFont::Create(const char* family, double points, int traits)
{
    CFontMatch match;
    CFontCatalog& catalog = CFontCatalog::Get();
    // !(points >= 0) rejects negative sizes and NaN alike; zero is allowed.
    if (family == nullptr || !(points >= 0) || !catalog.Match(family, traits, match))
        return nullptr;
    std::shared_ptr<CFontFile> file = catalog.Open(match.file, match.index);
    if (file == nullptr)
        return nullptr;
    CNativeFont* font = new CNativeFont();
    font->m_Family = match.family;
    // The request is kept as given, so CreateCopyWithTraits asks the catalog the same question
    // again.
    font->m_RequestedFamily = family;
    font->m_Points = points;
    font->m_Traits = match.traits;
    // 26.6 fixed point: 13 points gives 832; the same value serves as the shaper's scale and as
    // the shaped-line cache key.
    font->m_Scale = int(std::lround(points * 64));
    font->m_File = std::move(file);
    font->m_Shaper = hb_font_create(font->m_File->GetShaperFace());
    hb_font_set_scale(font->m_Shaper, font->m_Scale, font->m_Scale);
    return font;
}

CNativeFont* CNativeFont::CreateSystemUIFont()
{
    return Create(kSystemUIFamily, kSystemUIFontPoints);
}

CNativeFont* CNativeFont::CreateCopyWithTraits(int traits) const
{
    CNativeFont* copy = Create(m_RequestedFamily.c_str(), m_Points, traits);
    // Fontconfig may substitute: when the new match is another family or has other traits than
    // asked (say bold asked, regular found), the copy is dropped.
    if (copy != nullptr && (copy->m_Family != m_Family || copy->m_Traits != traits)) {
        copy->Release();
        return nullptr;
    }
    return copy;
}

void CNativeFont::Release()
{
    // The count starts at 1 on creation, so one Release without a Retain deletes.
    if (--m_References == 0)
        delete this;
}

CNativeFont::~CNativeFont()
{
    // m_File is released after this, by member destruction, so the face outlives the shaper.
    hb_font_destroy(m_Shaper);
}

cairo_font_face_t* CNativeFont::GetCairoFace() const
{
    return m_File->GetCairoFace();
}

std::shared_ptr<const CShapedText> CNativeFont::Shape(const char* utf8) const
{
    return m_File->GetShapedLines().Get(m_Shaper, m_Scale, utf8);
}

double CNativeFont::FromFontUnits(long units) const
{
    const long perEm = m_File->GetMetrics().unitsPerEm;
    // Example: 13 points, ascender 1900, unitsPerEm 2048 gives about 12.06; a zero unitsPerEm
    // yields 0 rather than dividing.
    return perEm != 0 ? double(units) * m_Points / double(perEm) : 0;
}

double CNativeFont::GetAscent() const
{
    return FromFontUnits(m_File->GetMetrics().ascender);
}

double CNativeFont::GetDescent() const
{
    // The descender is negative in font units; negated so the descent is positive.
    return -FromFontUnits(m_File->GetMetrics().descender);
}

double CNativeFont::GetUnderlineOffset() const
{
    // A negative underline position (below the baseline) becomes a positive offset.
    return -FromFontUnits(m_File->GetMetrics().underlinePosition);
}

double CNativeFont::GetUnderlineThickness() const
{
    return FromFontUnits(m_File->GetMetrics().underlineThickness);
}

}  // namespace Zephal::Drawing
