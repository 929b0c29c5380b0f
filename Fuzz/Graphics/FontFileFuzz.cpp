// Reads arbitrary bytes as a font file as a skin's LOAD_FONT would have it read: the file is
// checked and loaded by FreeType and HarfBuzz, a line is shaped with it and drawn through Cairo.
// Nothing may fault, hang or leak; a file nothing can read gives no font.
#include "Drawing/FontCatalog.h"
#include "Drawing/NativeFont.h"
#include "Drawing/ShapedText.h"

#include <cairo.h>
#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

using namespace Zephal::Drawing;

void ShapeAndDraw(CFontFile& file)
{
    hb_font_t* shaper = hb_font_create(file.GetShaperFace());
    ShapeText(shaper, "Gain -12.5 dB \xC3\xA9\xE2\x82\xAC fi");
    hb_font_destroy(shaper);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 16);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_font_face(cairo, file.GetCairoFace());
    cairo_set_font_size(cairo, 12.0);
    cairo_move_to(cairo, 1.0, 12.0);
    cairo_show_text(cairo, "Gain -12.5 dB");
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/zephal-font-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    if (written) {
        // The check a skin's font goes through first: a regular file within the limit that
        // FreeType reads. The file is not added to Fontconfig: its application fonts stay for the
        // process, which would make every later input slower.
        const bool readable = size <= std::size_t(kMaxFontFileBytes);
        if (readable)
            if (const std::shared_ptr<CFontFile> file = CFontFile::Load(path, 0))
                ShapeAndDraw(*file);
    }
    std::remove(path);
    // Cairo keeps recently used fonts beyond their last user: let them go with each input, so
    // that what one input loads is freed before the next (and the leak checker sees no growth).
    cairo_debug_reset_static_data();
    return 0;
}
