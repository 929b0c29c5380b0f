/*
 * Builds small RGBA test pictures in memory and writes them as PNG, JPEG, GIF, TIFF and BMP files.
 * PNG, JPEG, GIF and TIFF go through libpng, libjpeg, giflib and libtiff, and BMP is assembled
 * byte by byte. The GIF and BMP writers share MakePalette, whose colour order and per-pixel
 * indices become the file's palette and samples. Both TIFF layouts take their samples from
 * TiffRow, so strips and tiles hold the same bytes. The uniform writers build a single row and
 * hand it out for every line, so their memory stays at one row whatever the height.
 */
#include "Support/ImageFixtures.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace Zephal::TestSupport {

namespace {

using CColour = std::array<unsigned char, 4>;

// Copies the pixel's four bytes into a value that can key the palette map.
CColour ColourAt(const CTestPicture& picture, int x, int y)
{
    const unsigned char* p = picture.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The picture's distinct colours in order of first appearance, and each pixel's index among them.
struct CPalette
{
    std::vector<CColour> colours;
    std::vector<int> indices;
};

CPalette MakePalette(const CTestPicture& picture)
{
    CPalette palette;
    std::map<CColour, int> known;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // emplace adds a colour only when it is new, giving it the next free index, and a
            // known colour keeps its first index. Pixels A, B, A give colours {A, B} and indices
            // {0, 1, 0}. Colours that differ only in alpha are separate entries.
            const auto [place, added] = known.emplace(ColourAt(picture, x, y), int(palette.colours.size()));
            if (added)
                palette.colours.push_back(place->first);
            palette.indices.push_back(place->second);
        }
    return palette;
}

// Writes count bytes of value, least significant first: 2835 (0x0B13) with count 4 appends 0x13,
// 0x0B, 0, 0, and with count 2 the higher bytes are dropped.
void AppendLittleEndian(std::string& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(char(value >> (8 * i) & 0xFF));
}

// Lists the rows in GIF interlace order: every eighth row from 0, every eighth from 4, every
// fourth from 2, then every second from 1. A height of 5 gives 0, 4, 2, 1, 3, with each row
// appearing exactly once.
std::vector<int> InterlacedRowOrder(int height)
{
    std::vector<int> order;
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            order.push_back(y);
    return order;
}

unsigned char Premultiplied(unsigned char colour, unsigned char alpha)
{
    // Truncates: colour 200 at alpha 128 gives 25600 / 255 = 100. The product is at most 65025, so
    // it fits in unsigned.
    return (unsigned char)(unsigned(colour) * alpha / 255);
}

// One row of the picture as the TIFF writer's samples.
std::vector<unsigned char> TiffRow(const CTestPicture& picture, int y, const CTiffOptions& options)
{
    // Each pixel gives one grey sample (its red byte) or R, G, B, followed by alpha when the
    // options have it. Premultiplying touches only the colour samples.
    std::vector<unsigned char> row;
    for (int x = 0; x < picture.width; ++x) {
        const unsigned char* p = picture.At(x, y);
        const int colours = options.grey ? 1 : 3;
        for (int c = 0; c < colours; ++c)
            row.push_back(options.alpha == ETiffAlpha::Premultiplied ? Premultiplied(p[c], p[3]) : p[c]);
        if (options.alpha != ETiffAlpha::None)
            row.push_back(p[3]);
    }
    return row;
}

bool WriteTiffTiles(TIFF* tiff, const CTestPicture& picture, const CTiffOptions& options, std::size_t sampleBytes)
{
    // Tiles are 16 × 16 pixels. sampleBytes is the number of samples per pixel, each of which is
    // one byte at 8 bits per sample.
    const int side = 16;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
    std::vector<unsigned char> tile(std::size_t(side * side) * sampleBytes);
    for (int top = 0; top < picture.height; top += side)
        for (int left = 0; left < picture.width; left += side) {
            // The tile is zeroed each time, so the parts of edge tiles beyond the picture's right
            // or bottom edge are written as zeros.
            std::fill(tile.begin(), tile.end(), 0);
            for (int y = top; y < std::min(top + side, picture.height); ++y) {
                const std::vector<unsigned char> row = TiffRow(picture, y, options);
                // Only the part of the row inside this tile is copied: for a width of 20, the tile
                // at left 0 gets 16 pixels and the one at left 16 gets 4.
                const std::size_t width = std::size_t(std::min(side, picture.width - left)) * sampleBytes;
                std::copy_n(row.begin() + std::ptrdiff_t(std::size_t(left) * sampleBytes), width,
                            tile.begin() + std::ptrdiff_t(std::size_t((y - top) * side) * sampleBytes));
            }
            // A negative result is a failure, and the caller still closes the file.
            if (TIFFWriteTile(tiff, tile.data(), std::uint32_t(left), std::uint32_t(top), 0, 0) < 0)
                return false;
        }
    return true;
}

bool WriteTiffStrips(TIFF* tiff, const CTestPicture& picture, const CTiffOptions& options)
{
    // Three rows per strip, so any picture taller than three rows spans several strips.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 3);
    for (int y = 0; y < picture.height; ++y) {
        std::vector<unsigned char> row = TiffRow(picture, y, options);
        if (TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0) < 0)
            return false;
    }
    return true;
}

