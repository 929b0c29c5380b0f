/*
 * Checks the base64 encoder and decoder against the standard vectors, through round trips over
 * every byte value, and on malformed or impossible input. Both functions return new[] buffers,
 * which each test releases with delete[]. The decoder reports the decoded length through a
 * reference that must stay untouched when it rejects its input.
 */
#include "Core/Base64.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::CoreUtilities::Base64Decode;
using Zephal::CoreUtilities::Base64Encode;

// One plain text and its expected encoding.
struct Vector
{
    const char* plain;
    const char* encoded;
};

// The test vectors of RFC 4648, section 10.
const Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesTheRfcVectors)
{
    for (const Vector& v : kRfcVectors) {
        // The length comes from std::string, so the empty vector passes zero.
        char* text = Base64Encode(v.plain, int(std::string(v.plain).size()));
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, v.encoded);
        delete[] text;
    }
}

TEST(Base64Test, DecodesTheRfcVectors)
{
    for (const Vector& v : kRfcVectors) {
        // Starts at -1 so a decoder that never writes the size fails the comparison; the empty
        // vector must set it to 0.
        int size = -1;
        unsigned char* bytes = Base64Decode(v.encoded, size);
        ASSERT_NE(bytes, nullptr) << v.encoded;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size_t(size)), v.plain);
        delete[] bytes;
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAndLength)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // Takes suffixes of the 256-byte table at lengths 0, 37, 74, 111, 148, 185 and 222, so the
    // lengths cover all three remainders modulo 3 and every suffix ends at byte 255.
    for (size_t length = 0; length <= all.size(); length += 37) {
        const std::string data = all.substr(all.size() - length);
        char* text = Base64Encode(data.data(), int(length));
        // Padded output has four characters per started group of three bytes; length 37 gives (37
        // + 2) / 3 * 4 = 52.
        ASSERT_EQ(std::string(text).size(), (length + 2) / 3 * 4);
        int size = -1;
        unsigned char* bytes = Base64Decode(text, size);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size_t(size)), data);
        delete[] bytes;
        delete[] text;
    }
}

TEST(Base64Test, RejectsMalformedTextAndLeavesTheSize)
{
    const char* malformed[] = {
        "Zg=",       // length not a multiple of 4
        "Z",         //
        "Zm9v\n",    // line break
        "Zm 9",      // blank
        "Zm9*",      // outside the alphabet
        "Zg==Zm9v",  // padding before the end
        "Z===",      // too much padding
        "====",      //
        "Zm=v",      // padding inside a group
        "Zm9-",      // the URL-safe alphabet is not this one
        ("\xC3\xA9"
         "ab"),  // not of the alphabet (two literals, or the escape would take the letters)
    };
    for (const char* text : malformed) {
        // 1234 is a sentinel: a rejected text must leave the size as it was.
        int size = 1234;
        EXPECT_EQ(Base64Decode(text, size), nullptr) << text;
        EXPECT_EQ(size, 1234) << text;
    }
    int size = 1234;
    // A null text is rejected the same way and also leaves the size alone.
    EXPECT_EQ(Base64Decode(nullptr, size), nullptr);
    EXPECT_EQ(size, 1234);
}

TEST(Base64Test, EncoderRefusesImpossibleArguments)
{
    // Null with a positive length and any negative length are refused, while null with length zero
    // still yields an empty string the caller must delete.
    EXPECT_EQ(Base64Encode(nullptr, 3), nullptr);
    EXPECT_EQ(Base64Encode("abc", -1), nullptr);
    EXPECT_EQ(Base64Encode("abc", INT_MIN), nullptr);
    char* empty = Base64Encode(nullptr, 0);
    EXPECT_STREQ(empty, "");
    delete[] empty;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
