/*
 * Pins down CCharString at its edges: null and empty texts, handing raw blocks over, clipping of
 * sub-strings and prefixes, growth on append and format, replacement, searching, and number text
 * that ignores the process locale. Size counts the terminating nul and is 0 only when no block is
 * held, while length leaves the nul out, so an empty string can have size 0 or size 1. Each test
 * builds its own strings. Parameterised tables cover sub-strings and replacements, and PrintTo
 * overloads make gtest name a failing case by its texts.
 */
#include "Core/CharString.h"

#include "Support/CommaLocale.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CCharString;

// A null text holds no block (size 0) yet reads as an empty string; its copy holds a one-byte
// block with only the nul, and both compare equal to "" and to null.
TEST(CharStringTest, NullAndEmptyTextsReadAsEmpty)
{
    const CCharString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetSize(), 0);
    EXPECT_STREQ(fromNull.GetString(), "");
    EXPECT_EQ(fromNull.GetLength(), 0);

    const CCharString copy(fromNull);
    EXPECT_EQ(copy.GetSize(), 1);
    EXPECT_STREQ(copy.GetString(), "");

    for (const CCharString* s : {&fromNull, &copy}) {
        EXPECT_TRUE(s->Equals(""));
        EXPECT_TRUE(s->Equals(nullptr));
        EXPECT_FALSE(s->NotEquals(nullptr));
        EXPECT_TRUE(*s == CCharString(""));
    }
    // Unlike null, an empty literal allocates the nul byte.
    const CCharString empty("");
    EXPECT_EQ(empty.GetSize(), 1);
}

// Replacing "first text" by "x" leaves size 2, the letter plus its nul; a null text then releases
// the block outright.
TEST(CharStringTest, SetStringDropsTheOldTextAndNullFreesTheBlock)
{
    CCharString s("first text");
    s.SetString("x");
    EXPECT_STREQ(s, "x");
    EXPECT_EQ(s.GetSize(), 2);
    s.SetString(nullptr);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    s = "again";
    EXPECT_STREQ(s, "again");
    CCharString other;
    other = s;
    EXPECT_TRUE(other == s);
    // Assigning the string to itself through a const reference must not free the text before it is
    // copied.
    const CCharString& same = other;
    other = same;  // self-assignment keeps the text
    EXPECT_STREQ(other, "again");
}

