/*
 * Reads image files into platform images, decoding PNG itself through libpng and handing other
 * formats to the platform reader. The PNG path opens the file, sets up libpng, decodes into a
 * 32-bit bitmap context and premultiplies it; every intermediate resource sits in a CPngRead so
 * one cleanup routine frees it whether decoding succeeds or jumps out on an error.
 * CreateImageFromContext then wraps the context's pixels in an image without copying. The release
 * callbacks decide who frees those pixels: a plain free for adopted contexts, or a reference count
 * for shared ones.
 */
#include "Graphics/ImageFile.h"

#include "Core/FilePath.h"
#include "Drawing/ImageFileReader.h"
#include "Drawing/NativeContext.h"
#include "Drawing/NativeImage.h"

#include <png.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace Zephal::Graphics {

namespace {

// Sides beyond this are refused by the PNG library before any pixel memory is made.
constexpr png_uint_32 kMaxPngSide = 16384;

// What a PNG read has made so far. Trivially destructible on purpose: it lives in the caller's
// frame across the library's long jump, and whatever it holds is freed by FreePngRead.
class CPngRead
{
public:
    // Each field is null or zero until acquired, so FreePngRead can free whatever subset exists at
    // the point of failure.
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    CNativeContext* context = nullptr;
    png_bytep* rows = nullptr;
    // The opened file's size, used to cap how many pixels its header may declare.
    std::uint64_t fileBytes = 0;
};

[[noreturn]] void JumpOnPngError(png_structp png, png_const_charp)
{
    // libpng's error handler must not return; this jumps back to the setjmp in DecodePng, which
    // then returns false.
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp)
{
}

void FreePngRead(CPngRead& read)
{
    if (read.png != nullptr)
        png_destroy_read_struct(&read.png, read.info != nullptr ? &read.info : nullptr, nullptr);
    delete[] read.rows;
    if (read.context != nullptr) {
        // The pixel buffer is freed apart from the context, so it is freed before the context
        // reference is dropped.
        delete[] GetBitmapContextData(read.context);
        ReleaseNativeObject(read.context);
    }
    if (read.file != nullptr)
        std::fclose(read.file);
    // Resetting to defaults makes a second call do nothing, and lets ReadPNGImage detach the
    // context before calling it.
    read = CPngRead{};
}

// Every image arrives as 8-bit samples, four per pixel, alpha first.
void SetPngTransformations(png_structp png, png_infop info, int bitDepth, int colorType)
{
    // Palette, low-depth, grey and 16-bit images are all expanded to 8-bit RGB, and a tRNS chunk
    // becomes a real alpha channel. Alpha is then moved in front (swap), or an opaque 0xFF filler
    // is put before RGB. Interlace handling makes png_read_image run all passes. Updating the info
    // last makes the row size reflect these steps.
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA || colorType == PNG_COLOR_TYPE_RGB_ALPHA || transparency)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Decodes the opened file into read.context. No object with a destructor lives in this frame: a
// library error jumps back to its start and answers false, leaving the pieces in read.
bool DecodePng(CPngRead& read)
{
    // setjmp returns nonzero only when JumpOnPngError long-jumps back here. Any libpng failure
    // after this point lands here with read still holding what was allocated.
    if (setjmp(png_jmpbuf(read.png)) != 0)
        return false;
    png_init_io(read.png, read.file);
    // Sides beyond kMaxPngSide make libpng raise an error during png_read_info.
    png_set_user_limits(read.png, kMaxPngSide, kMaxPngSide);
    png_read_info(read.png, read.info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(read.png, read.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // A header that promises more pixels than its data can hold is refused before pixel memory is made.
    if (std::uint64_t(width) * height > read.fileBytes * Drawing::kMaxPixelsPerFileByte)
        return false;
    SetPngTransformations(read.png, read.info, bitDepth, colorType);
    // After the transformations every pixel must be exactly 4 bytes, e.g. width 100 needs 400
    // bytes per row, matching the buffer the rows point into.
    if (png_get_rowbytes(read.png, read.info) != std::size_t(width) * 4)
        return false;
    read.context = CreateFlippedBitmapContext(Core::C2DSize(int(width), int(height)), 32);
    // A failed context leaves rows null, and nothrow allocation returns null instead of throwing;
    // either way the decode answers false and the caller frees the pieces.
    read.rows = read.context != nullptr ? new (std::nothrow) png_bytep[height] : nullptr;
    if (read.rows == nullptr)
        return false;
    unsigned char* pixels = GetBitmapContextData(read.context);
    for (png_uint_32 row = 0; row < height; ++row)
        read.rows[row] = pixels + std::size_t(row) * 4 * std::size_t(width);
    png_read_image(read.png, read.rows);
    return true;
}

// Bytes A, R, G, B become the native word A << 24 | R·A/255 << 16 | G·A/255 << 8 | B·A/255.
bool PremultiplyArgbBytes(unsigned char* pixels, std::size_t count)
{
    bool transparent = false;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = pixels + 4 * i;
        const std::uint32_t a = p[0];
        transparent = transparent || a != 255;
        // E.g. A = 128, R = 255 gives 255 × 128 / 255 = 128. The word is copied back in native
        // byte order over the same four bytes it was read from.
        const std::uint32_t word = a << 24 | (p[1] * a / 255) << 16 | (p[2] * a / 255) << 8 | (p[3] * a / 255);
        std::memcpy(pixels + 4 * i, &word, 4);
    }
    // True as soon as any pixel's alpha is below 255.
    return transparent;
}

bool HasPngExtension(const char* path)
{
    char* extension = Core::CFilePath::GetExtension(path);
    // The extension is compared including its dot, so it must be exactly four characters, and it
    // matches ".png" in any case, e.g. "IMG.PNG".
    bool png = extension != nullptr && std::strlen(extension) == 4;
    for (int i = 0; png && i < 4; ++i)
        png = std::tolower((unsigned char)extension[i]) == ".png"[i];
    // GetExtension returns an allocated copy that is freed here.
    delete[] extension;
    return png;
}

void SetFlag(bool* flag, bool value)
{
    if (flag != nullptr)
        *flag = value;
}

}  // namespace

CNativeContext* ReadPNGImage(const char* path, bool* hasAlpha)
{
    SetFlag(hasAlpha, false);
    if (path == nullptr || *path == '\0')
        return nullptr;
    CPngRead read;
    std::int64_t fileBytes = 0;
    read.file = Drawing::OpenImageFile(path, fileBytes);
    if (read.file == nullptr)
        return nullptr;
    read.fileBytes = std::uint64_t(fileBytes);
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnPngError, IgnorePngWarning);
    if (read.png != nullptr)
        read.info = png_create_info_struct(read.png);
    // The setup and the decode fail the same way, so one cleanup call handles both.
    if (read.info == nullptr || !DecodePng(read)) {
        FreePngRead(read);
        return nullptr;
    }
    CNativeContext* context = read.context;
    // Detaching the context before FreePngRead keeps it alive; the file, rows and libpng
    // structures still go.
    read.context = nullptr;
    FreePngRead(read);
    const Core::C2DSize size = GetBitmapContextSize(context);
    SetFlag(hasAlpha,
            PremultiplyArgbBytes(GetBitmapContextData(context), std::size_t(size.width) * std::size_t(size.height)));
    return context;
}

