#include "Core/CharString.h"

#include "Core/ClassicLocale.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Zephal::Core {

namespace {

// GetString returns this for strings holding fewer than two elements, so callers never receive
// null.
const char kEmptyText[] = "";

// True when p points into the block [data, data + count): the text then moves with the block.
bool PointsInto(const char* p, const char* data, int count)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(data);
    // The test uses the capacity rather than the size, so it covers the whole allocated block and
    // not only the live text.
    return data != nullptr && address >= begin && address < begin + uintptr_t(count);
}

int TextLength(const char* text)
{
    if (text == nullptr)
        return 0;
    const size_t length = std::strlen(text);
    // Lengths above INT_MAX - 1 are reported as -1, so that length + 1 always fits an int.
    return length > size_t(INT_MAX - 1) ? -1 : int(length);
}

// Switches the calling thread to the C locale for its lifetime.
class CClassicLocaleScope
{
public:
    // uselocale returns the thread's previous locale, which the destructor restores.
    CClassicLocaleScope() : m_Previous(uselocale(CoreUtilities::ClassicLocale())) {}
    ~CClassicLocaleScope() { uselocale(m_Previous); }
    CClassicLocaleScope(const CClassicLocaleScope&) = delete;
    CClassicLocaleScope& operator=(const CClassicLocaleScope&) = delete;

private:
    locale_t m_Previous;
};

}  // namespace

CCharString::CCharString(const char* text)
{
    SetString(text);
}

CCharString::CCharString(char* text, bool takeOwnership)
{
    if (takeOwnership)
        Attach(text);
    else
        SetString(text);
}

CCharString::CCharString(const CCharString& other)
{
    // An empty source still gives count 0, so SetChars writes a block holding just the NUL.
    SetChars(other.GetString(), other.GetLength(), true);
}

CCharString& CCharString::operator=(const CCharString& other)
{
    AssignString(other, true);
    return *this;
}

CCharString& CCharString::operator=(const char* text)
{
    SetString(text);
    return *this;
}

void CCharString::SetString(const char* text)
{
    Assign(text, true);
}

void CCharString::Assign(const char* text, bool freeUnused)
{
    const int length = TextLength(text);
    // A null or overlong text frees the block whatever freeUnused says.
    if (text == nullptr || length < 0) {
        m_Chars.Resize(0, true);
        return;
    }
    SetChars(text, length, freeUnused);
}

void CCharString::AssignString(const CCharString& other, bool freeUnused)
{
    if (this == &other)
        return;
    SetChars(other.GetString(), other.GetLength(), freeUnused);
}

void CCharString::AssignLeft(const CCharString& source, int count, bool freeUnused)
{
    if (count <= 0) {
        m_Chars.Resize(0, true);
        return;
    }
    const int length = source.GetLength();
    // Assigning a string's own left part truncates in place; no copy is needed.
    if (this == &source) {
        Truncate(count, freeUnused);
        return;
    }
    // The count is clipped to the source length: source "hello" with count 10 gives 5 characters.
    SetChars(source.GetString(), count < length ? count : length, freeUnused);
}

void CCharString::AssignSubString(const CCharString& source, int start, int end, bool freeUnused)
{
    const int length = source.GetLength();
    if (start < 0)
        start = 0;
    if (start >= length) {
        m_Chars.Resize(0, true);
        return;
    }
    // Source "hello" with start 1 and end 99 clips end to 4, giving "ello".
    if (end > length - 1)
        end = length - 1;
    if (end < start) {
        m_Chars.Resize(0, freeUnused);
        return;
    }
    if (this == &source) {
        // The kept range is copied aside before SetChars rewrites the same block.
        const std::string kept(source.GetString() + start, size_t(end - start + 1));
        SetChars(kept.c_str(), int(kept.size()), freeUnused);
        return;
    }
    SetChars(source.GetString() + start, end - start + 1, freeUnused);
}

void CCharString::GetSubString(int start, int end, CCharString& out) const
{
    // The output string is always allowed to shrink.
    out.AssignSubString(*this, start, end, true);
}

void CCharString::Attach(char* buffer)
{
    const int length = TextLength(buffer);
    if (buffer == nullptr || length < 0) {
        m_Chars.Attach(nullptr, 0, 0);
        return;
    }
    // The block's size and capacity are both length + 1, counting the NUL.
    m_Chars.Attach(buffer, length + 1, length + 1);
}

char* CCharString::Detach()
{
    return m_Chars.Detach();
}

char* CCharString::Duplicate() const
{
    const int length = GetLength();
    // An empty string gives a one-char array holding just the NUL.
    char* copy = new char[size_t(length) + 1];
    std::memcpy(copy, GetString(), size_t(length));
    copy[length] = '\0';
    return copy;
}

const char* CCharString::GetString() const
{
    return HasText() ? m_Chars.GetData() : kEmptyText;
}