// The BMP rows bottom row first (or top first), each padded to four bytes.
std::string BmpPixels(const CTestPicture& picture, const CBmpOptions& options, const CPalette& palette)
{
    std::string bytes;
    for (int i = 0; i < picture.height; ++i) {
        // Writes the bottom row first unless topDown is set, matching the sign of the height in
        // the header.
        const int y = options.topDown ? i : picture.height - 1 - i;
        std::string row;
        unsigned bits = 0;
        int bitCount = 0;
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.At(x, y);
            // Indices are packed into the high bits first. At 4 bits, indices 1, 2, 3 give the
            // byte 0x12, and the trailing 3 is left-aligned below as 0x30. A byte is pushed as
            // soon as eight bits gather, which works because 1, 4 and 8 all divide 8.
            if (options.bitsPerPixel <= 8) {
                bits = bits << options.bitsPerPixel |
                       unsigned(palette.indices[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)]);
                bitCount += options.bitsPerPixel;
                if (bitCount == 8)
                    row.push_back(char(bits)), bits = 0, bitCount = 0;
            } else if (options.bitsPerPixel == 16) {
                // Uses 5-5-5: the top five bits of red at bits 10 to 14, green at 5 to 9, blue at
                // 0 to 4, with the highest bit zero.
                AppendLittleEndian(row, unsigned(p[0] >> 3) << 10 | unsigned(p[1] >> 3) << 5 | unsigned(p[2] >> 3), 2);
            } else {
                // Writes blue, green, red; at 32 bits a fourth byte carries alpha when alphaMask
                // is set, and zero otherwise.
                row += {char(p[2]), char(p[1]), char(p[0])};
                if (options.bitsPerPixel == 32)
                    row.push_back(char(options.alphaMask ? p[3] : 0));
            }
        }
        if (bitCount > 0)
            row.push_back(char(bits << (8 - bitCount)));
        // Pads each row to a multiple of four bytes, so a 5-byte row becomes 8.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        bytes += row;
    }
    return bytes;
}

}  // namespace

bool CTestPicture::HasAlpha() const
{
    // Any alpha byte other than 255 counts, and an empty picture has none.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return true;
    return false;
}

