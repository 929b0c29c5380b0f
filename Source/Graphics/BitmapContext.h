#pragma once

#include "Core/2DSize.h"
#include "Drawing/DrawingGeometry.h"

namespace Zephal::Drawing {
class CNativeContext;
class CNativeImage;
}  // namespace Zephal::Drawing

namespace Zephal::Graphics {

using Drawing::CNativeContext;
using Drawing::CNativeImage;

// The layout of a bitmap context for a bits-per-pixel code: 1 and 8 grey bytes, 16 x555 words,
// 24 and 32 premultiplied 32-bit words; any other code has no layout (all zero).
class CBitmapFormat
{
public:
    enum EColorSpace
    {
        kDeviceGrey,
        kDeviceRGB,
    };

    unsigned bitmapInfo = 0;  // 0 no alpha, 0x1006 16-bit skip-first, 0x2002 32-bit premultiplied first
    EColorSpace colorSpace = kDeviceRGB;
    int bytesPerRow = 0;
    int bitsPerComponent = 0;
    Drawing::EPixelLayout layout = Drawing::EPixelLayout::Unknown;
};

// The format of a bitmap of the given width; no layout when the row would not fit an int.
CBitmapFormat GetBitmapFormat(int bitsPerPixel, int width);

// Largest pixel buffer a bitmap context gets, in bytes: bigger requests make no context.
constexpr unsigned long long kMaxBitmapBytes = 1ull << 28;

// A context over new zeroed array memory (which the caller frees with the context's data); none
// for an empty size, a format without layout or a buffer beyond kMaxBitmapBytes.
CNativeContext* CreateBitmapContext(const Core::C2DSize& size, int format);
// The same, set up for a top-left, y-down space with upright glyphs.
CNativeContext* CreateFlippedBitmapContext(const Core::C2DSize& size, int format);

// The context when it is a bitmap context with pixel memory, else null.
CNativeContext* AsBitmapContext(CNativeContext* context);
unsigned char* GetBitmapContextData(CNativeContext* context);
int GetBitmapContextBitsPerPixel(CNativeContext* context);
Core::C2DSize GetBitmapContextSize(CNativeContext* context);
Core::C2DSize GetNativeImageSize(const CNativeImage* image);
int GetNativeImageBitsPerPixel(const CNativeImage* image);

void ReleaseNativeObject(CNativeContext* context);
void ReleaseNativeObject(CNativeImage* image);
void RetainNativeObject(CNativeContext* context);
void RetainNativeObject(CNativeImage* image);

// An image that takes over the context's pixels and its reference.
CNativeImage* TakeImageFromBitmapContext(CNativeContext* context);

}  // namespace Zephal::Graphics
