/*
 * Writes the PNG files the image tests read. Most are small images encoded with libpng from a
 * pixel description; the damaged ones are made by cutting an encoded file short or by building a
 * bare header by hand. WritePngFixtures keeps going after a failure and reports whether every file
 * was written.
 */
#include "support/PngFixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace Zephal::GraphicsTest {

namespace {

// Everything Write needs for one image; pixels must hold height rows of equal length, each already
// packed for the bit depth and colour type.
class CPngSpec
{
public:
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<unsigned char> pixels;  // rows packed as the PNG stores them
    std::vector<png_color> palette;
    std::vector<unsigned char> transparency;
};

// libpng's error callback: it jumps back to the setjmp in Write, so any libpng error abandons the
// write there instead of returning into libpng.
[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

bool Write(const std::string& path, const CPngSpec& fixture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    // Row length comes from dividing the buffer by the height, so pixels must hold a whole number
    // of rows and height must not be zero.
    const std::size_t rowBytes = fixture.pixels.size() / std::size_t(fixture.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(const_cast<unsigned char*>(fixture.pixels.data()) + std::size_t(y) * rowBytes);
    // volatile so its value can be relied on after a longjmp lands back at setjmp; it turns true
    // only once the image end is written.
    volatile bool ok = false;  // set after setjmp
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 9);
        png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height), fixture.bitDepth,
                     fixture.colorType, fixture.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!fixture.palette.empty())
            png_set_PLTE(png, info, fixture.palette.data(), int(fixture.palette.size()));
        if (!fixture.transparency.empty())
            png_set_tRNS(png, info, fixture.transparency.data(), int(fixture.transparency.size()), nullptr);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    // Reached on success and after a jump alike, so libpng's structures are released and the file
    // is closed either way.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

CPngSpec Gradient(int width, int height, int interlace)
{
    // Three bytes a pixel: red rises by 20 along x, green by 20 along y, blue stays 77; pixel (2,
    // 1) is (40, 20, 77).
    CPngSpec fixture{width, height, PNG_COLOR_TYPE_RGB, 8, interlace, {}, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fixture.pixels.insert(fixture.pixels.end(), {(unsigned char)(x * 20), (unsigned char)(y * 20), 77});
    return fixture;
}

// A valid signature and header chunk of the given size, then nothing.
std::vector<unsigned char> HeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::vector<unsigned char> chunk = {'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back((unsigned char)(value >> shift));
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace all 0.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The CRC covers the chunk type and data but not the length, as PNG requires.
    const std::uint32_t crc = std::uint32_t(crc32(0, chunk.data(), unsigned(chunk.size())));
    // The PNG signature, then the IHDR data length 13: two 4-byte sizes and five 1-byte fields.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    bytes.reserve(bytes.size() + chunk.size() + 4);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back((unsigned char)(crc >> shift));
    return bytes;
}

}  // namespace

bool WritePngFixtures(const std::string& folder)
{
    const std::string base = folder + "/";
    bool ok = Write(base + "rgb.png", Gradient(3, 2, PNG_INTERLACE_NONE));
    // ok comes after && so each Write still runs after an earlier one fails.
    ok = Write(base + "interlaced.png", Gradient(9, 9, PNG_INTERLACE_ADAM7)) && ok;
    ok =
        Write(base + "rgba.png",
              CPngSpec{
                  2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, {200, 100, 50, 128, 10, 20, 30, 0}, {}, {}}) &&
        ok;
    ok = Write(base + "rgba_opaque.png",
               CPngSpec{2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, {1, 2, 3, 255, 4, 5, 6, 255}, {}, {}}) &&
         ok;
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}, {9, 9, 9}};
    ok = Write(base + "palette.png",
               CPngSpec{2, 1, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {0, 1}, palette, {}}) &&
         ok;
    ok = Write(base + "palette_trns.png",
               CPngSpec{2, 1, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {0, 1}, palette, {255, 0}}) &&
         ok;
    // The transparent entry is not used: the image stays opaque.
    ok = Write(base + "palette_trns_unused.png",
               CPngSpec{2, 1, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {0, 1}, palette, {255, 255, 0}}) &&
         ok;
    ok = Write(base + "grey16.png",
               CPngSpec{2, 1, PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, {0x12, 0x34, 0xFF, 0xFF}, {}, {}}) &&
         ok;
    // Four 2-bit greys in one byte: 0x1B is 00 01 10 11, levels 0, 1, 2 and 3 from left to right.
    ok = Write(base + "grey2.png", CPngSpec{4, 1, PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, {0x1B}, {}, {}}) && ok;
    std::vector<unsigned char> truncated = ReadBytes(base + "interlaced.png");
    // Keeps the first two thirds of interlaced.png, so the file ends mid-image; that file must
    // already be written above.
    truncated.resize(truncated.size() * 2 / 3);
    ok = !truncated.empty() && WriteBytes(base + "truncated.png", truncated) && ok;
    // Files with a header claiming 100000 by 100000 or 4000 by 4000 pixels and no image data after
    // it.
    ok = WriteBytes(base + "oversized.png", HeaderOnly(100000, 100000)) && ok;
    ok = WriteBytes(base + "large_header.png", HeaderOnly(4000, 4000)) && ok;
    return ok;
}

}  // namespace Zephal::GraphicsTest
