/*
 * Checks the text helpers. WildcardMatch is tested against a case table and also exhaustively
 * against a plain recursive matcher over small alphabets, with case folding and a terminator.
 * Number parsing is checked for the count of characters consumed, independence from the locale,
 * choice of base and clamping on overflow. The tests also cover null-tolerant comparisons and
 * character searches, and the passes ShortenText uses to fit a label into a length.
 */
#include "Core/TextHelpers.h"

#include "Core/CharString.h"

#include "Support/CommaLocale.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::CoreUtilities;
using Zephal::Core::CCharString;

struct WildcardCase
{
    const char* text;
    const char* pattern;
    bool caseSensitive;
    // The terminator ends both the text and the pattern, so anything after it on either side is
    // ignored.
    char terminator;
    bool matches;
};

TEST(WildcardMatchTest, CaseTable)
{
    // The table includes cases that force backtracking, such as "aaab" against "*aab". It also
    // covers null inputs: a null text matches only a bare "*", and a null pattern matches nothing.
    const WildcardCase cases[] = {
        {"Hello", "h*O", false, '\0', true},
        {"Hello", "h*O", true, '\0', false},
        {"Hello", "H*o", true, '\0', true},
        {"anything", "*", true, '\0', true},
        {"", "*", true, '\0', true},
        {"", "", true, '\0', true},
        {"a", "", true, '\0', false},
        {"", "a", true, '\0', false},
        {"p.q", "p*", true, '.', true},
        {"p.q", "p", true, '.', true},  // '.' ends the text
        {"p", "p.x", true, '.', true},  // and the pattern
        {"pqq", "*qq", true, '\0', true},
        {"aaab", "*aab", true, '\0', true},
        {"abcabd", "*abd", true, '\0', true},
        {"abcabd", "a*c", true, '\0', false},
        {"abc", "a*b*c", true, '\0', true},
        {"ac", "a*b*c", true, '\0', false},
        {"file.TXT", "*.txt", false, '\0', true},
        {"file.TXT", "*.txt", true, '\0', false},
        {"\xC3\x89", "\xC3\xA9", false, '\0', false},  // no folding beyond A-Z
        {"a*b", "a*b", true, '\0', true},
        {"*ab", "*b", true, '\0', true},  // a star in the text is an ordinary character
        {nullptr, "*", true, '\0', true},
        {nullptr, "a", true, '\0', false},
        {"a", nullptr, true, '\0', false},
    };
    for (const WildcardCase& c : cases) {
        EXPECT_EQ(WildcardMatch(c.text, c.pattern, c.caseSensitive, c.terminator), c.matches)
            << (c.text ? c.text : "(null)") << " ~ " << (c.pattern ? c.pattern : "(null)");
    }
}

// A plainly correct reference: pattern[p..] matches text[t..] with '*' as any run.
bool ReferenceMatch(const std::string& text, size_t t, const std::string& pattern, size_t p)
{
    // The recursion either lets '*' match nothing and moves on in the pattern, or consumes one
    // text character and keeps the star. For example, "ab" against "*b": the star takes 'a', then
    // 'b' matches 'b'. The cost is exponential, which is fine for the short words used here.
    if (p == pattern.size())
        return t == text.size();
    if (pattern[p] == '*')
        return ReferenceMatch(text, t, pattern, p + 1) || (t < text.size() && ReferenceMatch(text, t + 1, pattern, p));
    return t < text.size() && text[t] == pattern[p] && ReferenceMatch(text, t + 1, pattern, p + 1);
}

// Every word of up to maxLength characters over the alphabet.
std::vector<std::string> AllWords(const std::string& alphabet, size_t maxLength)
{
    // The words are built one length at a time. The range from begin to end holds the words of the
    // previous length, and each is extended by every letter. For "ab" up to length 6 that gives 1
    // + 2 + 4 + ... + 64 = 127 words.
    std::vector<std::string> words{""};
    for (size_t begin = 0, length = 1; length <= maxLength; ++length) {
        // end is taken before pushing, so the words added in this pass are not extended until the
        // next length.
        const size_t end = words.size();
        for (size_t i = begin; i < end; ++i) {
            for (char c : alphabet)
                words.push_back(words[i] + c);
        }
        begin = end;
    }
    return words;
}

