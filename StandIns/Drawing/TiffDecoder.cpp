#include "Drawing/DecodedPixels.h"
#include "Drawing/ImageDecoders.h"
#include "Drawing/ImageFileReader.h"

#include <tiffio.h>

#include <sys/types.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zephal::Drawing {

namespace {

std::FILE* TiffFile(thandle_t handle)
{
    return static_cast<std::FILE*>(handle);
}

tmsize_t ReadTiffBytes(thandle_t handle, void* bytes, tmsize_t count)
{
    return count < 0 ? -1 : tmsize_t(std::fread(bytes, 1, std::size_t(count), TiffFile(handle)));
}

tmsize_t WriteNoTiffBytes(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t SeekTiff(thandle_t handle, toff_t offset, int whence)
{
    const off_t position = off_t(offset);
    if (toff_t(position) != offset || fseeko(TiffFile(handle), position, whence) != 0)
        return toff_t(-1);
    return toff_t(ftello(TiffFile(handle)));
}

// The file is the reader's: the library does not close it.
int KeepTiffFileOpen(thandle_t)
{
    return 0;
}

toff_t GetTiffFileSize(thandle_t handle)
{
    std::FILE* file = TiffFile(handle);
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(file);
    return fseeko(file, here, SEEK_SET) == 0 && size > 0 ? toff_t(size) : 0;
}

int MapNoTiffFile(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapNoTiffFile(thandle_t, void*, toff_t)
{
}

// The library's messages are not shown; failures come back as results.
int IgnoreTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

TIFF* OpenTiff(std::FILE* file)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxImageBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, IgnoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreTiffMessage, nullptr);
    TIFF* tiff = TIFFClientOpenExt("image", "rm", file, ReadTiffBytes, WriteNoTiffBytes, SeekTiff, KeepTiffFileOpen,
                                   GetTiffFileSize, MapNoTiffFile, UnmapNoTiffFile, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// The library premultiplies straight alpha with rounding; the reader premultiplies as the PNG path
// does, truncating. So straight alpha is declared premultiplied (the library then passes the
// samples through) and the answer says that the pixels still need premultiplying.
bool TakeOverStraightAlpha(TIFF* tiff)
{
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) != 1 || count == 0 || kinds == nullptr ||
        kinds[0] != EXTRASAMPLE_UNASSALPHA)
        return false;
    std::vector<std::uint16_t> premultiplied(kinds, kinds + count);
    premultiplied[0] = EXTRASAMPLE_ASSOCALPHA;
    return TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, count, premultiplied.data()) == 1;
}

// The library's words are R | G << 8 | B << 16 | A << 24: in memory R, G, B, A, turned into B, G, R, A.
void SwapRedAndBlue(CDecodedPixels& pixels)
{
    for (int y = 0; y < pixels.GetHeight(); ++y) {
        unsigned char* p = pixels.GetRow(std::size_t(y));
        for (int x = 0; x < pixels.GetWidth(); ++x, p += 4)
            std::swap(p[0], p[2]);
    }
}

// The bytes of pixel data the page's strips or tiles hold, each counted only as far as the file goes.
std::uint64_t GetTiffDataBytes(TIFF* tiff, std::uint64_t fileBytes)
{
    const std::uint32_t count = TIFFIsTiled(tiff) != 0 ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < count && total < fileBytes; ++i)
        total += std::min<std::uint64_t>(TIFFGetStrileByteCount(tiff, i), fileBytes);
    return std::min(total, fileBytes);
}

// Whether the page's data can make the picture it declares: uncompressed data must hold every
// sample, compressed data may expand at most as the reader's bound allows (checked by Allocate).
bool HoldsTiffPixels(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint64_t dataBytes)
{
    std::uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1, photometric = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // Subsampled colour stores fewer samples than pixels: only its expansion is bounded.
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 1 && photometric == PHOTOMETRIC_YCBCR)
        return true;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (compression != COMPRESSION_NONE || width > std::uint32_t(kMaxImageSide) ||
        height > std::uint32_t(kMaxImageSide))
        return true;
    const std::uint64_t rowBits = std::uint64_t(width) * bits * samples;
    return (rowBits + 7) / 8 * height <= dataBytes;
}

// The first page, upright, through the library's RGBA reader (every photometric and layout it
// knows). The raster is 32-bit whatever the picture, so the limits are checked for 4 bytes a pixel.
bool ReadTiffPage(TIFF* tiff, CDecodedPixels& pixels)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1)
        return false;
    pixels.SetFileBytes(GetTiffDataBytes(tiff, pixels.GetFileBytes()));
    if (!HoldsTiffPixels(tiff, width, height, pixels.GetFileBytes()) ||
        !pixels.Allocate(width, height, EPixelLayout::Argb32))
        return false;
    const bool straightAlpha = TakeOverStraightAlpha(tiff);
    char message[1024] = {};
    TIFFRGBAImage reader{};
    if (TIFFRGBAImageBegin(&reader, tiff, 1, message) != 1)
        return false;
    reader.req_orientation = ORIENTATION_TOPLEFT;
    const bool read = TIFFRGBAImageGet(&reader, reinterpret_cast<std::uint32_t*>(pixels.GetRow(0)), width, height) == 1;
    const bool alpha = reader.alpha != 0;
    TIFFRGBAImageEnd(&reader);
    if (!read)
        return false;
    SwapRedAndBlue(pixels);
    if (!alpha)
        pixels.DropAlpha();
    else if (straightAlpha)
        pixels.Premultiply();
    else
        pixels.ClampToAlpha();
    return true;
}

}  // namespace

bool DecodeTiff(std::FILE* file, CDecodedPixels& pixels)
{
    TIFF* tiff = OpenTiff(file);
    if (tiff == nullptr)
        return false;
    const bool decoded = ReadTiffPage(tiff, pixels);
    TIFFClose(tiff);
    return decoded;
}

}  // namespace Zephal::Drawing
