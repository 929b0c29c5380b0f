// Runs arbitrary text through the string, the tokenizer and the wildcard matcher and checks each
// against a plain reference built on the standard library. Input: one byte choosing the delimiter,
// then "text\npattern".
#include "Core/CharString.h"
#include "Core/CharStringTokenizer.h"
#include "Core/TextHelpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using Zephal::Core::CCharString;
using Zephal::Core::CCharStringTokenizer;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reference split: empty text gives no pieces; otherwise every delimiter separates two pieces, so
// "a,,b" gives a, empty, b and "a," gives a and an empty last piece.
std::vector<std::string> Split(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    size_t start = 0;
    for (;;) {
        const size_t stop = text.find(delimiter, start);
        pieces.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        if (stop == std::string::npos)
            return pieces;
        start = stop + 1;
    }
}

void CheckTokenizer(const std::string& text, char delimiter)
{
    const CCharString source(text.c_str());
    CCharStringTokenizer tokenizer(source, delimiter);
    const std::vector<std::string> expected = Split(text, delimiter);
    std::vector<std::string> forwards;
    // The size bound stops a tokenizer that never reaches its end: at most one token past the
    // expected count is collected, and that already fails the comparison.
    for (tokenizer.First(); !tokenizer.IsEnd() && forwards.size() <= expected.size(); tokenizer.Next())
        forwards.push_back(tokenizer.GetToken().GetString());
    Check(forwards == expected);
    std::vector<std::string> backwards;
    // Walking back from the last token, each token is inserted at the front, so the list must come
    // out in forward order.
    for (tokenizer.Last(); !tokenizer.IsEnd() && backwards.size() <= expected.size(); tokenizer.Previous())
        backwards.insert(backwards.begin(), tokenizer.GetToken().GetString());
    Check(backwards == expected);
}

// Dynamic-programming reference for '*'-only patterns.
bool ReferenceMatch(const std::string& text, const std::string& pattern)
{
    // row[t] tells whether the pattern read so far matches the first t text characters; '*' either
    // matches an empty run (row[t]) or extends one (next[t - 1]), and any other character must
    // equal the text character.
    std::vector<char> row(text.size() + 1, 0);
    row[0] = 1;
    for (char p : pattern) {
        std::vector<char> next(text.size() + 1, 0);
        for (size_t t = 0; t <= text.size(); ++t) {
            if (p == '*')
                next[t] = row[t] || (t > 0 && next[t - 1]);
            else
                next[t] = t > 0 && row[t - 1] && text[t - 1] == p;
        }
        row.swap(next);
    }
    return row[text.size()] != 0;
}

void CheckWildcard(const std::string& text, const std::string& pattern)
{
    // The reference costs text size times pattern size, so both sizes are capped.
    if (text.size() > 256 || pattern.size() > 64)
        return;
    Check(Zephal::CoreUtilities::WildcardMatch(text.c_str(), pattern.c_str(), true, '\0') ==
          ReferenceMatch(text, pattern));
}

void CheckReplace(const std::string& text, const std::string& pattern)
{
    CCharString s(text.c_str());
    const int count = s.Replace(pattern.c_str(), "<>");
    std::string expected = text;
    int expectedCount = 0;
    // Searching resumes two characters after each hit, the length of "<>", so replacements never
    // overlap or rescan inserted text: "aaa" with "aa" becomes "<>a" with a count of 1.
    if (!pattern.empty()) {
        for (size_t at = expected.find(pattern); at != std::string::npos;
             at = expected.find(pattern, at + 2), ++expectedCount)
            expected.replace(at, pattern.size(), "<>");
    }
    Check(count == expectedCount);
    Check(expected == s.GetString());
    Check(CCharString(text.c_str()).CountOccurrences(pattern.c_str()) == expectedCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char delimiter = char(data[0]);
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    rest = rest.substr(0, rest.find('\0'));  // C strings end at the first NUL
    const size_t newline = rest.find('\n');
    const std::string text = rest.substr(0, newline);
    const std::string pattern = newline == std::string::npos ? std::string() : rest.substr(newline + 1);
    // A NUL delimiter cannot occur in the text, which is already cut at its first NUL, so the
    // tokenizer check is skipped.
    if (delimiter != '\0')
        CheckTokenizer(text, delimiter);
    CheckWildcard(text, pattern);
    CheckReplace(text, pattern);
    return 0;
}
