// The text a key event carries: UTF-8 read into at most kCapacity characters, hostile bytes read as
// U+FFFD, nothing read or written past the cap; and the text an event made by hand types.
#include "Desktop/Views/ViewEvent.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;

std::vector<char32_t> Characters(const CKeyText& text)
{
    return std::vector<char32_t>(text.begin(), text.end());
}

struct CUTF8Case
{
    const char* name;
    std::string bytes;
    std::vector<char32_t> read;
};

class KeyTextFromUTF8 : public ::testing::TestWithParam<CUTF8Case>
{
};

TEST_P(KeyTextFromUTF8, ReadsTheCharactersUpToTheCap)
{
    // The bytes sit in a buffer of their exact size, so a read past them shows under ASan.
    const std::string& bytes = GetParam().bytes;
    const std::vector<char> exact(bytes.begin(), bytes.end());
    const CKeyText text = CKeyText::FromUTF8(std::string_view(exact.data(), exact.size()));
    EXPECT_EQ(Characters(text), GetParam().read);
    EXPECT_LE(text.GetLength(), CKeyText::kCapacity);
    EXPECT_EQ(text[text.GetLength()], 0u);
}

const char32_t R = 0xFFFD;

std::vector<char32_t> Repeated(char32_t character, std::size_t count, std::vector<char32_t> tail = {})
{
    std::vector<char32_t> result(count, character);
    result.insert(result.end(), tail.begin(), tail.end());
    return result;
}

const CUTF8Case kUTF8Cases[] = {
    {"Empty", "", {}},
    {"OneLetter", "a", {U'a'}},
    {"LetterAndCombiningAccent", "J\xCC\x81", {U'J', 0x301}},
    {"FourByteCharacter", "\xF0\x9F\x8E\xB5", {0x1F3B5}},
    {"StopsAtTheCap", std::string(40, 'x'), Repeated(U'x', CKeyText::kCapacity)},
    {"ALongCharacterLastStillFits", std::string(15, 'x') + "\xF0\x9F\x8E\xB5" + "y", Repeated(U'x', 15, {0x1F3B5})},
    {"StopsAtANulByte", std::string("ab\0cd", 5), {U'a', U'b'}},
    {"ByteThatLeadsNothing",
     "a\xFF"
     "b",
     {U'a', R, U'b'}},
    {"LeadBeyondTheLastCharacter", "\xF5\x80\x80", {R, R, R}},
    {"LoneContinuation", "\x80z", {R, U'z'}},
    {"SequenceCutShortAtTheEnd", "a\xE2\x82", {U'a', R, R}},
    {"SequenceBrokenInTheMiddle",
     "\xE2"
     "a\x82",
     {R, U'a', R}},
    {"OverlongSlash", "\xC0\xAF", {R, R}},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
    {"Surrogate", "\xED\xA0\x80", {R, R, R}},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"InvalidBytesCountTowardTheCap", std::string(40, '\xFF'), Repeated(R, CKeyText::kCapacity)},
};

INSTANTIATE_TEST_SUITE_P(Texts, KeyTextFromUTF8, ::testing::ValuesIn(kUTF8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyText, AppendKeepsToTheCapAndMendsWhatIsNoCharacter)
{
    CKeyText text;
    EXPECT_FALSE(text.Append(0));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(text.Append(0xD800));
    EXPECT_TRUE(text.Append(0x110000));
    EXPECT_TRUE(text.Append(0x10FFFF));
    EXPECT_EQ(Characters(text), (std::vector<char32_t>{R, R, 0x10FFFF}));
    while (text.GetLength() < CKeyText::kCapacity)
        EXPECT_TRUE(text.Append(U'a'));
    EXPECT_FALSE(text.Append(U'b'));
    EXPECT_EQ(text.GetLength(), CKeyText::kCapacity);
    EXPECT_EQ(text[CKeyText::kCapacity - 1], U'a');
    EXPECT_EQ(text[CKeyText::kCapacity], 0u);
}

TEST(KeyText, OneCharacterOrNone)
{
    EXPECT_EQ(Characters(CKeyText(U'\r')), std::vector<char32_t>{U'\r'});
    EXPECT_TRUE(CKeyText(char32_t(0)).IsEmpty());
    EXPECT_EQ(CKeyText(U'a'), CKeyText::FromUTF8("a"));
    EXPECT_FALSE(CKeyText(U'a') == CKeyText::FromUTF8("ab"));
}

TEST(KeyText, TakeUTF8CharacterTakesOneCharacterOrOneBadByte)
{
    std::string_view text("\xC3\xA9\xC3"
                          "b");
    EXPECT_EQ(TakeUTF8Character(text), 0xE9u);
    EXPECT_EQ(text.size(), 2u);
    EXPECT_EQ(TakeUTF8Character(text), R);
    EXPECT_EQ(text, "b");
    EXPECT_EQ(TakeUTF8Character(text), U'b');
    EXPECT_EQ(TakeUTF8Character(text), 0u);  // nothing left: nothing taken
    EXPECT_TRUE(text.empty());
}

// An event made with a character alone (as tests and older callers make them) types that
// character; one with a text types the text.
TEST(ViewEvent, TypedTextIsTheTextOrElseTheCharacter)
{
    CViewEvent event;
    EXPECT_TRUE(event.GetTypedText().IsEmpty());
    event.m_Character = U'z';
    EXPECT_EQ(Characters(event.GetTypedText()), std::vector<char32_t>{U'z'});
    event.m_Character = 0;
    event.m_Text = CKeyText::FromUTF8("J\xCC\x81");
    EXPECT_EQ(Characters(event.GetTypedText()), (std::vector<char32_t>{U'J', 0x301}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
