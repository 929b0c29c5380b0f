#pragma once

namespace Zephal::CoreUtilities {

// Base64 of RFC 4648 (standard alphabet, '=' padding, one line).

// A new array of (size + 2) / 3 * 4 characters and a NUL, which the caller frees with array delete;
// size 0 gives "". Null for a negative size, or for null data with a positive size.
char* Base64Encode(const void* data, int size);

// A new array of the decoded bytes, which the caller frees with array delete, with their number in
// size; an empty text gives an empty array and size 0. Null, with size unchanged, for a null text,
// a length that is not a multiple of 4, a character outside the alphabet (line breaks included),
// or padding anywhere but at the end of the last group.
unsigned char* Base64Decode(const char* text, int& size);

}  // namespace Zephal::CoreUtilities