CTestPicture MakeRampPicture(int width, int height, bool alpha)
{
    // The max(1, …) guards keep every divisor at least 1 when the width or height is 1. Red runs 0
    // to 255 across, green 0 to 255 down, blue 64 to 192 along the diagonal, and alpha from 255 at
    // the top left to 0 at the bottom right.
    CTestPicture picture{width, height, std::vector<unsigned char>(std::size_t(width * height) * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = picture.At(x, y);
            p[0] = (unsigned char)(x * 255 / std::max(1, width - 1));
            p[1] = (unsigned char)(y * 255 / std::max(1, height - 1));
            p[2] = (unsigned char)(64 + (x + y) * 128 / std::max(1, width + height - 2));
            p[3] = alpha ? (unsigned char)(255 - (x + y) * 255 / std::max(1, width + height - 2)) : 255;
        }
    return picture;
}

CTestPicture MakePalettePicture(int width, int height, int colours, bool transparent)
{
    CTestPicture picture{width, height, std::vector<unsigned char>(std::size_t(width * height) * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each index covers two columns and shifts by one per row, which gives diagonal
            // stripes. The channel values for index k wrap to a byte.
            const int index = (x / 2 + y) % colours;
            unsigned char* p = picture.At(x, y);
            // 67, 131 and 29 are odd: index → colour is one-to-one in every channel.
            p[0] = (unsigned char)(index * 67 + 11), p[1] = (unsigned char)(index * 131 + 90);
            p[2] = (unsigned char)(index * 29 + 200), p[3] = 255;
            // Setting all four bytes to 0 makes every transparent pixel the same colour, so
            // together they form one palette entry with alpha 0.
            if (transparent && index == 0)
                p[0] = p[1] = p[2] = p[3] = 0;
        }
    return picture;
}

CTestPicture ToGrey(CTestPicture picture)
{
    // Green and blue take the red byte, and alpha is kept.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        picture.rgba[i + 1] = picture.rgba[i + 2] = picture.rgba[i];
    return picture;
}

CTestPicture ToFiveBitChannels(CTestPicture picture)
{
    // Each colour byte keeps its top five bits, rescaled to 0..255: 200 becomes 25, then 25 × 255
    // / 31 = 205. Alpha is not touched.
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        if (i % 4 != 3)
            picture.rgba[i] = (unsigned char)((picture.rgba[i] >> 3) * 255 / 31);
    return picture;
}

CTestPicture WithTransparentMargin(const CTestPicture& picture, int margin)
{
    // The new buffer starts zeroed, so the margin is transparent black. Each axis grows by margin
    // only once, because the picture is shifted right and down rather than centred.
    CTestPicture framed{
        picture.width + margin, picture.height + margin,
        std::vector<unsigned char>(std::size_t((picture.width + margin) * (picture.height + margin)) * 4)};
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.At(0, y), 4 * picture.width, framed.At(margin, y + margin));
    return framed;
}

// Uses libpng's simplified API. An opaque picture is repacked at three bytes per pixel and written
// as RGB; any other is written as RGBA straight from the picture.
bool WritePngFile(const std::string& path, const CTestPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgb;
    if (!picture.HasAlpha()) {
        image.format = PNG_FORMAT_RGB;
        for (std::size_t i = 0; i < picture.rgba.size(); ++i)
            if (i % 4 != 3)
                rgb.push_back(picture.rgba[i]);
    }
    // A row stride of 0 lets libpng work it out from the width and format, and a nonzero result
    // means success.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.empty() ? picture.rgba.data() : rgb.data(), 0,
                                   nullptr) != 0;
}

namespace {

// Writes a JPEG file of the given size whose row y is what rowAt(y) gives (width x 1 or 3 bytes).
bool WriteJpegRows(const std::string& path, int width, int height, bool grey, int quality, bool progressive,
                   const std::function<const unsigned char*(int)>& rowAt)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // The standard error manager is installed with no recovery point, so a libjpeg failure is
    // handled by that manager rather than returned here.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    // A quality of 0 keeps the library's default.
    if (quality > 0)
        jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        // JSAMPROW is a non-const pointer, hence the cast; each call writes one row.
        JSAMPROW rows[] = {const_cast<unsigned char*>(rowAt(y))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Only the result of closing the file is reported.
    return std::fclose(file) == 0;
}

}  // namespace

bool WriteJpegFile(const std::string& path, const CTestPicture& picture, int quality, bool progressive, bool grey)
{
    std::vector<unsigned char> row;
    // The lambda refills one shared row buffer, so each pointer it returns lasts only until the
    // next call. It takes the first byte (red, for grey) or the first three bytes of each pixel,
    // dropping alpha.
    return WriteJpegRows(path, picture.width, picture.height, grey, quality, progressive, [&](int y) {
        row.clear();
        for (int x = 0; x < picture.width; ++x)
            row.insert(row.end(), picture.At(x, y), picture.At(x, y) + (grey ? 1 : 3));
        return row.data();
    });
}

namespace {

// One row of a uniform picture, one or three samples a pixel.
std::vector<unsigned char> UniformRow(int width, bool grey, unsigned char value)
{
    // Grey rows hold value for each pixel; colour rows hold value, value / 2, value / 2.
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x) {
        row.push_back(value);
        if (!grey) {
            row.push_back(value / 2);
            row.push_back(value / 2);
        }
    }
    return row;
}

