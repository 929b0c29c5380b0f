/*
 * Null-tolerant C-string helpers, locale-independent number parsing, a '*' wildcard matcher and a
 * name shortener. WildcardMatch wraps one CWildcardWalk, which keeps a cursor in each string plus
 * the position of the last star, and moves forward through both, going back to the star on a
 * mismatch. ShortenText runs a fixed sequence of removal passes that share one excess counter.
 * Each pass removes characters until the counter reaches zero, and a final truncation covers
 * whatever the passes could not remove.
 */
#include "Core/TextHelpers.h"

#include "Core/CharString.h"
#include "Core/ClassicLocale.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Zephal::CoreUtilities {

namespace {

class CWildcardWalk
{
public:
    CWildcardWalk(const char* text, const char* pattern, bool caseSensitive, char terminator)
        : m_Text(text), m_Pattern(pattern), m_CaseSensitive(caseSensitive), m_Terminator(terminator)
    {
    }

    // The loop ends: apart from the backtrack at the text end, m_T or m_P grows at every step, and
    // each backtrack moves m_StarText one further until it reaches the text end and the walk
    // fails.
    bool Match()
    {
        for (;;) {
            // At the text end, trailing stars in the pattern may match nothing, so they are
            // skipped before deciding.
            if (IsEnd(m_Text[m_T])) {
                while (m_Pattern[m_P] == '*')
                    ++m_P;
                if (IsEnd(m_Pattern[m_P]))
                    return true;
                // Without a star to fall back on, or once the star has swallowed the whole rest of
                // the text, nothing else can match.
                if (m_StarPattern < 0 || IsEnd(m_Text[m_StarText]))
                    return false;
                // Let the last star swallow one more character and match the rest again.
                m_P = m_StarPattern;
                m_T = m_StarText++;
            } else if (m_Pattern[m_P] == '*') {
                // A star in the pattern is always a wildcard, even against a '*' in the text.
                if (IsEnd(m_Pattern[m_P + 1]))
                    return true;
                // Resume points for a later mismatch or text end: the pattern just past the star,
                // and the text where the star's run starts.
                m_StarPattern = ++m_P;
                m_StarText = m_T;
            } else if (!IsEnd(m_Pattern[m_P]) && Fold(m_Text[m_T]) == Fold(m_Pattern[m_P])) {
                ++m_T;
                ++m_P;
            } else {
                // On a mismatch after a star, the pattern restarts just past the star, and the
                // text character is consumed, as that pattern character's match when equal. For
                // example, "abc" against "*c": 'a' and 'b' mismatch and are skipped, 'c' matches,
                // both strings end, and the match succeeds.
                if (m_StarPattern < 0)
                    return false;
                m_P = m_StarPattern;
                if (Fold(m_Text[m_T]) == Fold(m_Pattern[m_P]))
                    ++m_P;
                ++m_T;
            }
        }
    }

private:
    bool IsEnd(char c) const { return c == '\0' || c == m_Terminator; }
    // Only ASCII 'A'-'Z' fold; every other byte compares as it is.
    char Fold(char c) const { return !m_CaseSensitive && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    const char* m_Text;
    const char* m_Pattern;
    bool m_CaseSensitive;
    char m_Terminator;
    int m_T = 0;
    int m_P = 0;
    int m_StarPattern = -1;  // pattern position just after the last star
    int m_StarText = 0;      // text position where that star began to match
};

}  // namespace

bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char terminator)
{
    // Null strings become "", so the walk never dereferences null.
    return CWildcardWalk(text != nullptr ? text : "", pattern != nullptr ? pattern : "", caseSensitive, terminator)
        .Match();
}

bool HasWildcard(const char* text)
{
    return text != nullptr && std::strchr(text, '*') != nullptr;
}

int ParseDouble(const char* text, double& out)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    // With the classic locale, '.' is the decimal point whatever the process locale is. When
    // nothing parses, strtod leaves end at text and returns 0, so the answer is 0 and out becomes
    // 0.
    out = strtod_l(text, &end, ClassicLocale());
    return int(end - text);
}

int ParseInt(const char* text, int& out, int base)
{
    if (text == nullptr)
        return 0;
    // An invalid base is rejected before strtol_l sees it, and out is zeroed.
    if (base != 0 && (base < 2 || base > 36)) {
        out = 0;
        return 0;
    }
    char* end = nullptr;
    const long value = strtol_l(text, &end, base, ClassicLocale());
    // Where long is wider than int, "3000000000" yields INT_MAX with 10 characters consumed; where
    // it is not, strtol_l itself saturates at LONG_MAX.
    out = value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : int(value));
    return int(end - text);
}

