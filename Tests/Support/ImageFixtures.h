#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zephal::TestSupport {

// A picture of straight (not premultiplied) R, G, B, A bytes, top row first, from which the image
// reader tests write the same pixels in every file format.
struct CTestPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    unsigned char* At(int x, int y) { return rgba.data() + 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x)); }
    const unsigned char* At(int x, int y) const
    {
        return rgba.data() + 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x));
    }
    bool HasAlpha() const;
};

// Smooth colour ramps, every pixel another colour; with alpha, it falls from opaque at the top left
// to transparent at the bottom right.
CTestPicture MakeRampPicture(int width, int height, bool alpha);
// Diagonal stripes of `colours` distinct colours (at most 256); with transparent, the first is
// fully transparent (and black).
CTestPicture MakePalettePicture(int width, int height, int colours, bool transparent);
// The picture with every colour replaced by its red as grey.
CTestPicture ToGrey(CTestPicture picture);
// The picture with every channel kept to the 32 values a 5-bit channel scales to.
CTestPicture ToFiveBitChannels(CTestPicture picture);
// The picture inside a transparent border of `margin` pixels on the top and left.
CTestPicture WithTransparentMargin(const CTestPicture& picture, int margin);

// The writers of each format. Each answers false when the file cannot be written or the picture
// does not fit the format (more colours than a palette holds).
bool WritePngFile(const std::string& path, const CTestPicture& picture);
// Opaque pictures only; grey writes the red channel as a one-component file.
bool WriteJpegFile(const std::string& path, const CTestPicture& picture, int quality, bool progressive, bool grey);
// Fully transparent pixels take a transparent palette entry; other alphas are ignored. With a
// margin, the logical screen is the picture and the image inside it starts `margin` pixels to the
// right and down (the picture's top and left margin are left out).
bool WriteGifFile(const std::string& path, const CTestPicture& picture, bool interlaced, int margin);

enum class ETiffAlpha
{
    None,
    Straight,
    Premultiplied,  // samples written premultiplied, colour × alpha / 255 truncated
};
struct CTiffOptions
{
    ETiffAlpha alpha = ETiffAlpha::None;
    bool grey = false;  // one grey sample (the red channel) per pixel
    bool tiled = false;
    std::uint16_t compression = 1;  // none; 5 for LZW, 8 for deflate
};
bool WriteTiffFile(const std::string& path, const CTestPicture& picture, const CTiffOptions& options);

struct CBmpOptions
{
    int bitsPerPixel = 24;  // 1, 4 and 8 with a palette, 16 (5-5-5), 24 and 32
    bool topDown = false;
    bool coreHeader = false;  // the 12-byte header of the oldest files (palette entries of 3 bytes)
    bool alphaMask = false;   // 32 bits: the 56-byte header with bit masks that include alpha
};
bool WriteBmpFile(const std::string& path, const CTestPicture& picture, const CBmpOptions& options);

// Pictures of any size in one colour (grey, or value in red and value / 2 in green and blue), written
// a row at a time: large fixtures cost the test one row of memory, and a PNG of one colour is tiny.
bool WriteUniformPngFile(const std::string& path, int width, int height, bool grey, unsigned char value);
// The same in colour with an alpha channel of one level (straight, not premultiplied).
bool WriteUniformAlphaPngFile(const std::string& path, int width, int height, unsigned char value, unsigned char alpha);
bool WriteUniformJpegFile(const std::string& path, int width, int height, bool grey, unsigned char value);

// Writes bytes as the whole file at path; false when that fails.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace Zephal::TestSupport