// A PNG of the colour type whose every row is row.
bool WriteRepeatedRowPng(const std::string& path, int width, int height, int colourType,
                         const std::vector<unsigned char>& row)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // On any later error libpng jumps back to this setjmp, which destroys the structures, closes
    // the file and returns false. The info check short-circuits, so setjmp is only reached once
    // both structures exist.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // Eight bits per sample, so row must hold width times the colour type's channel count in
    // bytes.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The same row is written for every line.
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

bool WriteUniformPngFile(const std::string& path, int width, int height, bool grey, unsigned char value)
{
    return WriteRepeatedRowPng(path, width, height, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                               UniformRow(width, grey, value));
}

bool WriteUniformAlphaPngFile(const std::string& path, int width, int height, unsigned char value, unsigned char alpha)
{
    // Four bytes per pixel: value, value / 2, value / 2 and alpha.
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(),
                   {value, static_cast<unsigned char>(value / 2), static_cast<unsigned char>(value / 2), alpha});
    return WriteRepeatedRowPng(path, width, height, PNG_COLOR_TYPE_RGB_ALPHA, row);
}

bool WriteUniformJpegFile(const std::string& path, int width, int height, bool grey, unsigned char value)
{
    const std::vector<unsigned char> row = UniformRow(width, grey, value);
    // Quality 0 and baseline, with every line the same row.
    return WriteJpegRows(path, width, height, grey, 0, false, [&](int) { return row.data(); });
}

