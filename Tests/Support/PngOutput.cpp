/*
 * Saves a test's 32-bit bitmap as a PNG in the configured output folder through cairo, and reads
 * single pixels as 32-bit words.
 */
#include "Support/PngOutput.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>

namespace Zephal::TestSupport {

std::string WritePng(const Graphics::IBitmap& bitmap, const char* name)
{
    const Core::C2DSize size = bitmap.GetSize();
    // Returns an empty string for a bitmap without bits, of another depth or without area, and
    // also when the write fails. A failed folder creation only shows up as a failed write. Rows
    // are assumed packed, 4 × width bytes apart.
    if (bitmap.GetBits() == nullptr || bitmap.GetBitsPerPixel() != 32 || size.width <= 0 || size.height <= 0)
        return {};
    std::error_code error;
    std::filesystem::create_directories(ZEPHAL_TEST_PNG_DIR, error);
    const std::string path = std::string(ZEPHAL_TEST_PNG_DIR) + "/" + name;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(bitmap.GetBits()), CAIRO_FORMAT_ARGB32, size.width, size.height, 4 * size.width);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written ? path : std::string();
}

std::uint32_t PixelAt(const Graphics::IBitmap& bitmap, int x, int y)
{
    std::uint32_t word = 0;
    // Rows are width × 4 bytes apart, and memcpy reads the word in native byte order with no
    // alignment requirement.
    std::memcpy(&word, bitmap.GetBits() + (std::size_t(y) * bitmap.GetSize().width + x) * 4, 4);
    return word;
}

}  // namespace Zephal::TestSupport
