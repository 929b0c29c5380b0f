#pragma once

#include "Core/Color.h"

#include <cstddef>
#include <cstdint>

namespace Zephal::Graphics {

// The pixel formats of bitmaps, one class per depth: the row stride, reading a pixel, writing a
// colour plainly and blending a colour in with a weight of 0 to 255. A blend moves each channel d
// towards the colour s by (s - d) * w >> 8 (an arithmetic shift: the floor also below zero).

namespace Detail {

inline int BlendChannel(int d, int s, int w)
{
    return d + (((s - d) * w) >> 8);
}

}  // namespace Detail

// One grey byte: (R + 2G + B) >> 2; rows padded to a multiple of 4 bytes.
class CDIB8MonoIterator
{
public:
    using Packed = unsigned char;
    static constexpr int kBitsPerPixel = 8;

    static std::size_t GetStride(int width) { return (std::size_t(width) * 8 + 31) / 32 * 4; }
    static Packed Pack(const CColor& c) { return Packed((c.r + 2 * c.g + c.b) >> 2); }
    static CColor Get(const unsigned char* row, int x) { return CColor(row[x], row[x], row[x]); }
    static void Write(unsigned char* row, int x, Packed p) { row[x] = p; }
    static void Blend(unsigned char* row, int x, Packed p, int w)
    {
        row[x] = (unsigned char)Detail::BlendChannel(row[x], p, w);
    }
};

// One little-endian x555 word: bit 15 zero, then R, G, B in five bits each; rows of an even
// number of words.
class CDIB16BGRIterator
{
public:
    using Packed = std::uint16_t;
    static constexpr int kBitsPerPixel = 16;

    static std::size_t GetStride(int width) { return 2 * (std::size_t(width) + std::size_t(width & 1)); }
    static Packed Pack(const CColor& c) { return Packed((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)); }
    static Packed Read(const unsigned char* row, int x) { return Packed(row[2 * x] | row[2 * x + 1] << 8); }
    static CColor Get(const unsigned char* row, int x)
    {
        const unsigned p = Read(row, x);
        return CColor((unsigned char)(((p >> 10) & 31) << 3), (unsigned char)(((p >> 5) & 31) << 3),
                      (unsigned char)((p & 31) << 3));
    }
    static void Write(unsigned char* row, int x, Packed p)
    {
        row[2 * x] = (unsigned char)(p & 255);
        row[2 * x + 1] = (unsigned char)(p >> 8);
    }
    static void Blend(unsigned char* row, int x, Packed s, int w)
    {
        const unsigned d = Read(row, x);
        const int r = Detail::BlendChannel((d >> 10) & 31, (s >> 10) & 31, w);
        const int g = Detail::BlendChannel((d >> 5) & 31, (s >> 5) & 31, w);
        const int b = Detail::BlendChannel(d & 31, s & 31, w);
        Write(row, x, Packed(r << 10 | g << 5 | b));
    }
};

// Three bytes B, G, R; rows padded to a multiple of 4 bytes.
class CDIB24BGRIterator
{
public:
    using Packed = CColor;
    static constexpr int kBitsPerPixel = 24;

    static std::size_t GetStride(int width) { return (std::size_t(width) * 24 + 31) / 32 * 4; }
    static Packed Pack(const CColor& c) { return c; }
    static CColor Get(const unsigned char* row, int x) { return CColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]); }
    static void Write(unsigned char* row, int x, const Packed& c)
    {
        row[3 * x] = c.b;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.r;
    }
    static void Blend(unsigned char* row, int x, const Packed& c, int w)
    {
        unsigned char* p = row + 3 * x;
        p[0] = (unsigned char)Detail::BlendChannel(p[0], c.b, w);
        p[1] = (unsigned char)Detail::BlendChannel(p[1], c.g, w);
        p[2] = (unsigned char)Detail::BlendChannel(p[2], c.r, w);
    }
};

// One native 32-bit word 0xAARRGGBB; every pixel written or blended becomes opaque.
class CDIB32BGRIterator
{
public:
    using Packed = std::uint32_t;
    static constexpr int kBitsPerPixel = 32;

    static std::size_t GetStride(int width) { return 4 * std::size_t(width); }
    static Packed Pack(const CColor& c) { return 0xFF000000u | std::uint32_t(c.r) << 16 | c.g << 8 | c.b; }
    static CColor Get(const unsigned char* row, int x)
    {
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return CColor((unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p);
    }
    static void Write(unsigned char* row, int x, Packed p) { reinterpret_cast<std::uint32_t*>(row)[x] = p; }
    static void Blend(unsigned char* row, int x, Packed s, int w)
    {
        std::uint32_t& d = reinterpret_cast<std::uint32_t*>(row)[x];
        // For weights 0 to 256 each channel's d + ((s - d) * w >> 8) is (d * (256 - w) + s * w) >> 8,
        // a sum of at most 16 bits: red and blue in one word, green in another.
        if (static_cast<unsigned>(w) <= 256u) {
            const auto keep = std::uint32_t(256 - w), take = std::uint32_t(w);
            const std::uint32_t rb = (((d & 0xFF00FFu) * keep + (s & 0xFF00FFu) * take) >> 8) & 0xFF00FFu;
            const std::uint32_t g = (((d & 0xFF00u) * keep + (s & 0xFF00u) * take) >> 8) & 0xFF00u;
            d = 0xFF000000u | rb | g;
            return;
        }
        const int r = Detail::BlendChannel((d >> 16) & 255, (s >> 16) & 255, w);
        const int g = Detail::BlendChannel((d >> 8) & 255, (s >> 8) & 255, w);
        const int b = Detail::BlendChannel(d & 255, s & 255, w);
        d = 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    }
};

}  // namespace Zephal::Graphics