// With true the string keeps the caller's block as it is (capacity 4 for "abc" and its nul) and
// becomes its owner; with false it copies, so the local array stays the caller's.
TEST(CharStringTest, AdoptingConstructorTakesOrCopiesTheBuffer)
{
    char* owned = new char[4];
    std::strcpy(owned, "abc");
    CCharString adopted(owned, true);
    EXPECT_EQ(adopted.GetString(), owned);
    EXPECT_EQ(adopted.GetCapacity(), 4);

    char local[] = "def";
    CCharString copied(local, false);
    EXPECT_NE(copied.GetString(), local);
    EXPECT_STREQ(copied, "def");

    // Adopting null leaves the string without a block.
    CCharString none(static_cast<char*>(nullptr), true);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST(CharStringTest, AttachDetachAndDuplicateHandOverBlocks)
{
    CCharString s("old");
    char* buffer = new char[6];
    std::strcpy(buffer, "hello");
    // Attach drops "old" and takes the 6-byte block, size and capacity both 6; Detach hands the
    // same pointer back and leaves no block, so the caller must delete[] it.
    s.Attach(buffer);
    EXPECT_EQ(s.GetSize(), 6);
    EXPECT_EQ(s.GetCapacity(), 6);
    char* detached = s.Detach();
    EXPECT_EQ(detached, buffer);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_STREQ(s, "");
    delete[] detached;

    // Detaching with no block answers null, and Duplicate of an empty string still returns a fresh
    // one-byte "" that the caller owns.
    EXPECT_EQ(s.Detach(), nullptr);
    s.Attach(nullptr);
    EXPECT_EQ(s.GetCapacity(), 0);
    char* single = s.Duplicate();
    EXPECT_STREQ(single, "");
    delete[] single;
    s = "dup";
    char* dup = s.Duplicate();
    EXPECT_STREQ(dup, "dup");
    EXPECT_NE(dup, s.GetString());
    delete[] dup;
}

// One GetSubString case: source, start and end indices with the end included, and the expected
// text and size.
struct SubStringCase
{
    const char* source;
    int start;
    int end;
    const char* expected;
    int expectedSize;
};

// Lets gtest print a case as its source and range.
void PrintTo(const SubStringCase& c, std::ostream* out)
{
    *out << "'" << c.source << "' " << c.start << ".." << c.end;
}

class SubStringTest : public ::testing::TestWithParam<SubStringCase>
{
};

TEST_P(SubStringTest, ClipsToTheSource)
{
    const SubStringCase c = GetParam();
    // Starts with other text so each case proves the output is replaced, not appended to.
    CCharString out("previous contents");
    CCharString(c.source).GetSubString(c.start, c.end, out);
    EXPECT_STREQ(out, c.expected);
    EXPECT_EQ(out.GetSize(), c.expectedSize);
}

// The end index is included and clipped: "xyz" from 1 to 100 gives "yz" (size 3), and 0 to 0 gives
// "x"; a start below 0 is raised to 0, while a start at or past the end, or an end before the
// start, leaves the output with no block.
INSTANTIATE_TEST_SUITE_P(Table, SubStringTest,
                         ::testing::Values(SubStringCase{"xyz", 1, 100, "yz", 3}, SubStringCase{"xyz", 0, 0, "x", 2},
                                           SubStringCase{"xyz", 3, 5, "", 0},  // start at the end: freed
                                           SubStringCase{"xyz", 9, 12, "", 0},
                                           SubStringCase{"xyz", 2, 1, "", 0},     // empty range
                                           SubStringCase{"xyz", -4, 1, "xy", 3},  // negative start
                                           SubStringCase{"", 0, 0, "", 0}));

// AssignLeft keeps at most count characters, all three of "xyz" for 100; a zero or negative count
// frees the output's block.
TEST(CharStringTest, AssignLeftClipsAndEmptiesForNonPositiveCounts)
{
    CCharString out;
    out.AssignLeft(CCharString("xyz"), 100, true);
    EXPECT_STREQ(out, "xyz");
    EXPECT_EQ(out.GetLength(), 3);
    out.AssignLeft(CCharString("xyz"), 2, true);
    EXPECT_STREQ(out, "xy");
    for (int count : {0, -5}) {
        out.AssignLeft(CCharString("xyz"), count, true);
        EXPECT_EQ(out.GetSize(), 0);
        EXPECT_EQ(out.GetCapacity(), 0);
    }
    // Taking a prefix or sub-string of the string itself must read the source before overwriting
    // it: "abcdef" gives "abc", then index 1 to 1 gives "b".
    CCharString self("abcdef");
    self.AssignLeft(self, 3, true);
    EXPECT_STREQ(self, "abc");
    self.AssignSubString(self, 1, 1, true);
    EXPECT_STREQ(self, "b");
}

// Positions 0 through the length are valid, the last one being the nul; anything outside, -1
// included, answers null, and even a default string yields a pointer to a nul.
TEST(CharStringTest, GetCharPointerCoversTheTextAndItsNul)
{
    const CCharString s("ab");
    EXPECT_EQ(*s.GetCharPointer(0), 'a');
    EXPECT_EQ(*s.GetCharPointer(2), '\0');
    EXPECT_EQ(s.GetCharPointer(3), nullptr);
    EXPECT_EQ(s.GetCharPointer(-1), nullptr);
    const CCharString empty;
    ASSERT_NE(empty.GetCharPointer(0), nullptr);
    EXPECT_EQ(*empty.GetCharPointer(0), '\0');
}

// Ordering follows the texts byte by byte; a null pointer equals only a string without text, and a
// string without text sorts before any text.
TEST(CharStringTest, ComparisonsAreThoseOfTheTexts)
{
    const CCharString a("apple");
    const CCharString b("banana");
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == "apple");
    EXPECT_TRUE(a != "Apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE("Apple" != a);
    EXPECT_FALSE(a == static_cast<const char*>(nullptr));
    EXPECT_TRUE(CCharString() == static_cast<const char*>(nullptr));
    EXPECT_TRUE(CCharString() < a);
}

// Null and empty appends allocate nothing; 100 appends of "ab" must keep all 200 characters, with
// the capacity staying a multiple of 4.
TEST(CharStringTest, AppendingGrowsByHalfAndKeepsTheText)
{
    CCharString s;
    s.Append(nullptr);
    s.Append("");
    EXPECT_EQ(s.GetSize(), 0);  // nothing appended
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(s.Append("ab"));
        expected += "ab";
    }
    EXPECT_EQ(s.GetString(), expected);
    EXPECT_EQ(s.GetLength(), 200);
    EXPECT_EQ(s.GetCapacity() % 4, 0);

    // Appending an empty string does allocate the nul (size 1), and AppendBuffer copies an
    // embedded nul too, so the length counts all 3 bytes.
    CCharString t;
    t.AppendString(CCharString());
    EXPECT_EQ(t.GetSize(), 1);
    t.AppendBuffer("x\0y", 3);
    EXPECT_EQ(t.GetLength(), 3);
    EXPECT_EQ(std::memcmp(t.GetString(), "x\0y", 4), 0);

    // Appending the string to itself, then its own tail from index 1, must survive the block
    // moving: "ab" becomes "abab", then "ababbab".
    CCharString self("ab");
    self.AppendString(self);
    self.Append(self.GetString() + 1);
    EXPECT_STREQ(self, "ababbab");
}