int CCharString::GetLength() const
{
    // A block of size 1 holds only the NUL and counts as length 0.
    return m_Chars.GetSize() <= 0 ? 0 : m_Chars.GetSize() - 1;
}

const char* CCharString::GetCharPointer(int index) const
{
    // index == length is allowed and points at the NUL.
    if (index < 0 || index > GetLength())
        return nullptr;
    return GetString() + index;
}

bool CCharString::operator<(const CCharString& other) const
{
    return std::strcmp(GetString(), other.GetString()) < 0;
}

bool CCharString::Equals(const char* text) const
{
    return std::strcmp(GetString(), text == nullptr ? kEmptyText : text) == 0;
}

bool CCharString::ToDouble(double& out) const
{
    char* end = nullptr;
    const char* text = GetString();
    const double value = strtod_l(text, &end, CoreUtilities::ClassicLocale());
    // When nothing is consumed, out keeps its previous value.
    if (end == text)
        return false;
    out = value;
    return true;
}

bool CCharString::Append(const char* text, bool freeUnused)
{
    const int count = TextLength(text);
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    return AppendBuffer(text, count, freeUnused);
}

bool CCharString::AppendBuffer(const char* chars, int count, bool freeUnused)
{
    if (count < 0 || (count > 0 && chars == nullptr))
        return false;
    const int length = GetLength();
    // The sum is widened to 64 bits so that a length near INT_MAX cannot overflow before the
    // comparison.
    if (int64_t(length) + count + 1 > CharVector::kMaxCapacity)
        return false;
    if (PointsInto(chars, m_Chars.GetData(), m_Chars.GetCapacity())) {
        // Appending a part of this string to itself: the block may move.
        const std::string copy(chars, size_t(count));
        return AppendBuffer(copy.data(), count, freeUnused);
    }
    // The vector's own Resize is used here rather than the dropping one, because the existing
    // characters must stay in front of the appended ones.
    if (!m_Chars.Resize(length + count + 1, freeUnused))
        return false;
    char* data = m_Chars.GetData();
    if (count > 0)
        std::memcpy(data + length, chars, size_t(count));
    data[length + count] = '\0';
    return true;
}

bool CCharString::AppendString(const CCharString& other, bool freeUnused)
{
    return AppendBuffer(other.GetString(), other.GetLength(), freeUnused);
}

bool CCharString::Insert(const char* text, int position)
{
    const int length = GetLength();
    const int count = TextLength(text);
    if (text == nullptr || count < 0 || position < 0 || position > length)
        return false;
    if (int64_t(length) + count + 1 > CharVector::kMaxCapacity)
        return false;
    // Both the inserted text and the tail are copied aside: text may point into this block, and
    // the tail's old place is overwritten. Inserting "XY" at 1 in "abcd" keeps tail "bcd", giving
    // "aXYbcd".
    const std::string inserted(text, size_t(count));
    const std::string tail(GetString() + position, size_t(length - position));
    if (!m_Chars.Resize(length + count + 1, false))
        return false;
    char* data = m_Chars.GetData();
    std::memcpy(data + position, inserted.data(), inserted.size());
    std::memcpy(data + position + count, tail.data(), tail.size());
    data[length + count] = '\0';
    return true;
}

int CCharString::Replace(const char* pattern, const char* replacement)
{
    // Counting first gives the exact new length, so a single block is allocated. A null or empty
    // pattern counts 0 and changes nothing.
    const int count = CountOccurrences(pattern);
    if (count == 0)
        return 0;
    if (replacement == nullptr)
        replacement = kEmptyText;
    const size_t patternLength = std::strlen(pattern);
    const size_t replacementLength = std::strlen(replacement);
    // "a.b.c" with "." replaced by "::" has count 2: 5 + (2 - 1) * 2 = 7 characters, "a::b::c".
    const int64_t newLength = int64_t(GetLength()) + (int64_t(replacementLength) - int64_t(patternLength)) * count;
    if (newLength + 1 > CharVector::kMaxCapacity)
        return 0;
    if (newLength == 0) {
        // An empty result, such as "xx" with "x" replaced by "", frees the block.
        m_Chars.Resize(0, true);
        return count;
    }
    char* block = new char[size_t(newLength) + 1];
    char* out = block;
    const char* text = GetString();
    // The search resumes after each match, the same non-overlapping order CountOccurrences used,
    // so the block is filled exactly.
    for (const char* found = std::strstr(text, pattern); found != nullptr; found = std::strstr(text, pattern)) {
        std::memcpy(out, text, size_t(found - text));
        out += found - text;
        std::memcpy(out, replacement, replacementLength);
        out += replacementLength;
        text = found + patternLength;
    }
    // strcpy carries the text after the last match along with its NUL.
    std::strcpy(out, text);
    m_Chars.Attach(block, int(newLength) + 1, int(newLength) + 1);
    return count;
}