bool WriteGifFile(const std::string& path, const CTestPicture& picture, bool interlaced, int margin)
{
    CPalette palette = MakePalette(picture);
    int transparentIndex = NO_TRANSPARENT_COLOR;
    // The last palette colour with alpha 0 becomes the transparent index; other alpha values make
    // no difference.
    for (std::size_t i = 0; i < palette.colours.size(); ++i)
        if (palette.colours[i][3] == 0)
            transparentIndex = int(i);
    // Checked before any file is opened.
    if (palette.colours.size() > 256)
        return false;
    // The colour table has 2^bits entries, at least 2, and unused entries are black. Five colours
    // give 3 bits and eight entries.
    const int bits = std::max(1, GifBitSize(int(palette.colours.size())));
    std::vector<GifColorType> colours(std::size_t(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.colours.size(); ++i)
        colours[i] = {palette.colours[i][0], palette.colours[i][1], palette.colours[i][2]};
    int error = 0;
    // Passing false lets an existing file be replaced rather than refused.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr)
        return false;
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    // Selects GIF89a, which the graphics control extension below needs.
    EGifSetGifVersion(gif, true);
    // The screen covers the whole picture, margin included.
    bool written = EGifPutScreenDesc(gif, picture.width, picture.height, bits, 0, map) == GIF_OK;
    if (transparentIndex != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        // Each step runs only when all the steps before it succeeded.
        written = written && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    // The image leaves out the top and left margin: it starts at (margin, margin), and its pixel
    // (x, y) is the picture's pixel (x + margin, y + margin).
    const int width = picture.width - margin;
    const int height = picture.height - margin;
    written = written && EGifPutImageDesc(gif, margin, margin, width, height, interlaced, nullptr) == GIF_OK;
    // giflib writes lines in the order given, so interlaced lines are sent in pass order.
    std::vector<int> order = InterlacedRowOrder(height);
    for (int i = 0; written && i < height; ++i) {
        const int y = interlaced ? order[std::size_t(i)] : i;
        std::vector<GifPixelType> line;
        for (int x = 0; x < width; ++x)
            line.push_back(GifPixelType(
                palette.indices[std::size_t(y + margin) * std::size_t(picture.width) + std::size_t(x + margin)]));
        written = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The file is closed even after a failure, and the result is true only when the close and
    // every write succeeded.
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

bool WriteTiffFile(const std::string& path, const CTestPicture& picture, const CTiffOptions& options)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return false;
    // One or three colour samples, plus one when alpha is present.
    const std::uint16_t samples = std::uint16_t((options.grey ? 1 : 3) + (options.alpha != ETiffAlpha::None ? 1 : 0));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(picture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(picture.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, options.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The compression code is passed as given: 1 for none, 5 for LZW, 8 for deflate.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, options.compression);
    if (options.alpha != ETiffAlpha::None) {
        // Straight alpha is marked unassociated and premultiplied alpha associated, matching how
        // TiffRow writes the samples.
        const std::uint16_t kind =
            options.alpha == ETiffAlpha::Straight ? EXTRASAMPLE_UNASSALPHA : EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    // samples also serves as bytes per pixel, because every sample is 8 bits.
    const bool written =
        options.tiled ? WriteTiffTiles(tiff, picture, options, samples) : WriteTiffStrips(tiff, picture, options);
    // The result depends only on the writes; TIFFClose's result is not checked.
    TIFFClose(tiff);
    return written;
}

bool WriteBmpFile(const std::string& path, const CTestPicture& picture, const CBmpOptions& options)
{
    // The file is a 14-byte file header, then the 12-, 40- or 56-byte info header, the palette,
    // and the pixel rows.
    const CPalette palette = MakePalette(picture);
    const bool indexed = options.bitsPerPixel <= 8;
    // Fails when the picture has more colours than the bit depth can index, for instance 3 colours
    // at 1 bit.
    if (indexed && palette.colours.size() > (std::size_t(1) << options.bitsPerPixel))
        return false;
    // coreHeader takes precedence over alphaMask.
    const std::uint32_t headerBytes = options.coreHeader ? 12 : options.alphaMask ? 56 : 40;
    std::string palettes;
    for (std::size_t i = 0; indexed && i < palette.colours.size(); ++i) {
        // Palette entries are blue, green, red, with a fourth zero byte except in the core header.
        palettes += {char(palette.colours[i][2]), char(palette.colours[i][1]), char(palette.colours[i][0])};
        if (!options.coreHeader)
            palettes.push_back('\0');
    }
    const std::string pixels = BmpPixels(picture, options, palette);
    // For example, at 24 bits with the 40-byte header and no palette the pixels start at 54; at 8
    // bits with three colours they start at 14 + 40 + 12 = 66.
    const std::uint32_t dataOffset = 14 + headerBytes + std::uint32_t(palettes.size());
    std::string bytes = "BM";
    // The total file size, followed by four reserved zero bytes.
    AppendLittleEndian(bytes, dataOffset + std::uint32_t(pixels.size()), 4);
    AppendLittleEndian(bytes, 0, 4);
    AppendLittleEndian(bytes, dataOffset, 4);
    AppendLittleEndian(bytes, headerBytes, 4);
    // A negative height marks top-down rows. The cast keeps its two's-complement bytes, including
    // in the core header's 16-bit field.
    const std::int32_t height = options.topDown ? -picture.height : picture.height;
    const int sizeBytes = options.coreHeader ? 2 : 4;
    AppendLittleEndian(bytes, std::uint32_t(picture.width), sizeBytes);
    AppendLittleEndian(bytes, std::uint32_t(height), sizeBytes);
    // One plane, then the bit depth.
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, std::uint32_t(options.bitsPerPixel), 2);
    if (!options.coreHeader) {
        AppendLittleEndian(bytes, options.alphaMask ? 3 : 0, 4);  // bit fields, or none
        // The image size in bytes, followed by the horizontal and vertical resolution.
        AppendLittleEndian(bytes, std::uint32_t(pixels.size()), 4);
        AppendLittleEndian(bytes, 2835, 4);  // 72 dots per inch
        AppendLittleEndian(bytes, 2835, 4);
        // The number of palette colours used, 0 for direct colour, followed by 0 important
        // colours.
        AppendLittleEndian(bytes, indexed ? std::uint32_t(palette.colours.size()) : 0, 4);
        AppendLittleEndian(bytes, 0, 4);
    }
    // The red, green, blue and alpha masks read the B, G, R, A pixel bytes as one little-endian
    // word. These 16 bytes bring the 40-byte header up to 56.
    if (options.alphaMask)
        for (std::uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u})
            AppendLittleEndian(bytes, mask, 4);
    return WriteFileBytes(path, bytes + palettes + pixels);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    // Creates or truncates the file, and the stream's state reflects both the opening and the
    // write.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace Zephal::TestSupport