// Every refused append leaves "keep" and its length 4 unchanged; a null buffer with a positive
// count is refused just as a negative count is.
TEST(CharStringTest, AppendRefusesNegativeCounts)
{
    CCharString s("keep");
    EXPECT_FALSE(s.AppendBuffer("xx", -1));
    EXPECT_FALSE(s.AppendBuffer(nullptr, 2));
    EXPECT_FALSE(s.AppendBuffer("x", INT_MAX));  // beyond the largest block: refused before allocating
    EXPECT_FALSE(s.AppendBuffer("x", INT_MAX - 4));
    EXPECT_STREQ(s, "keep");
    EXPECT_EQ(s.GetLength(), 4);
}

// The position is where the inserted text starts, from 0 up to the length; outside that range, or
// with a null text, the source stays as it was.
TEST(CharStringTest, InsertPlacesTextBeforeThePosition)
{
    struct Case
    {
        const char* source;
        const char* text;
        int position;
        const char* expected;
    } cases[] = {
        {"world", "hello ", 0, "hello world"},
        {"ac", "b", 1, "abc"},
        {"ab", "c", 2, "abc"},
        {"ab", "c", 3, "ab"},
        {"ab", "c", -1, "ab"},
        {"ab", nullptr, 1, "ab"},
        {"", "x", 0, "x"},
    };
    for (const Case& c : cases) {
        CCharString s(c.source);
        s.Insert(c.text, c.position);
        EXPECT_STREQ(s, c.expected) << c.source << " @" << c.position;
    }
    // Inserting the string into itself at 1 must copy the text before moving it: "ab" becomes
    // "aabb".
    CCharString self("ab");
    self.Insert(self.GetString(), 1);
    EXPECT_STREQ(self, "aabb");
}

struct ReplaceCase
{
    const char* source;
    const char* pattern;
    const char* replacement;
    int count;
    const char* expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* out)
{
    *out << "'" << c.source << "' '" << (c.pattern ? c.pattern : "(null)") << "' -> '"
         << (c.replacement ? c.replacement : "(null)") << "'";
}

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase>
{
};

// After any replacement the block must be exactly the result plus its nul, 8 bytes for "a::b::c".
TEST_P(ReplaceTest, ReplacesNonOverlappingOccurrencesLeftToRight)
{
    const ReplaceCase c = GetParam();
    CCharString s(c.source);
    EXPECT_EQ(s.Replace(c.pattern, c.replacement), c.count);
    EXPECT_STREQ(s, c.expected);
    if (c.count > 0 && c.expected[0] != '\0') {
        EXPECT_EQ(s.GetCapacity(), int(std::strlen(c.expected)) + 1);
    }
}

// Matches are taken left to right without overlap: "qqqq" with "qq" to "q" replaces twice, and
// "aaa" with "aa" replaces once, leaving "ba"; an empty or null pattern replaces nothing, and a
// null replacement deletes.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceTest,
    ::testing::Values(ReplaceCase{"xyz", "w", "v", 0, "xyz"}, ReplaceCase{"a.b.c", ".", "::", 2, "a::b::c"},
                      ReplaceCase{"qqqq", "qq", "q", 2, "qq"}, ReplaceCase{"aaa", "aa", "b", 1, "ba"},
                      ReplaceCase{"$x$", "$", "<dollar>", 2, "<dollar>x<dollar>"},
                      ReplaceCase{"abc", "", "z", 0, "abc"}, ReplaceCase{"abc", nullptr, "z", 0, "abc"},
                      ReplaceCase{"abc", "b", nullptr, 1, "ac"}, ReplaceCase{"", "a", "b", 0, ""}));