bool StringsEqual(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

int StringLength(const char* text)
{
    return text == nullptr ? 0 : int(std::strlen(text));
}

int FindCharInString(const char* text, char c, int start)
{
    const int length = StringLength(text);
    // A start equal to the length passes this check but leaves the loop empty, so the answer is
    // -1.
    if (text == nullptr || start > length)
        return -1;
    for (int i = start < 0 ? 0 : start; i < length; ++i) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int ReverseFindCharInString(const char* text, char c, int start)
{
    const int length = StringLength(text);
    // Because 0 also means "from the end", index 0 can only be the start of a search that comes
    // down from a higher start. For example, "abca" with 'a' gives 0 for start 2 and 3 for start
    // 0. A null text has length 0, so the loop never runs.
    if (start <= 0 || start > length)
        start = length;
    for (int i = start < length ? start : length - 1; i >= 0; --i) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int SpanExcludingFrom(const char* text, const char* set, int start)
{
    if (start < 0)
        start = 0;
    if (text == nullptr || start >= StringLength(text))
        return -1;
    // The count is relative to start, not an absolute index: "abc;d" with set ";" and start 1
    // gives 2.
    return int(std::strcspn(text + start, set != nullptr ? set : ""));
}

namespace {

// Character classes of the "C" locale, for ASCII only: bytes above 127 are neither.
bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsRemovablePunctuation(char c)
{
    // Where char is signed, bytes above 127 are negative and fail the visible test.
    const bool visible = c > ' ' && c < 127;
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return visible && !alphanumeric && c != '(' && c != ')';
}

bool IsLowerVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// Removes the character at index when excess allows it; true while more may be removed.
bool RemoveAt(std::string& word, size_t index, int& excess)
{
    if (excess <= 0)
        return false;
    word.erase(index, 1);
    // This also answers false when the removal brings excess to 0, which ends the caller's whole
    // pass.
    return --excess > 0;
}

// Drops the rightmost spaces only, excess of them at most.
std::string DropRightmostSpaces(const std::string& text, int excess)
{
    std::string result;
    // Walks from the end so that the rightmost spaces are the ones skipped: "a b c" with excess 1
    // gives "a bc".
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == ' ' && excess > 0) {
            --excess;
            continue;
        }
        result.insert(result.begin(), text[i]);
    }
    return result;
}

std::vector<std::string> NonEmptyWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The appended space flushes the last word, and runs of spaces produce no empty words, so
    // joining the words drops every space.
    for (char c : text + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

template <class Removable>
void RemoveFromEnd(std::vector<std::string>& words, int& excess, size_t firstIndex, const Removable& removable)
{
    for (std::string& word : words) {
        // Tests run on the unmodified copy, so a run of equal letters is judged as written. In
        // "Alll" both index 3 and index 2 equal their predecessor, which leaves "Al". Removing
        // from the right keeps the lower indices in word and before aligned.
        const std::string before = word;
        for (size_t i = word.size(); i-- > firstIndex;) {
            if (removable(before, i) && !RemoveAt(word, i, excess))
                return;
        }
    }
}

// Inner characters from the second-to-last to the second, then the last one.
void RemoveInnerLowerCase(std::vector<std::string>& words, int& excess)
{
    const auto removable = [](char c) { return IsLower(c) || IsRemovablePunctuation(c); };
    for (std::string& word : words) {
        if (word.size() < 2)
            continue;
        // Indices from size-2 down to 1, so the first character is kept. The last character is
        // tried only after the inner ones.
        for (size_t i = word.size() - 1; i-- > 1;) {
            if (removable(word[i]) && !RemoveAt(word, i, excess))
                return;
        }
        if (removable(word.back()) && !RemoveAt(word, word.size() - 1, excess))
            return;
    }
}

}  // namespace

Core::CCharString ShortenText(const Core::CCharString& text, int maxLength)
{
    const std::string source = text.GetString();
    int excess = static_cast<int>(source.size()) - maxLength;
    // An excess of 0 falls through and yields an equal copy by way of DropRightmostSpaces.
    if (excess < 0)
        return text;
    int spaces = 0;
    for (char c : source)
        spaces += c == ' ' ? 1 : 0;
    if (excess <= spaces)
        return Core::CCharString(DropRightmostSpaces(source, excess).c_str());

    // Every space is counted here because NonEmptyWords drops them all. Worked example: "Hello
    // World" with maxLength 8 has excess 3, which becomes 2 after the space. The vowel pass then
    // removes 'o' and 'e' from "Hello", and the result is "HllWorld".
    excess -= spaces;
    std::vector<std::string> words = NonEmptyWords(source);
    RemoveFromEnd(words, excess, 0, [](const std::string& w, size_t i) { return IsRemovablePunctuation(w[i]); });
    RemoveFromEnd(words, excess, 1, [](const std::string& w, size_t i) { return IsLowerVowel(w[i]); });
    RemoveFromEnd(words, excess, 1, [](const std::string& w, size_t i) { return w[i] == w[i - 1]; });
    RemoveInnerLowerCase(words, excess);

    std::string result;
    for (const std::string& word : words)
        result += word;
    // Still too long after every pass: keep the first maxLength characters, or none when maxLength
    // is not positive.
    if (excess > 0)
        result.resize(maxLength > 0 ? std::min(result.size(), static_cast<size_t>(maxLength)) : 0);
    return Core::CCharString(result.c_str());
}

}  // namespace Zephal::CoreUtilities
