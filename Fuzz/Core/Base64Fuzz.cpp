// Decodes arbitrary text as Base64 and encodes arbitrary bytes: nothing may fault, and whatever
// decodes must survive an encode-decode round trip unchanged.
#include "Core/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using Zephal::CoreUtilities::Base64Decode;
using Zephal::CoreUtilities::Base64Encode;

namespace {

void CheckRoundTrip(const unsigned char* bytes, int size)
{
    // The encoded length must be four characters per started group of three bytes: 4 bytes give (4
    // + 2) / 3 * 4 = 8.
    char* text = Base64Encode(bytes, size);
    if (text == nullptr || std::strlen(text) != (size_t(size) + 2) / 3 * 4)
        std::abort();
    // Starting at -1 makes a decode that never sets the size fail the comparison below.
    int again = -1;
    unsigned char* decoded = Base64Decode(text, again);
    if (decoded == nullptr || again != size || (size > 0 && std::memcmp(decoded, bytes, size_t(size)) != 0))
        std::abort();
    delete[] decoded;
    delete[] text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Sentinel value: when decoding fails the size must be left untouched, so any other value
    // aborts.
    int decodedSize = -7;
    unsigned char* decoded = Base64Decode(text.c_str(), decodedSize);
    if (decoded != nullptr) {
        CheckRoundTrip(decoded, decodedSize);
        delete[] decoded;
    } else if (decodedSize != -7) {
        std::abort();
    }
    // Only inputs of at most 1 MiB are encoded, which also keeps the size within an int.
    if (size <= 1 << 20)
        CheckRoundTrip(data, int(size));
    return 0;
}