// When the result would be empty the block is released rather than kept as a lone nul.
TEST(CharStringTest, ReplacingEverythingByNothingFreesTheBlock)
{
    CCharString s("qqq");
    EXPECT_EQ(s.Replace("q", ""), 3);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_STREQ(s, "");
}

// Counting resumes after each match, so "qqqqq" holds two "qq", not four.
TEST(CharStringTest, CountOccurrencesSkipsThePatternLength)
{
    EXPECT_EQ(CCharString("qqqq").CountOccurrences("qq"), 2);
    EXPECT_EQ(CCharString("qqqqq").CountOccurrences("qq"), 2);
    EXPECT_EQ(CCharString("a;b;c").CountOccurrences(";"), 2);
    EXPECT_EQ(CCharString("abc").CountOccurrences(""), 0);
    EXPECT_EQ(CCharString("abc").CountOccurrences(nullptr), 0);
    EXPECT_EQ(CCharString().CountOccurrences("a"), 0);
}

// Truncate keeps at most the given length: 10 leaves "abcdef" and 3 gives size 4; 0 or a negative
// length leaves an empty one-byte block, and a string with no block stays without one.
TEST(CharStringTest, TruncateKeepsAPrefixAndClampsNegativeLengths)
{
    CCharString s("abcdef");
    s.Truncate(10, true);
    EXPECT_STREQ(s, "abcdef");
    s.Truncate(3, false);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(s.GetSize(), 4);
    s.Truncate(0, true);
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_STREQ(s, "");
    CCharString negative("abc");
    negative.Truncate(-7, true);
    EXPECT_EQ(negative.GetSize(), 1);
    EXPECT_STREQ(negative, "");
    CCharString noBlock;
    noBlock.Truncate(-1, true);
    noBlock.Truncate(0, true);
    EXPECT_EQ(noBlock.GetSize(), 0);
}

// Clear(false) keeps the block and Clear(true) releases it; Reserve(n) makes room for n characters
// plus the nul and keeps the text, a smaller reserve does not cut it, and an impossible one fails
// with the text intact.
TEST(CharStringTest, ClearAndReserve)
{
    CCharString s("some text here");
    s.Clear(false);
    EXPECT_STREQ(s, "");
    EXPECT_GT(s.GetCapacity(), 0);
    s.Clear(true);
    EXPECT_EQ(s.GetCapacity(), 0);

    CCharString r;
    ASSERT_TRUE(r.Reserve(50, false));
    EXPECT_GE(r.GetCapacity(), 51);
    EXPECT_EQ(r.GetSize(), 1);
    EXPECT_STREQ(r, "");
    CCharString kept("abc");
    ASSERT_TRUE(kept.Reserve(100, false));
    EXPECT_STREQ(kept, "abc");
    EXPECT_GE(kept.GetCapacity(), 101);
    ASSERT_TRUE(kept.Reserve(1, true));  // below the length: the text stays
    EXPECT_STREQ(kept, "abc");
    EXPECT_FALSE(kept.Reserve(INT_MAX, false));
    EXPECT_STREQ(kept, "abc");
}

// A result that fits the reserved room is written in place, so the capacity does not change.
TEST(CharStringTest, FormatFitsTheReservedRoom)
{
    CCharString s;
    ASSERT_TRUE(s.Reserve(50, false));
    const int capacity = s.GetCapacity();
    ASSERT_TRUE(s.Format("item%d", 12));
    EXPECT_STREQ(s, "item12");
    EXPECT_EQ(s.GetCapacity(), capacity);
}

