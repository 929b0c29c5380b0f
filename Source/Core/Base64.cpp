/*
 * Converts bytes to standard base64 text and back. Encoding packs up to three bytes into a 24-bit
 * group and emits four alphabet characters, with '=' standing in for the missing ones of a short
 * final group. Decoding checks the length first and allocates room for the largest possible
 * result. It then hands each group of four to DecodeGroup, which maps characters through SextetOf
 * and accepts padding only in the last group.
 */
#include "Core/Base64.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Zephal::CoreUtilities {

namespace {

// A character's index in this table is its 6-bit value; SextetOf computes the inverse.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Decodes one group of four characters into out; returns the number of bytes (1 to 3), or -1 when
// the group is malformed. Padding is allowed only when last is true.
int DecodeGroup(const char* group, bool last, unsigned char* out)
{
    int padding = 0;
    if (last && group[3] == '=')
        padding = group[2] == '=' ? 2 : 1;
    uint32_t bits = 0;
    for (int i = 0; i < 4 - padding; ++i) {
        const int sextet = SextetOf(group[i]);
        if (sextet < 0)
            return -1;
        bits = bits << 6 | uint32_t(sextet);
    }
    // This left-aligns the sextets to 24 bits. "TQ==" gives (19 << 6 | 16) << 12 = 0x4D0000, one
    // byte 0x4D.
    bits <<= 6 * padding;
    const int count = 3 - padding;
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(bits >> (16 - 8 * i));
    return count;
}

}  // namespace

char* Base64Encode(const void* data, int size)
{
    if (size < 0 || (data == nullptr && size > 0))
        return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Four characters per started group of three bytes: 4 bytes give 8 characters.
    const size_t length = (size_t(size) + 2) / 3 * 4;
    char* text = new char[length + 1];
    char* out = text;
    for (int i = 0; i < size; i += 3) {
        const int count = size - i < 3 ? size - i : 3;
        uint32_t bits = uint32_t(bytes[i]) << 16;
        if (count > 1)
            bits |= uint32_t(bytes[i + 1]) << 8;
        if (count > 2)
            bits |= bytes[i + 2];
        *out++ = kAlphabet[bits >> 18 & 63];
        *out++ = kAlphabet[bits >> 12 & 63];
        *out++ = count > 1 ? kAlphabet[bits >> 6 & 63] : '=';
        *out++ = count > 2 ? kAlphabet[bits & 63] : '=';
    }
    *out = '\0';
    return text;
}

unsigned char* Base64Decode(const char* text, int& size)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    // The bound keeps the output size within int, so it fits the size parameter.
    if (length % 4 != 0 || length / 4 * 3 > size_t(INT_MAX))
        return nullptr;
    // Three bytes per group is the most the text can give; padding makes the final count smaller.
    unsigned char* bytes = new unsigned char[length / 4 * 3];
    size_t produced = 0;
    for (size_t group = 0; group < length; group += 4) {
        const int count = DecodeGroup(text + group, group + 4 == length, bytes + produced);
        if (count < 0) {
            // The partial output is freed and size is left untouched.
            delete[] bytes;
            return nullptr;
        }
        produced += size_t(count);
    }
    size = int(produced);
    return bytes;
}

}  // namespace Zephal::CoreUtilities
