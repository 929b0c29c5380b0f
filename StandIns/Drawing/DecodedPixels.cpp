/*
 * Holds the pixel memory a decoder fills and turns it into an image. Allocate checks the declared
 * size against fixed limits and the file's length, then zero-fills four bytes a pixel whatever the
 * layout; in measure-only mode it records the size and stops the decoder instead. After decoding,
 * the alpha helpers adjust Argb32 pixels, and Release widens any Bgr24 rows in place before
 * handing the buffer, with DeletePixels as its freeing callback, to a native image.
 */
#include "Drawing/DecodedPixels.h"

#include "Drawing/ImageFileReader.h"
#include "Drawing/NativeImage.h"

#include <algorithm>
#include <new>

namespace Zephal::Drawing {

namespace {

// The freeing callback given to the native image; it must match the new[] in Allocate, so it uses
// delete[].
void DeletePixels(void*, void* pixels)
{
    delete[] static_cast<unsigned char*>(pixels);
}

}  // namespace

CDecodedPixels::~CDecodedPixels()
{
    delete[] m_Pixels;
}

bool CDecodedPixels::Allocate(std::uint64_t width, std::uint64_t height, EPixelLayout layout)
{
    if (layout != EPixelLayout::Bgr24 && layout != EPixelLayout::Argb32)
        return false;
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // Opaque rows too take four bytes a pixel: they are widened where they lie.
    const std::uint64_t bytesPerRow = width * 4;
    // Example: 1000 × 500 gives 4000-byte rows and 2,000,000 bytes; the second test rejects a
    // header declaring more pixels than the file's length allows.
    if (bytesPerRow * height > kMaxImageBytes || width * height > m_FileBytes * kMaxPixelsPerFileByte)
        return false;
    if (m_MeasureOnly) {
        m_Width = int(width);
        m_Height = int(height);
        // False even though the size passed, so the decoder stops before writing pixels; the pixel
        // memory is left as it was.
        return false;
    }
    delete[] m_Pixels;
    // The trailing () zero-fills the memory, so Argb32 pixels a decoder never writes stay
    // transparent black.
    m_Pixels = new (std::nothrow) unsigned char[bytesPerRow * height]();
    if (m_Pixels == nullptr)
        return false;
    m_Width = int(width);
    m_Height = int(height);
    m_BytesPerRow = bytesPerRow;
    m_Layout = layout;
    m_HasAlpha = layout == EPixelLayout::Argb32;
    return true;
}

void CDecodedPixels::Premultiply()
{
    const std::size_t count = std::size_t(m_Width) * std::size_t(m_Height);
    for (std::size_t i = 0; i < count && m_Layout == EPixelLayout::Argb32; ++i) {
        unsigned char* p = m_Pixels + 4 * i;
        const unsigned alpha = p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = (unsigned char)(p[c] * alpha / 255);
    }
}

void CDecodedPixels::ClampToAlpha()
{
    const std::size_t count = std::size_t(m_Width) * std::size_t(m_Height);
    for (std::size_t i = 0; i < count && m_Layout == EPixelLayout::Argb32; ++i) {
        unsigned char* p = m_Pixels + 4 * i;
        for (int c = 0; c < 3; ++c)
            p[c] = std::min(p[c], p[3]);
    }
}

void CDecodedPixels::DropAlpha()
{
    if (m_Layout != EPixelLayout::Argb32)
        return;
    const std::size_t count = std::size_t(m_Width) * std::size_t(m_Height);
    for (std::size_t i = 0; i < count; ++i)
        m_Pixels[4 * i + 3] = 0xFF;
    m_HasAlpha = false;
}

void CDecodedPixels::WidenOpaqueRows()
{
    if (m_Layout != EPixelLayout::Bgr24)
        return;
    // From the row's end back: pixel x moves from 3x to 4x, never over a pixel not yet moved.
    for (int y = 0; y < m_Height; ++y) {
        unsigned char* row = GetRow(std::size_t(y));
        for (std::size_t x = std::size_t(m_Width); x-- > 0;) {
            const unsigned char blue = row[3 * x], green = row[3 * x + 1], red = row[3 * x + 2];
            row[4 * x] = blue;
            row[4 * x + 1] = green;
            row[4 * x + 2] = red;
            row[4 * x + 3] = 0xFF;
        }
    }
    m_Layout = EPixelLayout::Argb32;
}

CNativeImage* CDecodedPixels::Release()
{
    if (m_Pixels == nullptr)
        return nullptr;
    WidenOpaqueRows();
    CNativeImage* image = CNativeImage::CreateOverPixels(m_Width, m_Height, int(m_BytesPerRow), m_Layout, m_Pixels,
                                                         DeletePixels, nullptr);
    if (image != nullptr)
        m_Pixels = nullptr;
    return image;
}

}  // namespace Zephal::Drawing
