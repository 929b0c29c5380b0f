/*
 * Converts rows between the stored layouts and 32-bit pixels held as 0xAARRGGBB words. Going to 32
 * bits, grey, x555 and Bgr24 become opaque and Argb32 is copied as is; coming back, alpha is
 * dropped. An unknown layout gives zeroed 32-bit pixels one way and leaves the target untouched
 * the other.
 */
#include "Drawing/PixelConversion.h"

#include <cstring>

namespace Zephal::Drawing {

namespace {

std::uint32_t Opaque(unsigned r, unsigned g, unsigned b)
{
    // Alpha 255 in the top byte, then red, green and blue.
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

std::uint16_t ReadWord(const unsigned char* at)
{
    // Little-endian words, whatever the host's byte order.
    return std::uint16_t(at[0] | (at[1] << 8));
}

}  // namespace

int GetLayoutBitsPerPixel(EPixelLayout layout)
{
    switch (layout) {
    case EPixelLayout::Grey8:
        return 8;
    case EPixelLayout::Rgb555:
        return 16;
    case EPixelLayout::Bgr24:
        return 24;
    case EPixelLayout::Argb32:
        return 32;
    default:
        return 0;
    }
}

std::size_t GetLayoutRowBytes(EPixelLayout layout, int width)
{
    // Unknown layouts have 0 bits, so 0 bytes per row.
    return std::size_t(width) * std::size_t(GetLayoutBitsPerPixel(layout) / 8);
}

void ConvertRowToArgb(EPixelLayout layout, const unsigned char* source, std::uint32_t* target, int width)
{
    switch (layout) {
    case EPixelLayout::Grey8:
        for (int x = 0; x < width; ++x)
            target[x] = Opaque(source[x], source[x], source[x]);
        break;
    case EPixelLayout::Rgb555:
        for (int x = 0; x < width; ++x) {
            const unsigned p = ReadWord(source + 2 * x);
            // Five bits shifted up by three: 31 becomes 248, and 248 >> 3 is 31 again on the way
            // back, hence the exact round trip.
            target[x] = Opaque(((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3);
        }
        break;
    case EPixelLayout::Bgr24:
        for (int x = 0; x < width; ++x)
            target[x] = Opaque(source[3 * x + 2], source[3 * x + 1], source[3 * x]);
        break;
    case EPixelLayout::Argb32:
        std::memcpy(target, source, std::size_t(width) * 4);
        break;
    default:
        std::memset(target, 0, std::size_t(width) * 4);
        break;
    }
}

void ConvertRowFromArgb(EPixelLayout layout, const std::uint32_t* source, unsigned char* target, int width)
{
    switch (layout) {
    case EPixelLayout::Grey8:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = source[x];
            // Weights 1, 2, 1 sum to 4: a grey value g gives (g + 2g + g) >> 2 = g exactly.
            target[x] = (unsigned char)((((p >> 16) & 255) + 2 * ((p >> 8) & 255) + (p & 255)) >> 2);
        }
        break;
    case EPixelLayout::Rgb555:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = source[x];
            // Shifts of 19, 11 and 3 take the top five bits of red, green and blue.
            const unsigned word = (((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31);
            target[2 * x] = (unsigned char)(word & 255);
            target[2 * x + 1] = (unsigned char)(word >> 8);
        }
        break;
    case EPixelLayout::Bgr24:
        for (int x = 0; x < width; ++x) {
            // Written back blue, green, red, the order read above.
            target[3 * x] = (unsigned char)(source[x] & 255);
            target[3 * x + 1] = (unsigned char)((source[x] >> 8) & 255);
            target[3 * x + 2] = (unsigned char)((source[x] >> 16) & 255);
        }
        break;
    case EPixelLayout::Argb32:
        std::memcpy(target, source, std::size_t(width) * 4);
        break;
    default:
        break;
    }
}

}  // namespace Zephal::Drawing
