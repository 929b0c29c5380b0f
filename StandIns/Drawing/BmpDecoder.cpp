/*
 * Decodes uncompressed BMP files into CDecodedPixels: palette depths of 1, 4 and 8 bits, 24 bits,
 * and 16 or 32 bits with fixed or header-given masks. DecodeBmp reads the file and info headers
 * into CBmpHeader and refuses layouts IsReadableBmp does not accept. It then reads the palette
 * lying between the headers and the pixel data, and checks that the file holds every row before
 * allocating. After seeking to the data, CBmpRowReader turns each padded row into B, G, R (and
 * alpha) bytes. Until that seek the file is read strictly forward, so the palette read depends on
 * the header read having just ended.
 */
#include "Drawing/DecodedPixels.h"
#include "Drawing/ImageDecoders.h"
#include "Drawing/ImageFileReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zephal::Drawing {

namespace {

// Compression codes of the header: none, and bit masks for 16- and 32-bit pixels. Run-length
// encoded files are not read.
constexpr std::uint32_t kBmpUncompressed = 0;
constexpr std::uint32_t kBmpBitFields = 3;

constexpr std::uint32_t kBmpFileHeaderBytes = 14;
// 12 is the oldest header, with 16-bit sizes; any size from 40 to 124 is read as a 40-byte header
// plus extra fields.
constexpr std::uint32_t kBmpCoreHeaderBytes = 12;
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kBmpLargestHeaderBytes = 124;

// Bytes are assembled from last to first, so bytes[0] is the lowest: 36 04 00 00 gives 0x436.
std::uint32_t ReadLittleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

bool ReadBytes(std::FILE* file, unsigned char* bytes, std::size_t count)
{
    return std::fread(bytes, 1, count, file) == count;
}

// One channel of a 16- or 32-bit pixel: where its mask starts and how many bits it spans.
class CBmpChannel
{
public:
    // The shift counts the zero bits below the mask, and the bit count is the width of what
    // remains. 0x7C00 gives 10 and 5, 0xFF0000 gives 16 and 8. A zero mask makes an absent channel
    // that reads 0.
    explicit CBmpChannel(std::uint32_t mask = 0)
        : m_Mask(mask), m_Shift(mask == 0 ? 0 : std::countr_zero(mask)),
          m_Bits(mask == 0 ? 0 : std::bit_width(mask >> m_Shift))
    {
    }

    bool IsPresent() const { return m_Mask != 0; }

