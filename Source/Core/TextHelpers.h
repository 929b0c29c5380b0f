#pragma once

namespace Zephal::Core {
class CCharString;
}

namespace Zephal::CoreUtilities {

// Matches text against a pattern in which '*' stands for any run of characters (none included); there
// is no single-character wildcard. A character equal to terminator ends either string like a NUL.
// Without caseSensitive, 'A'-'Z' fold to lower case on both sides (no other folding). A null text
// or pattern reads as "".
bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char terminator);
// True when text is not null and contains '*'.
bool HasWildcard(const char* text);

// Read a number from the start of text in the C locale and return the number of characters
// consumed: 0 when nothing could be read. A null text leaves out untouched. ParseInt takes a
// strtol base (0, or 2 to 36) and clamps values beyond the int range.
int ParseDouble(const char* text, double& out);
int ParseInt(const char* text, int& out, int base);

// strcmp == 0 when both are non-null; otherwise true only when both are null.
bool StringsEqual(const char* a, const char* b);
// strlen; 0 for null.
int StringLength(const char* text);
// First index >= start holding c; -1 when none, for null text or start > strlen (a negative start
// counts as 0).
int FindCharInString(const char* text, char c, int start);
// Last index <= start holding c; start <= 0 or start > strlen searches from the end; -1 when none.
int ReverseFindCharInString(const char* text, char c, int start);
// The number of characters from start before one of set (strcspn); -1 when start >= strlen or the
// text is null (a negative start counts as 0, a null set as "").
int SpanExcludingFrom(const char* text, const char* set, int start);

// Shortens a name to at most maxLength characters: first the rightmost spaces go; when that is not
// enough, every space, then punctuation other than parentheses, inner lower-case vowels, doubled
// letters and inner lower-case letters, word by word; a last cut keeps the first maxLength
// characters. Pure function.
Core::CCharString ShortenText(const Core::CCharString& text, int maxLength);

// Key equality of hash maps keyed by const char*: the texts compare equal (StringsEqual).
class CCharEquals
{
public:
    virtual bool operator()(const char* a, const char* b) const { return StringsEqual(a, b); }
};

}  // namespace Zephal::CoreUtilities