CNativeImage* LoadPlatformImageFile(const char* path, bool* hasAlpha)
{
    SetFlag(hasAlpha, false);
    if (path == nullptr || *path == '\0')
        return nullptr;
    // The reader decodes straight into the 32-bit pixels the image keeps: no second copy is drawn.
    bool alpha = false;
    CNativeImage* image = Drawing::ReadImageFile(path, &alpha);
    SetFlag(hasAlpha, image != nullptr && alpha);
    return image;
}

bool ReadImageFileSize(const char* path, Core::C2DSize& size)
{
    int width = 0, height = 0;
    const bool read = path != nullptr && Drawing::ReadImageFileSize(path, width, height);
    size = read ? Core::C2DSize(width, height) : Core::C2DSize();
    return read;
}

CNativeImage* LoadImageFile(const char* path, bool* hasAlpha)
{
    SetFlag(hasAlpha, false);
    if (path == nullptr || *path == '\0')
        return nullptr;
    if (!HasPngExtension(path))
        return LoadPlatformImageFile(path, hasAlpha);
    // A failed PNG read passes null, which CreateImageFromContext turns into null; on success the
    // image adopts the context.
    return CreateImageFromContext(ReadPNGImage(path, hasAlpha), true, nullptr, nullptr);
}

CNativeImage* CreateImageFromContext(CNativeContext* context, bool adopt, ImageDataRelease release, void* argument)
{
    if (context == nullptr)
        return nullptr;
    unsigned char* pixels = GetBitmapContextData(context);
    const Core::C2DSize size = GetBitmapContextSize(context);
    // A zero bitsPerComponent marks an unsupported depth, so no image is created.
    const CBitmapFormat format = GetBitmapFormat(GetBitmapContextBitsPerPixel(context), size.width);
    // Adopting without a callback means the image frees the pixels with FreeImageData when
    // dropped.
    if (adopt && release == nullptr)
        release = FreeImageData;
    CNativeImage* image = nullptr;
    if (format.bitsPerComponent != 0)
        image = CNativeImage::CreateOverPixels(size.width, size.height, format.bytesPerRow, format.layout, pixels,
                                               release, argument);
    // When adopting, pixels that no image took over are freed here. The context reference is
    // released whether or not the image was created.
    if (image == nullptr && adopt)
        delete[] pixels;
    if (adopt)
        ReleaseNativeObject(context);
    return image;
}

CNativeImage* CreateImageFromSharedContext(CSharedContext* holder)
{
    if (holder == nullptr)
        return nullptr;
    CNativeImage* image = CreateImageFromContext(holder->GetObject(), false, ReleaseSharedContextData, holder);
    // The holder gains a reference only for a created image; ReleaseSharedContextData gives it
    // back when the image drops its pixels.
    if (image != nullptr)
        holder->AddReference();
    return image;
}

void FreeImageData(void*, void* pixels)
{
    delete[] static_cast<unsigned char*>(pixels);
}

void ReleaseSharedContextData(void* argument, void* pixels)
{
    CSharedContext* holder = static_cast<CSharedContext*>(argument);
    // A count of 1 means this image holds the last reference, so it frees the pixel buffer before
    // releasing the holder.
    if (holder->GetCount() == 1)
        delete[] static_cast<unsigned char*>(pixels);
    holder->ReleaseReference();
}

}  // namespace Zephal::Graphics