    // The channel's value scaled to 0-255.
    unsigned char Read(std::uint32_t pixel) const
    {
        const std::uint64_t value = (pixel & m_Mask) >> m_Shift;
        if (m_Bits == 0)
            return 0;
        // Wide channels keep their top 8 bits. Narrow ones scale so their largest value maps to
        // 255: a 5-bit value of 16 gives 16*255/31 = 131.
        if (m_Bits >= 8)
            return (unsigned char)(value >> (m_Bits - 8));
        return (unsigned char)(value * 255 / ((std::uint64_t(1) << m_Bits) - 1));
    }

private:
    std::uint32_t m_Mask;
    int m_Shift;
    int m_Bits;
};

struct CBmpHeader
{
    std::uint32_t dataOffset = 0;
    std::uint32_t headerBytes = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative for rows stored top first
    int bitsPerPixel = 0;
    std::uint32_t compression = kBmpUncompressed;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks = {};  // red, green, blue, alpha
};

bool ReadBmpHeader(std::FILE* file, CBmpHeader& header)
{
    // Zero-filled, so mask bytes that a short header never read come out as 0.
    unsigned char bytes[kBmpFileHeaderBytes + kBmpLargestHeaderBytes] = {};
    // The 14-byte file header plus the info header's 4-byte size field, which decides how much
    // more to read.
    if (!ReadBytes(file, bytes, kBmpFileHeaderBytes + 4))
        return false;
    header.dataOffset = ReadLittleEndian(bytes + 10, 4);
    header.headerBytes = ReadLittleEndian(bytes + 14, 4);
    // Keeping the size to 12 or 40-124 keeps the following read inside the buffer.
    if (header.headerBytes != kBmpCoreHeaderBytes &&
        (header.headerBytes < kBmpInfoHeaderBytes || header.headerBytes > kBmpLargestHeaderBytes))
        return false;
    unsigned char* info = bytes + kBmpFileHeaderBytes;
    if (!ReadBytes(file, info + 4, header.headerBytes - 4))
        return false;
    // The oldest header has unsigned 16-bit sizes, so its rows are always bottom first;
    // compression and colour count keep their defaults.
    if (header.headerBytes == kBmpCoreHeaderBytes) {
        header.width = ReadLittleEndian(info + 4, 2);
        header.height = ReadLittleEndian(info + 6, 2);
        header.bitsPerPixel = int(ReadLittleEndian(info + 10, 2));
        return true;
    }
    // The casts keep the sign: a negative height means rows stored top first, and a negative width
    // is refused by DecodeBmp.
    header.width = std::int32_t(ReadLittleEndian(info + 4, 4));
    header.height = std::int32_t(ReadLittleEndian(info + 8, 4));
    header.bitsPerPixel = int(ReadLittleEndian(info + 14, 2));
    header.compression = ReadLittleEndian(info + 16, 4);
    header.coloursUsed = ReadLittleEndian(info + 32, 4);
    // Masks follow a 40-byte header and are part of the longer ones.
    if (header.compression == kBmpBitFields && header.headerBytes == kBmpInfoHeaderBytes &&
        !ReadBytes(file, info + kBmpInfoHeaderBytes, 12))
        return false;
    // Read from the same place for every header; a header that did not carry them leaves zeros
    // there.
    for (std::size_t i = 0; i < 4; ++i)
        header.masks[i] = ReadLittleEndian(info + kBmpInfoHeaderBytes + 4 * i, 4);
    // Only a header of at least 56 bytes holds the whole alpha mask; a shorter one, even one that
    // reached part of it, gets none.
    if (header.headerBytes < kBmpInfoHeaderBytes + 16)
        header.masks[3] = 0;
    return true;
}

// The masks the pixels are read with: the file's own, or the fixed 5-5-5 and 8-8-8 layouts without
// alpha of uncompressed files.
std::array<CBmpChannel, 4> GetBmpChannels(const CBmpHeader& header)
{
    // The file's masks count only for bit-field files. Uncompressed 32-bit files use the low three
    // bytes and ignore the top one.
    if (header.compression == kBmpBitFields)
        return {CBmpChannel(header.masks[0]), CBmpChannel(header.masks[1]), CBmpChannel(header.masks[2]),
                CBmpChannel(header.masks[3])};
    if (header.bitsPerPixel == 16)
        return {CBmpChannel(0x7C00), CBmpChannel(0x03E0), CBmpChannel(0x001F), CBmpChannel()};
    return {CBmpChannel(0xFF0000), CBmpChannel(0xFF00), CBmpChannel(0xFF), CBmpChannel()};
}

bool IsReadableBmp(const CBmpHeader& header)
{
    // Palette depths and 24 bits must be uncompressed. For 16 and 32 bits, bit fields also pass
    // when some colour mask is non-zero; every other code is refused.
    switch (header.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
        return header.compression == kBmpUncompressed;
    case 16:
    case 32:
        return header.compression == kBmpUncompressed ||
               (header.compression == kBmpBitFields && (header.masks[0] | header.masks[1] | header.masks[2]) != 0);
    default:
        return false;
    }
}

// The palette of a file of up to 8 bits per pixel, as B, G, R entries; indices past it show black.
// It holds the colours the header counts (all that the bits can index when it counts none, as
// always in the oldest header), but never reaches into the pixels: many files store fewer.
bool ReadBmpPalette(std::FILE* file, const CBmpHeader& header, std::vector<std::array<unsigned char, 3>>& palette)
{
    // As many colours as the bits can index: 256 for 8 bits, 2 for 1.
    const std::uint32_t most = std::uint32_t(1) << header.bitsPerPixel;
    const std::size_t entryBytes = header.headerBytes == kBmpCoreHeaderBytes ? 3 : 4;
    // The palette starts where header reading stopped and must end by dataOffset; a position
    // already past dataOffset is refused.
    const long start = std::ftell(file);
    if (start < 0 || header.dataOffset < std::uint64_t(start))
        return false;
    const std::size_t room = (header.dataOffset - std::size_t(start)) / entryBytes;
    // For 8 bits, a colour count of 0 and 64 bytes before the data in 4-byte entries, 16 entries
    // are read.
    const std::size_t count =
        std::min<std::size_t>(room, header.coloursUsed == 0 || header.coloursUsed > most ? most : header.coloursUsed);
    std::vector<unsigned char> bytes(count * entryBytes);
    if (!ReadBytes(file, bytes.data(), bytes.size()))
        return false;
    // Always sized to every index the bits allow, so PutPixel never indexes past it; unread
    // entries stay black.
    palette.assign(most, {0, 0, 0});
    for (std::size_t i = 0; i < count; ++i)
        palette[i] = {bytes[i * entryBytes], bytes[i * entryBytes + 1], bytes[i * entryBytes + 2]};
    return true;
}

class CBmpRowReader
{
public:
    CBmpRowReader(const CBmpHeader& header, std::vector<std::array<unsigned char, 3>> palette, bool alpha)
        : m_BitsPerPixel(header.bitsPerPixel), m_Channels(GetBmpChannels(header)), m_Palette(std::move(palette)),
          m_Alpha(alpha)
    {
    }

