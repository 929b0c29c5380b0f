/*
 * Chooses an image decoder from a file's first eight bytes and runs it into a CDecodedPixels.
 * ReadImageFileSize sets that object to measure only and keeps the size it records. ReadImageFile
 * keeps the decoded pixels and hands them over as a CNativeImage. Both go through DecodeFile,
 * which opens the file with OpenImageFile, gives the pixels the file's length before any decoder
 * runs, then rewinds so the chosen decoder reads from the start. The PNG decoder also lives here
 * and reads through libpng's simplified API.
 */
#include "Drawing/ImageFileReader.h"

#include "Drawing/DecodedPixels.h"
#include "Drawing/ImageDecoders.h"

#include <png.h>

#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zephal::Drawing {

namespace {

using Decoder = bool (*)(std::FILE*, CDecodedPixels&);

bool StartsWith(const unsigned char* bytes, std::size_t count, const char* signature, std::size_t length)
{
    // The count check keeps the buffer's zero padding from matching: a three-byte file "II*" must
    // not pass as "II*\0".
    return count >= length && std::memcmp(bytes, signature, length) == 0;
}

// The decoder for the file's first bytes, or null when they are no format the reader knows.
Decoder ChooseDecoder(const unsigned char* bytes, std::size_t count)
{
    if (StartsWith(bytes, count, "\x89PNG\r\n\x1A\n", 8))
        return DecodePng;
    if (StartsWith(bytes, count, "\xFF\xD8\xFF", 3))
        return DecodeJpeg;
    if (StartsWith(bytes, count, "GIF87a", 6) || StartsWith(bytes, count, "GIF89a", 6))
        return DecodeGif;
    // Lengths are given because the TIFF signatures hold a zero byte, where a string-length count
    // would stop.
    if (StartsWith(bytes, count, "II*\0", 4) || StartsWith(bytes, count, "MM\0*", 4) ||
        StartsWith(bytes, count, "II+\0", 4) || StartsWith(bytes, count, "MM\0+", 4))
        return DecodeTiff;
    if (StartsWith(bytes, count, "BM", 2))
        return DecodeBmp;
    return nullptr;
}

}  // namespace

std::FILE* OpenImageFile(const char* path, std::int64_t& size)
{
    size = 0;
    if (path == nullptr || *path == '\0')
        return nullptr;
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait; here it returns at once
    // and fstat refuses it.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return nullptr;
    struct stat status
    {
    };
    // The checks run on the open descriptor, so the file that was checked is the one that gets
    // read.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxImageFileBytes) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        close(descriptor);
        return nullptr;
    }
    // size is set only on success and stays 0 on every null return.
    size = status.st_size;
    return file;
}

bool DecodePng(std::FILE* file, CDecodedPixels& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file) == 0)
        return false;
    // The output format follows the source: BGRA when the file carries alpha, else three-byte BGR.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    if (!pixels.Allocate(image.width, image.height, alpha ? EPixelLayout::Argb32 : EPixelLayout::Bgr24)) {
        png_image_free(&image);
        return false;
    }
    // Rows one 32-bit row apart: opaque B, G, R rows are widened where they lie.
    const png_int_32 rowBytes = png_int_32(pixels.GetBytesPerRow());
    if (png_image_finish_read(&image, nullptr, pixels.GetRow(0), rowBytes, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    // libpng's simplified reader gives straight, not premultiplied, colour.
    pixels.Premultiply();
    return true;
}

namespace {

// Opens the file and runs the decoder its first bytes name into pixels (sized by the file); true when
// it decoded.
bool DecodeFile(const char* path, CDecodedPixels& pixels)
{
    std::int64_t size = 0;
    std::FILE* file = OpenImageFile(path, size);
    if (file == nullptr)
        return false;
    unsigned char signature[8] = {};
    // The count fread returned limits matching to the bytes actually read, so a two-byte file can
    // match only "BM".
    const Decoder decoder = ChooseDecoder(signature, std::fread(signature, 1, sizeof signature, file));
    pixels.SetFileBytes(std::uint64_t(size));
    // The signature read moved the file position; without the rewind the decoder would miss the
    // header.
    const bool decoded = decoder != nullptr && std::fseek(file, 0, SEEK_SET) == 0 && decoder(file, pixels);
    std::fclose(file);
    return decoded;
}

}  // namespace

bool ReadImageFileSize(const char* path, int& width, int& height)
{
    CDecodedPixels pixels;
    pixels.SetMeasureOnly();
    // The result is ignored: the answer rests on the width and height pixels holds afterwards, so
    // 0 x 0 means refused.
    DecodeFile(path, pixels);
    width = pixels.GetWidth();
    height = pixels.GetHeight();
    return width > 0 && height > 0;
}

CNativeImage* ReadImageFile(const char* path, bool* hasAlpha)
{
    // Cleared first, so every null return leaves hasAlpha false.
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    CDecodedPixels pixels;
    if (!DecodeFile(path, pixels))
        return nullptr;
    CNativeImage* image = pixels.Release();
    if (image != nullptr && hasAlpha != nullptr)
        *hasAlpha = pixels.HasAlpha();
    return image;
}

}  // namespace Zephal::Drawing
