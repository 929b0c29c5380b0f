#pragma once

#include "Core/DynamicVector.h"

namespace Zephal::Core {

// The system's string: a growable block of characters that stores its terminating NUL. The size of
// the block counts the characters plus the NUL; a size below 2 is the empty text, read as "" and never
// as null. Operations with a freeUnused flag pass it on to the block's resize (true lets the block
// shrink). Out-of-range indices and null texts never fault: each operation says what it does then.
class CCharString
{
public:
    using CharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>>;
    using DroppingVector = TNCDynamicVector<char, CExpGrowthStrategy>;

    CCharString() = default;
    CCharString(const char* text);  // null leaves the string without a block
    // With takeOwnership, a text made with array new becomes the block itself; otherwise it is copied.
    CCharString(char* text, bool takeOwnership);
    CCharString(const CCharString& other);  // an empty source gives a string holding just the NUL
    ~CCharString() = default;

    CCharString& operator=(const CCharString& other);
    CCharString& operator=(const char* text);

    // Assignment. A null text empties the string and frees its block.
    void SetString(const char* text);
    void Assign(const char* text, bool freeUnused);
    void AssignString(const CCharString& other, bool freeUnused);
    // The first count characters of source (clipped to its length); count <= 0 empties and frees.
    void AssignLeft(const CCharString& source, int count, bool freeUnused);
    // Characters start..end of source, both included; end is clipped to the last character, a
    // negative start counts as 0. A start at or past the source's end empties and frees the block;
    // an empty range (end < start) empties with the caller's flag.
    void AssignSubString(const CCharString& source, int start, int end, bool freeUnused);
    void GetSubString(int start, int end, CCharString& out) const;

    // Takes over a block made with array new (size = capacity = strlen + 1); null empties the string.
    void Attach(char* buffer);
    // Hands the block (possibly null) to the caller, who frees it with array delete.
    char* Detach();
    // A new array-allocated copy of the text with its NUL; the caller frees it.
    char* Duplicate() const;

    // Reading.
    operator const char*() const { return GetString(); }
    const char* GetString() const;
    int GetLength() const;
    // The character at index for 0 <= index <= length (length gives the NUL); null otherwise.
    const char* GetCharPointer(int index) const;
    int GetSize() const { return m_Chars.GetSize(); }
    int GetCapacity() const { return m_Chars.GetCapacity(); }

    // Comparisons of the texts; a null text reads as "".
    bool operator==(const CCharString& other) const { return Equals(other.GetString()); }
    bool operator!=(const CCharString& other) const { return NotEquals(other.GetString()); }
    bool operator==(const char* text) const { return Equals(text); }
    bool operator!=(const char* text) const { return NotEquals(text); }
    bool operator<(const CCharString& other) const;
    bool Equals(const char* text) const;
    bool NotEquals(const char* text) const { return !Equals(text); }

    // Reads a number from the start of the text in the C locale; true when a character was consumed.
    bool ToDouble(double& out) const;

    // Appending and editing. Operations that return bool refuse (false, string unchanged) a
    // request that cannot be met: a negative count, or a result beyond the largest block.
    bool Append(const char* text, bool freeUnused = false);                    // nothing for null or ""
    bool AppendBuffer(const char* chars, int count, bool freeUnused = false);  // count bytes, then a NUL
    bool AppendString(const CCharString& other, bool freeUnused = false);
    // Inserts text before position (0 <= position <= length); nothing outside that range or for null.
    bool Insert(const char* text, int position);
    // Replaces every non-overlapping occurrence of pattern, left to right; a null replacement reads
    // as "". Returns the number of replacements.
    int Replace(const char* pattern, const char* replacement);
    // Keeps the first length characters (none for a length below 1); nothing when not shorter.
    void Truncate(int length, bool freeUnused);
    void Clear(bool freeUnused);
    // Makes room for length characters and a NUL, keeping the text.
    bool Reserve(int length, bool freeUnused);
    // printf-style formatting in the C locale; the block grows as far as the text needs. Returns
    // false (and leaves the string empty) when the format cannot be expanded.
    bool Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ToLower();  // ASCII letters only, whatever the process locale

    // Searching.
    // First index >= start where pattern occurs; -1 when none, for a null pattern or start >= length.
    int Find(const char* pattern, int start) const;
    // First index >= start holding c; -1 when none or start > length (a negative start counts as 0).
    int FindChar(char c, int start) const;
    // Last index <= start holding c; a start below 0 or above the length searches from the end.
    int ReverseFindChar(char c, int start) const;
    // Non-overlapping occurrences of pattern; 0 for a null or empty pattern.
    int CountOccurrences(const char* pattern) const;

private:
    // Sets the text to count characters from chars, dropping the old contents.
    void SetChars(const char* chars, int count, bool freeUnused);
    bool HasText() const { return m_Chars.GetSize() >= 2; }

    CharVector m_Chars;
};

}  // namespace Zephal::Core