    void Put(const unsigned char* row, int width, unsigned char* target) const
    {
        // Four bytes per pixel with alpha and three without, matching the layout DecodeBmp
        // allocates.
        for (int x = 0; x < width; ++x, target += m_Alpha ? 4 : 3)
            PutPixel(row, std::size_t(x), target);
    }

private:
    void PutPixel(const unsigned char* row, std::size_t x, unsigned char* target) const
    {
        if (m_BitsPerPixel <= 8) {
            // Packed most significant bits first: at 4 bits, x = 3 is bit 12, so byte 1 shifted by
            // 8-4-4 = 0, the low nibble.
            const std::size_t bit = x * std::size_t(m_BitsPerPixel);
            const unsigned index = row[bit / 8] >> (8 - m_BitsPerPixel - bit % 8) & ((1u << m_BitsPerPixel) - 1);
            const std::array<unsigned char, 3>& colour = m_Palette[index];
            target[0] = colour[0], target[1] = colour[1], target[2] = colour[2];
        } else if (m_BitsPerPixel == 24) {
            // Stored B, G, R, the same order the target takes.
            target[0] = row[3 * x], target[1] = row[3 * x + 1], target[2] = row[3 * x + 2];
        } else {
            // The pixel is read little-endian in 2 or 4 bytes; blue, green and red are written
            // first and alpha fourth, only when there is alpha.
            const int bytes = m_BitsPerPixel / 8;
            const std::uint32_t pixel = ReadLittleEndian(row + std::size_t(bytes) * x, bytes);
            target[0] = m_Channels[2].Read(pixel), target[1] = m_Channels[1].Read(pixel);
            target[2] = m_Channels[0].Read(pixel);
            if (m_Alpha)
                target[3] = m_Channels[3].Read(pixel);
        }
    }

    int m_BitsPerPixel;
    std::array<CBmpChannel, 4> m_Channels;
    std::vector<std::array<unsigned char, 3>> m_Palette;
    bool m_Alpha;
};

// Uncompressed rows are read whole: the file must hold every row the header promises, checked
// before any pixel memory is made.
bool HoldsBmpRows(const CBmpHeader& header, std::int64_t height, std::uint64_t fileBytes)
{
    if (header.width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // Rows pad to a multiple of 4 bytes: width 3 at 24 bits gives (72+31)/32*4 = 12. The 64-bit
    // product cannot wrap before the comparison.
    const std::uint64_t rowBytes = (std::uint64_t(header.width) * std::uint64_t(header.bitsPerPixel) + 31) / 32 * 4;
    // dataOffset is checked first so the subtraction cannot wrap.
    return header.dataOffset <= fileBytes && rowBytes * std::uint64_t(height) <= fileBytes - header.dataOffset;
}

bool ReadBmpRows(std::FILE* file, const CBmpHeader& header, const CBmpRowReader& reader, CDecodedPixels& pixels)
{
    // The same padded row size HoldsBmpRows checked, from the allocated width.
    const std::size_t rowBytes = (std::size_t(pixels.GetWidth()) * std::size_t(header.bitsPerPixel) + 31) / 32 * 4;
    std::vector<unsigned char> row(rowBytes);
    for (int i = 0; i < pixels.GetHeight(); ++i) {
        if (!ReadBytes(file, row.data(), rowBytes))
            return false;
        // With a positive height, the first stored row is the bottom one: i = 0 lands on the last
        // row.
        const int y = header.height < 0 ? i : pixels.GetHeight() - 1 - i;
        reader.Put(row.data(), pixels.GetWidth(), pixels.GetRow(std::size_t(y)));
    }
    return true;
}

}  // namespace

bool DecodeBmp(std::FILE* file, CDecodedPixels& pixels)
{
    CBmpHeader header;
    // The width must be positive; the height may be negative but not zero.
    if (!ReadBmpHeader(file, header) || !IsReadableBmp(header) || header.width <= 0 || header.height == 0)
        return false;
    std::vector<std::array<unsigned char, 3>> palette;
    // Read before any seek, since ReadBmpPalette starts from the current file position.
    if (header.bitsPerPixel <= 8 && !ReadBmpPalette(file, header, palette))
        return false;
    const bool alpha = GetBmpChannels(header)[3].IsPresent();
    // The height was widened to 64 bits, so negating the smallest 32-bit value stays in range.
    const std::int64_t height = header.height < 0 ? -header.height : header.height;
    // The data must start past the headers. Sizes are checked before memory is allocated, and
    // memory is allocated before the seek and row reads; any failure returns false.
    if (header.dataOffset < kBmpFileHeaderBytes + header.headerBytes ||
        !HoldsBmpRows(header, height, pixels.GetFileBytes()) ||
        !pixels.Allocate(std::uint64_t(header.width), std::uint64_t(height),
                         alpha ? EPixelLayout::Argb32 : EPixelLayout::Bgr24) ||
        std::fseek(file, long(header.dataOffset), SEEK_SET) != 0 ||
        !ReadBmpRows(file, header, CBmpRowReader(header, std::move(palette), alpha), pixels))
        return false;
    pixels.Premultiply();
    return true;
}

}  // namespace Zephal::Drawing
