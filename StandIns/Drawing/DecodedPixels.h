#pragma once

#include "Drawing/DrawingGeometry.h"

#include <cstddef>
#include <cstdint>

namespace Zephal::Drawing {

class CNativeImage;

// The zero-filled pixel memory of an image being decoded, handed to an image once complete. Every
// image is made over these very pixels, 32-bit B, G, R, A rows, so that a picture is decoded once
// into its final memory: an opaque decoder writes packed B, G, R bytes (Bgr24) at the start of each
// 32-bit row, widened in place on Release; the others write B, G, R, A (Argb32, straight or
// premultiplied). The decoders check every size here, before any pixel is decoded.
class CDecodedPixels
{
public:
    CDecodedPixels() = default;
    CDecodedPixels(const CDecodedPixels&) = delete;
    CDecodedPixels& operator=(const CDecodedPixels&) = delete;
    ~CDecodedPixels();

    // The length of the file being decoded, which bounds the pixels it may declare.
    void SetFileBytes(std::uint64_t bytes) { m_FileBytes = bytes; }
    std::uint64_t GetFileBytes() const { return m_FileBytes; }

    // Makes Allocate only note the size it is given (when within the limits) and answer false, so
    // that a decoder stops right after its header: the size a file declares, read without decoding.
    void SetMeasureOnly() { m_MeasureOnly = true; }

    // False, allocating nothing, for an empty size, a side beyond kMaxImageSide, more than
    // kMaxImageBytes of 32-bit rows, more than kMaxPixelsPerFileByte pixels per byte of the file or a layout other
    // than the two above.
    bool Allocate(std::uint64_t width, std::uint64_t height, EPixelLayout layout);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    unsigned char* GetRow(std::size_t y) const { return m_Pixels + y * m_BytesPerRow; }
    // Four bytes a pixel, whatever the layout the decoder writes.
    std::size_t GetBytesPerRow() const { return m_BytesPerRow; }

    // Premultiplies straight B, G, R, A pixels, colour × alpha / 255 truncated as the PNG path does.
    void Premultiply();
    // Keeps premultiplied pixels valid: no colour above its alpha.
    void ClampToAlpha();
    // Makes B, G, R, A rows opaque: every alpha 255.
    void DropAlpha();
    // True for a picture decoded with transparency (Argb32, not made opaque).
    bool HasAlpha() const { return m_HasAlpha; }

    // An Argb32 image owning the pixels (null, with the pixels freed, when none can be made).
    CNativeImage* Release();

private:
    void WidenOpaqueRows();

    unsigned char* m_Pixels = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    std::size_t m_BytesPerRow = 0;
    EPixelLayout m_Layout = EPixelLayout::Unknown;  // as the decoder writes the rows
    bool m_HasAlpha = false;
    std::uint64_t m_FileBytes = 0;
    bool m_MeasureOnly = false;
};

}  // namespace Zephal::Drawing
