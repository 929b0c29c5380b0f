/*
 * Makes zeroed native bitmap contexts from a bits-per-pixel code, sizing rows through
 * GetBitmapFormat and capping the buffer at kMaxBitmapBytes, and wraps the native context and
 * image queries and reference counts so that a null object answers zero, an empty size or nothing.
 */
#include "Graphics/BitmapContext.h"

#include "Drawing/NativeContext.h"
#include "Drawing/NativeImage.h"
#include "Graphics/ImageFile.h"

#include <climits>
#include <cstring>
#include <new>

namespace Zephal::Graphics {

using Drawing::EPixelLayout;

CBitmapFormat GetBitmapFormat(int bitsPerPixel, int width)
{
    CBitmapFormat format;
    const long long w = width < 0 ? 0 : width;
    long long rowBytes = 0;
    switch (bitsPerPixel) {
    case 1:
    case 8:
        format = CBitmapFormat{0, CBitmapFormat::kDeviceGrey, 0, 8, EPixelLayout::Grey8};
        // Rows padded to a multiple of 4 bytes: width 5 takes 8.
        rowBytes = (w + 3) / 4 * 4;
        break;
    case 16:
        format = CBitmapFormat{0x1006, CBitmapFormat::kDeviceRGB, 0, 5, EPixelLayout::Rgb555};
        // Odd widths padded by one pixel: width 5 takes 6 pixels, 12 bytes.
        rowBytes = 2 * (w + (w & 1));
        break;
    case 24:
    case 32:
        format = CBitmapFormat{0x2002, CBitmapFormat::kDeviceRGB, 0, 8, EPixelLayout::Argb32};
        // 24 bits is stored like 32, four bytes per pixel: width 5 takes 20.
        rowBytes = 4 * w;
        break;
    default:
        return CBitmapFormat{};
    }
    // Computed in long long, so a large width cannot wrap before this test.
    if (rowBytes > INT_MAX)
        return CBitmapFormat{};
    format.bytesPerRow = int(rowBytes);
    return format;
}

CNativeContext* CreateBitmapContext(const Core::C2DSize& size, int format)
{
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    const CBitmapFormat layout = GetBitmapFormat(format, size.width);
    const unsigned long long bytes = (unsigned long long)layout.bytesPerRow * (unsigned long long)size.height;
    // A format without layout gives 0 bytes. At 32 bits, 8192 by 8192 needs exactly 1 << 28 bytes
    // and is made; one row more is refused.
    if (bytes == 0 || bytes > kMaxBitmapBytes)
        return nullptr;
    unsigned char* pixels = new (std::nothrow) unsigned char[bytes];
    if (pixels == nullptr)
        return nullptr;
    std::memset(pixels, 0, bytes);
    CNativeContext* context =
        CNativeContext::CreateBitmap(pixels, size.width, size.height, layout.bytesPerRow, layout.layout);
    // The pixels are freed here only because no context took them.
    if (context == nullptr)
        delete[] pixels;
    return context;
}

CNativeContext* CreateFlippedBitmapContext(const Core::C2DSize& size, int format)
{
    CNativeContext* context = CreateBitmapContext(size, format);
    if (context != nullptr) {
        context->SetTextMatrixFlipped(true);
        // With height 100, y 10 lands at 90: the translation and flip map y to height minus y, and
        // the flipped text matrix keeps glyphs upright.
        context->Translate(0, size.height);
        context->Scale(1, -1);
    }
    return context;
}

CNativeContext* AsBitmapContext(CNativeContext* context)
{
    // Lets CreateBitmapContextSurface tell bitmap contexts from other contexts.
    return context != nullptr && context->IsBitmap() ? context : nullptr;
}

unsigned char* GetBitmapContextData(CNativeContext* context)
{
    return context != nullptr ? context->GetPixels() : nullptr;
}

int GetBitmapContextBitsPerPixel(CNativeContext* context)
{
    return context != nullptr ? context->GetBitsPerPixel() : 0;
}

Core::C2DSize GetBitmapContextSize(CNativeContext* context)
{
    return context != nullptr ? Core::C2DSize(context->GetWidth(), context->GetHeight()) : Core::C2DSize();
}

Core::C2DSize GetNativeImageSize(const CNativeImage* image)
{
    return image != nullptr ? Core::C2DSize(image->GetWidth(), image->GetHeight()) : Core::C2DSize();
}

int GetNativeImageBitsPerPixel(const CNativeImage* image)
{
    return image != nullptr ? image->GetBitsPerPixel() : 0;
}

void ReleaseNativeObject(CNativeContext* context)
{
    if (context != nullptr)
        context->Release();
}

void ReleaseNativeObject(CNativeImage* image)
{
    if (image != nullptr)
        image->Release();
}

void RetainNativeObject(CNativeContext* context)
{
    if (context != nullptr)
        context->Retain();
}

void RetainNativeObject(CNativeImage* image)
{
    if (image != nullptr)
        image->Retain();
}

CNativeImage* TakeImageFromBitmapContext(CNativeContext* context)
{
    return CreateImageFromContext(context, true, nullptr, nullptr);
}

}  // namespace Zephal::Graphics