// Longer results must regrow and retry: 5000 characters inside "<%s>" give length 5002, and
// arguments that point into the string itself must still be read as the old text.
TEST(CharStringTest, FormatGrowsForTextsLongerThanTheReserve)
{
    CCharString noBlock;
    ASSERT_TRUE(noBlock.Format("%s-%d", "value", 7));
    EXPECT_STREQ(noBlock, "value-7");

    const std::string longText(5000, 'z');
    CCharString small;
    ASSERT_TRUE(small.Reserve(10, false));
    ASSERT_TRUE(small.Format("<%s>", longText.c_str()));
    EXPECT_EQ(small.GetString(), "<" + longText + ">");
    EXPECT_EQ(small.GetLength(), 5002);

    CCharString self("abc");
    ASSERT_TRUE(self.Format("%s-%s-%s", self.GetString(), self.GetString(), longText.c_str()));
    EXPECT_EQ(self.GetString(), "abc-abc-" + longText);

    // Room for 3 characters against a 4-character result makes the first attempt miss by one byte.
    CCharString exact;
    ASSERT_TRUE(exact.Reserve(3, false));
    ASSERT_TRUE(exact.Format("%s", "abcd"));  // one more than the room
    EXPECT_STREQ(exact, "abcd");
}

// A null format fails and also empties the previous text.
TEST(CharStringTest, FormatRejectsANullFormat)
{
    CCharString s("old");
    EXPECT_FALSE(s.Format(nullptr));
    EXPECT_STREQ(s, "");
}

TEST(CharStringTest, FormatAndToDoubleUseTheCLocale)
{
    const Zephal::TestSupport::CCommaLocale comma;
    // Skipped rather than failed where no such locale exists.
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be had here";
    char separator[8];
    std::snprintf(separator, sizeof separator, "%.1f", 0.5);
    ASSERT_STREQ(separator, "0,5");  // the process really uses a comma now
    CCharString s;
    ASSERT_TRUE(s.Format("%.2f", 2.5));
    EXPECT_STREQ(s, "2.50");
    double value = 0;
    EXPECT_TRUE(CCharString("2.5xyz").ToDouble(value));
    EXPECT_EQ(value, 2.5);
}

// Text with no leading number fails and leaves the value untouched; exponents are read, "-1e3"
// giving -1000.
TEST(CharStringTest, ToDoubleNeedsAtLeastOneCharacter)
{
    double value = 9;
    EXPECT_FALSE(CCharString("abc").ToDouble(value));
    EXPECT_FALSE(CCharString().ToDouble(value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(CCharString("-1e3").ToDouble(value));
    EXPECT_EQ(value, -1000);
}

// Only A to Z change; digits, blanks and non-ASCII bytes are left alone.
TEST(CharStringTest, ToLowerFoldsAsciiLettersOnly)
{
    CCharString s("MiXeD 123 \xC3\x89");
    s.ToLower();
    EXPECT_STREQ(s, "mixed 123 \xC3\x89");
    CCharString empty;
    empty.ToLower();
    EXPECT_STREQ(empty, "");
}

// Find starts at the given index and raises a negative start to 0; a start past the last possible
// match, a pattern that never occurs or a null pattern answers -1.
TEST(CharStringTest, FindAndCharacterSearches)
{
    const CCharString s("abcabc");
    EXPECT_EQ(s.Find("bc", 0), 1);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("bc", 5), -1);
    EXPECT_EQ(s.Find("bc", 6), -1);
    EXPECT_EQ(s.Find("zz", 0), -1);
    EXPECT_EQ(s.Find(nullptr, 0), -1);
    EXPECT_EQ(s.Find("a", -3), 0);

    // FindChar at 6, the length, or at any index beyond it finds nothing.
    EXPECT_EQ(s.FindChar('c', 0), 2);
    EXPECT_EQ(s.FindChar('c', 3), 5);
    EXPECT_EQ(s.FindChar('c', 6), -1);
    EXPECT_EQ(s.FindChar('c', 7), -1);
    EXPECT_EQ(s.FindChar('z', 0), -1);

    // ReverseFindChar searches backwards from the index, that index included; -1 or an index past
    // the end starts at the last character, and an empty string answers -1.
    EXPECT_EQ(s.ReverseFindChar('a', 5), 3);
    EXPECT_EQ(s.ReverseFindChar('a', 2), 0);
    EXPECT_EQ(s.ReverseFindChar('a', 0), 0);
    EXPECT_EQ(s.ReverseFindChar('c', -1), 5);  // from the end
    EXPECT_EQ(s.ReverseFindChar('c', 99), 5);
    EXPECT_EQ(s.ReverseFindChar('z', 3), -1);
    EXPECT_EQ(CCharString().ReverseFindChar('a', 0), -1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