void CCharString::Truncate(int length, bool freeUnused)
{
    if (length < 0)
        length = 0;
    if (length >= GetLength())
        return;
    // The NUL is written before shrinking, so the kept prefix stays terminated.
    m_Chars[length] = '\0';
    m_Chars.Resize(length + 1, freeUnused);
}

void CCharString::Clear(bool freeUnused)
{
    m_Chars.Resize(0, freeUnused);
}

bool CCharString::Reserve(int length, bool freeUnused)
{
    if (length < GetLength())
        length = GetLength();
    if (int64_t(length) + 1 > CharVector::kMaxCapacity)
        return false;
    // The current size is remembered, at least 1 so that an empty string ends with a NUL.
    const int size = m_Chars.GetSize() < 1 ? 1 : m_Chars.GetSize();
    if (!m_Chars.Resize(length + 1, freeUnused))
        return false;
    if (size == 1)
        m_Chars[0] = '\0';
    // The size returns to the text's own size without freeing. For "abc", Reserve(10) resizes to
    // 11 and then back to 4.
    return m_Chars.Resize(size, false);
}

bool CCharString::Format(const char* format, ...)
{
    // A null format empties the string and frees its block.
    if (format == nullptr) {
        m_Chars.Resize(0, true);
        return false;
    }
    // The text is formatted aside first, so arguments may point into this string's own block.
    char local[256];
    std::string large;
    const char* text = local;
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int needed;
    {
        const CClassicLocaleScope classic;
        needed = std::vsnprintf(local, sizeof local, format, arguments);
        // vsnprintf returns the full length without the NUL. When that overflows the local buffer,
        // a second pass runs on the copied va_list, since the first pass has used up arguments.
        if (needed >= int(sizeof local) && int64_t(needed) + 1 <= CharVector::kMaxCapacity) {
            large.resize(size_t(needed) + 1);
            needed = std::vsnprintf(large.data(), large.size(), format, again);
            text = large.data();
        }
    }
    va_end(again);
    va_end(arguments);
    // A negative result from vsnprintf or a text beyond the largest block empties the string.
    if (needed < 0 || int64_t(needed) + 1 > CharVector::kMaxCapacity ||
        !m_Chars.DroppingVector::Resize(needed + 1, false)) {
        m_Chars.Resize(0, true);
        return false;
    }
    // needed + 1 bytes copies the NUL as well.
    std::memcpy(m_Chars.GetData(), text, size_t(needed) + 1);
    return true;
}

void CCharString::ToLower()
{
    // For an empty string the data may be null, but the loop then runs zero times.
    char* data = m_Chars.GetData();
    for (int i = 0; i < GetLength(); ++i) {
        if (data[i] >= 'A' && data[i] <= 'Z')
            data[i] = char(data[i] - 'A' + 'a');
    }
}

int CCharString::Find(const char* pattern, int start) const
{
    if (pattern == nullptr)
        return -1;
    if (start < 0)
        start = 0;
    // A start at the end finds nothing, even for an empty pattern.
    if (start >= GetLength())
        return -1;
    const char* text = GetString();
    const char* found = std::strstr(text + start, pattern);
    return found == nullptr ? -1 : int(found - text);
}

int CCharString::FindChar(char c, int start) const
{
    const int length = GetLength();
    if (start < 0)
        start = 0;
    // A start equal to the length passes this check but finds nothing.
    if (start > length)
        return -1;
    const char* text = GetString();
    for (int i = start; i < length; ++i) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int CCharString::ReverseFindChar(char c, int start) const
{
    const int length = GetLength();
    if (start < 0 || start > length)
        start = length;
    const char* text = GetString();
    // A start at the length is moved to the last character. In "a/b/c", start 2 checks 'b' and
    // then '/', returning 1.
    for (int i = start < length ? start : length - 1; i >= 0; --i) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int CCharString::CountOccurrences(const char* pattern) const
{
    if (pattern == nullptr || pattern[0] == '\0')
        return 0;
    const size_t patternLength = std::strlen(pattern);
    int count = 0;
    // Each search resumes after the whole match, so "aaaa" holds "aa" twice.
    for (const char* found = std::strstr(GetString(), pattern); found != nullptr;
         found = std::strstr(found + patternLength, pattern))
        ++count;
    return count;
}

void CCharString::SetChars(const char* chars, int count, bool freeUnused)
{
    // A source inside the block is copied to a temporary first, since the resize below may move or
    // overwrite it.
    if (count > 0 && PointsInto(chars, m_Chars.GetData(), m_Chars.GetCapacity())) {
        const std::string copy(chars, size_t(count));
        SetChars(copy.data(), count, freeUnused);
        return;
    }
    // The old contents are about to be overwritten: resize without carrying them over.
    if (!m_Chars.DroppingVector::Resize(count + 1, freeUnused))
        return;
    char* data = m_Chars.GetData();
    if (count > 0)
        std::memcpy(data, chars, size_t(count));
    // The NUL is written even for count 0, so the empty result has size 1.
    data[count] = '\0';
}

}  // namespace Zephal::Core