TEST(WildcardMatchTest, AgreesWithAReferenceMatcherOnEverySmallCase)
{
    const std::vector<std::string> texts = AllWords("ab", 6);
    // Patterns over "ab*" up to length 5 number 364, giving 364 × 127 pairs of pattern and text.
    const std::vector<std::string> patterns = AllWords("ab*", 5);
    int disagreements = 0;
    for (const std::string& pattern : patterns) {
        for (const std::string& text : texts) {
            const bool expected = ReferenceMatch(text, 0, pattern, 0);
            // Every disagreement is counted, but only the first 10 are reported, to keep the
            // output short.
            if (WildcardMatch(text.c_str(), pattern.c_str(), true, '\0') != expected && ++disagreements <= 10)
                ADD_FAILURE() << "'" << text << "' ~ '" << pattern << "' should give " << expected;
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(WildcardMatchTest, FoldingAndTerminatorAgreeWithTheReference)
{
    // Upper-case texts against lower-case patterns, with a terminator and a tail after it.
    for (const std::string& pattern : AllWords("ab*", 4)) {
        for (const std::string& text : AllWords("ab", 5)) {
            std::string upper = text;
            for (char& c : upper)
                c = char(c - 'a' + 'A');
            const bool expected = ReferenceMatch(text, 0, pattern, 0);
            // Both tails follow the terminator '.', so they must be ignored, and folding must let
            // the upper-case text match the lower-case pattern.
            EXPECT_EQ(WildcardMatch((upper + ".tail").c_str(), (pattern + ".x").c_str(), false, '.'), expected)
                << upper << " ~ " << pattern;
        }
    }
}

TEST(TextHelpersTest, HasWildcard)
{
    EXPECT_TRUE(HasWildcard("a*"));
    // Only '*' counts as a wildcard here; '?' does not.
    EXPECT_FALSE(HasWildcard("a?"));
    EXPECT_FALSE(HasWildcard(nullptr));
}

TEST(TextHelpersTest, ParseDoubleReportsTheCharactersConsumed)
{
    struct Case
    {
        const char* text;
        int consumed;
        double value;
    } cases[] = {{"2.5", 3, 2.5}, {"  -1e3x", 6, -1000}, {"abc", 0, 0}, {"", 0, 0}, {"0x10", 4, 16}};
    for (const Case& c : cases) {
        double out = 99;
        EXPECT_EQ(ParseDouble(c.text, out), c.consumed) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    double untouched = 99;
    EXPECT_EQ(ParseDouble(nullptr, untouched), 0);
    EXPECT_EQ(untouched, 99);
}

TEST(TextHelpersTest, ParseDoubleReadsAPointWhateverTheLocale)
{
    // CCommaLocale switches to a locale with a decimal comma while it lives, if one can be had.
    const Zephal::TestSupport::CCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be had here";
    double out = 0;
    EXPECT_EQ(ParseDouble("2.5", out), 3);
    EXPECT_EQ(out, 2.5);
    EXPECT_EQ(ParseDouble("2,5", out), 1);  // a comma ends the number
    EXPECT_EQ(out, 2);
}

TEST(TextHelpersTest, ParseIntTakesABaseAndClampsOverflow)
{
    struct Case
    {
        const char* text;
        int base;
        int consumed;
        int value;
    } cases[] = {
        {"42", 10, 2, 42},
        {"-17 apples", 10, 3, -17},
        {"ff", 16, 2, 255},
        {"0x1F", 0, 4, 31},
        {"z", 10, 0, 0},
        {"99999999999", 10, 11, INT_MAX},
        {"-99999999999", 10, 12, INT_MIN},
        {"12", 1, 0, 0},
        {"12", 37, 0, 0},
    };
    for (const Case& c : cases) {
        int out = 7;
        EXPECT_EQ(ParseInt(c.text, out, c.base), c.consumed) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    int untouched = 7;
    EXPECT_EQ(ParseInt(nullptr, untouched, 10), 0);
    EXPECT_EQ(untouched, 7);
}

TEST(TextHelpersTest, StringsEqualAndLength)
{
    EXPECT_TRUE(StringsEqual("a", "a"));
    EXPECT_FALSE(StringsEqual("a", "b"));
    // A null string equals only another null string, never an empty one.
    EXPECT_TRUE(StringsEqual(nullptr, nullptr));
    EXPECT_FALSE(StringsEqual(nullptr, ""));
    EXPECT_FALSE(StringsEqual("", nullptr));
    EXPECT_EQ(StringLength(nullptr), 0);
    EXPECT_EQ(StringLength("abc"), 3);
    // CCharEquals compares case-sensitively.
    const CCharEquals equals;
    EXPECT_TRUE(equals("key", "key"));
    EXPECT_FALSE(equals("key", "Key"));
}

TEST(TextHelpersTest, CharacterSearchesAndSpans)
{
    // The third argument is the index to start from. A start at or past the end gives -1, and a
    // negative start is treated as 0.
    EXPECT_EQ(FindCharInString("abcabc", 'b', 0), 1);
    EXPECT_EQ(FindCharInString("abcabc", 'b', 2), 4);
    EXPECT_EQ(FindCharInString("abcabc", 'b', 6), -1);
    EXPECT_EQ(FindCharInString("abcabc", 'b', 7), -1);
    EXPECT_EQ(FindCharInString("abcabc", 'a', -2), 0);
    EXPECT_EQ(FindCharInString(nullptr, 'a', 0), -1);

    // The reverse search moves backwards from the given index: from 2 it finds the 'a' at 0. A
    // start of 0, a negative one or one past the end searches from the last character.
    EXPECT_EQ(ReverseFindCharInString("abcabc", 'a', 2), 0);
    EXPECT_EQ(ReverseFindCharInString("abcabc", 'a', 0), 3);  // 0 searches from the end
    EXPECT_EQ(ReverseFindCharInString("abcabc", 'a', -1), 3);
    EXPECT_EQ(ReverseFindCharInString("abcabc", 'a', 7), 3);
    EXPECT_EQ(ReverseFindCharInString("abcabc", 'z', 3), -1);
    EXPECT_EQ(ReverseFindCharInString(nullptr, 'a', 3), -1);

    // SpanExcludingFrom returns how many characters from the start index contain none of the set.
    // For example, "xyz" from 0 up to 'z' is 2. A start at the end or a null text gives -1, and a
    // null set spans to the end.
    EXPECT_EQ(SpanExcludingFrom("xyz", "z", 0), 2);
    EXPECT_EQ(SpanExcludingFrom("xyz", "q", 1), 2);
    EXPECT_EQ(SpanExcludingFrom("xyz", "y", 1), 0);
    EXPECT_EQ(SpanExcludingFrom("xyz", "z", 3), -1);
    EXPECT_EQ(SpanExcludingFrom(nullptr, "z", 0), -1);
    EXPECT_EQ(SpanExcludingFrom("xyz", nullptr, 0), 3);
}

struct TShortenCase
{
    const char* text;
    int maxLength;
    const char* expected;
};

// Each case gives a text, a length limit and the expected result. A text that already fits is
// returned unchanged. "Level Meter" at 10 only loses its space, and at 27 "Multi Track Spectrum
// Analyzer" loses its two rightmost spaces. "Hello, World!" at 10 drops both the space and the
// punctuation. "Bookkeeper" loses its e's at 7 and its o's at 5, and at 4 one of its two k's. A
// limit of zero or below gives an empty text.
const TShortenCase kShortenCases[] = {
    {"Level Meter", 11, "Level Meter"},
    {"Level Meter", 12, "Level Meter"},
    {"Level Meter", 10, "LevelMeter"},
    {"Multi Track Spectrum Analyzer", 29, "Multi Track Spectrum Analyzer"},
    {"Multi Track Spectrum Analyzer", 27, "Multi TrackSpectrumAnalyzer"},
    {"Multi Track Spectrum Analyzer", 20, "MltTrckSpctrmAnalyzr"},
    {"Multi Track Spectrum Analyzer", 12, "MTSpctmAnlzr"},
    {"Multi Track Spectrum Analyzer", 8, "MTSAnlzr"},
    {"Spectrum Analyzer (Stereo)", 16, "SpctrmAnlzr(Str)"},
    {"a  b", 3, "a b"},  // adjacent spaces: the rightmost goes first
    {"Hello, World!", 10, "HelloWorld"},
    {"Hello, World!", 9, "HellWorld"},
    {"Bookkeeper", 7, "Bookkpr"},
    {"Bookkeeper", 5, "Bkkpr"},
    {"Bookkeeper", 4, "Bkpr"},
    {"ABCDEFGH", 4, "ABCD"},  // nothing removable: the final cut
    {"Anything", 0, ""},
    {"Anything", -3, ""},
    {"", 0, ""},
};

TEST(ShortenTextTest, ExamplesAndPassOrder)
{
    for (const TShortenCase& c : kShortenCases) {
        const CCharString shortened = ShortenText(CCharString(c.text), c.maxLength);
        EXPECT_STREQ(shortened.GetString(), c.expected) << c.text << " to " << c.maxLength;
    }
}

TEST(ShortenTextTest, BytesAboveAsciiAreNeitherPunctuationNorLetters)
{
    // The input is 11 bytes long, and the result must be exactly 7 bytes.
    const CCharString shortened = ShortenText(CCharString("\xC3\xA9t\xC3\xA9 chaud"), 7);
    EXPECT_EQ(shortened.GetLength(), 7);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
