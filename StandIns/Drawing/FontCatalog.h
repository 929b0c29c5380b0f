#pragma once

#include "Drawing/ShapedText.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct hb_face_t hb_face_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace Zephal::Drawing {

// What Fontconfig matched for a family and traits: the font file, the face's index in it, and
// the family and traits of that face.
class CFontMatch
{
public:
    std::string file;
    int index = 0;
    std::string family;
    int traits = 0;
};

// A face of a font file, loaded once for every font made from it at any size: Cairo's face (which
// owns FreeType's), HarfBuzz's face over its own copy of the file, the design metrics, and the
// lines shaped with it. Immutable but for the shaped lines, which lock: any thread.
class CFontFile
{
public:
    // The face's design metrics, in font units.
    class CMetrics
    {
    public:
        long unitsPerEm = 0;
        long ascender = 0;
        long descender = 0;
        long underlinePosition = 0;
        long underlineThickness = 0;
    };

    // Null when FreeType or HarfBuzz cannot read a face with glyphs at the index.
    static std::shared_ptr<CFontFile> Load(const std::string& path, int index);
    ~CFontFile();
    CFontFile(const CFontFile&) = delete;
    CFontFile& operator=(const CFontFile&) = delete;

    cairo_font_face_t* GetCairoFace() const { return m_CairoFace; }
    hb_face_t* GetShaperFace() const { return m_ShaperFace; }
    const CMetrics& GetMetrics() const { return m_Metrics; }
    CShapedTextCache& GetShapedLines() { return m_Lines; }

private:
    CFontFile() = default;

    cairo_font_face_t* m_CairoFace = nullptr;
    hb_face_t* m_ShaperFace = nullptr;
    CMetrics m_Metrics;
    CShapedTextCache m_Lines;
};

// The process's font matches and loaded font files, kept the way a system's font service keeps
// them so that making the same font again neither matches nor loads anything. Bounded: at most
// kMaxMatches matches (then it starts afresh) and kMaxFiles files (the least recently opened goes;
// its fonts keep it). Adding an application font forgets every match, as it may change them. Any
// thread: one lock, held while Fontconfig matches or adds and while a file loads.
class CFontCatalog
{
public:
    static constexpr std::size_t kMaxMatches = 64;
    static constexpr std::size_t kMaxFiles = 16;

    static CFontCatalog& Get();

    // Fontconfig's best match of the family and traits; false when it has none.
    bool Match(const char* family, int traits, CFontMatch& match);
    // The loaded face of the file at the index; null when it cannot be loaded (not kept).
    std::shared_ptr<CFontFile> Open(const std::string& path, int index);
    // Adds the font file (a canonical path) to Fontconfig's application fonts, unless already
    // there; false when Fontconfig refuses it.
    bool AddApplicationFont(const std::string& path);
    // Forgets every match and file (fonts in use keep theirs).
    void Clear();
    // Cairo's font map shares one scaled font between every context that draws a face at a size,
    // and making, drawing with and releasing scaled fonts on several threads at once can release a
    // font while another thread draws with it: whoever draws glyphs or releases a face holds this.
    // Taken after the catalog's own lock, never before it.
    static std::mutex& GetCairoFontLock();

private:
    class CMatchEntry
    {
    public:
        std::string family;
        int traits;
        CFontMatch match;
    };
    class CFileEntry
    {
    public:
        std::string path;
        int index;
        std::shared_ptr<CFontFile> file;
    };

    std::mutex m_Lock;
    std::vector<CMatchEntry> m_Matches;
    std::vector<CFileEntry> m_Files;  // least recently opened first
};

}  // namespace Zephal::Drawing
