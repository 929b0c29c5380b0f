/*
 * Checks the formula lexer through CFormulaParser::Tokenize. Each table case tokenizes a text,
 * keeps only the tokens on channel 0 written as "TYPE:text", and compares them and the returned
 * error count with the row's expected values. The parameterized suites cover keywords, operators,
 * numbers, strings and dates, and stray characters. The plain tests pin down three things: white
 * space goes to a hidden channel, token types keep fixed numbers, and null or overlong input
 * yields no tokens and no errors.
 */
#include "Math/FormulaParser.h"
#include "support/FormulaTreeText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using Zephal::Math::CFormulaParser;
using Zephal::Math::CFormulaTokens;
using Zephal::Math::EFormulaToken;
using ZephalTest::TokenName;

namespace {
namespace ZEPHAL_UNITY_ID {

struct SLexCase
{
    std::string text;
    // The tokens the parser sees, as "TYPE:text" separated by blanks.
    std::string tokens;
    // The count Tokenize must return; one bad stretch can count more than once, as the row for
    // "'\\q'" expects 2.
    unsigned errors;
};

// Stores Tokenize's error count through errors and joins the type name and text of each channel-0
// token with single blanks. Tokens on any other channel, such as white space on channel 99, are
// skipped, so " x" gives "IDENT:x".
std::string VisibleTokens(const std::string& text, unsigned* errors)
{
    CFormulaTokens tokens;
    *errors = CFormulaParser::Tokenize(text.data(), text.size(), tokens);
    std::string result;
    for (int i = 0; i < tokens.GetSize(); ++i) {
        if (tokens[i].channel != 0)
            continue;
        if (!result.empty())
            result += ' ';
        result.append(TokenName(tokens[i].type)).append(":").append(tokens[i].text.GetString());
    }
    return result;
}

// Lets gtest name a failing case by its quoted text rather than by the struct's bytes, with
// control and high bytes escaped.
void PrintTo(const SLexCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.text);
}

class FormulaLexer : public testing::TestWithParam<SLexCase>
{
};

TEST_P(FormulaLexer, YieldsTokens)
{
    const SLexCase& c = GetParam();
    unsigned errors = 99;
    EXPECT_EQ(VisibleTokens(c.text, &errors), c.tokens) << "text: " << c.text;
    EXPECT_EQ(errors, c.errors) << "text: " << c.text;
}

const SLexCase kKeywordCases[] = {
    {"or", "OR:or", 0},
    {"||", "OR:||", 0},
    {"and", "AND:and", 0},
    {"&&", "AND:&&", 0},
    {"not", "NOT:not", 0},
    {"!", "NOT:!", 0},
    {"true false", "BOOLEAN:true BOOLEAN:false", 0},
    // Keywords are lower case only.
    {"OR", "IDENT:OR", 0},
    {"True", "IDENT:True", 0},
    {"NOT", "IDENT:NOT", 0},
    // A keyword followed by an identifier character is part of a longer name.
    {"notes orbit android trueish falsehood", "IDENT:notes IDENT:orbit IDENT:android IDENT:trueish IDENT:falsehood", 0},
    {"or1 or_ or$ or.x", "IDENT:or1 IDENT:or_ IDENT:or$ IDENT:or.x", 0},
    // Prefixes of keywords are names too.
    {"o an no tru fals", "IDENT:o IDENT:an IDENT:no IDENT:tru IDENT:fals", 0},
    {"not(", "NOT:not '(':(", 0},
    {"or(", "OR:or '(':(", 0},
};
INSTANTIATE_TEST_SUITE_P(Keywords, FormulaLexer, testing::ValuesIn(kKeywordCases));

// The longest match wins at each position: "===" becomes "==" then "=", and "=<" becomes "=" then
// "<", because no two-character "=<" exists.
const SLexCase kOperatorCases[] = {
    {"= ==", "EQUALS:= EQUALS:==", 0},
    {"!= <>", "NOTEQUALS:!= NOTEQUALS:<>", 0},
    {"< <= > >=", "LTH:< LTEQ:<= GT:> GTEQ:>=", 0},
    {"=<", "EQUALS:= LTH:<", 0},
    {"< =", "LTH:< EQUALS:=", 0},
    {"+-*/%^", "PLUS:+ MINUS:- MULT:* DIV:/ MOD:% POW:^", 0},
    {"(),", "'(':( ')':) ',':,", 0},
    {"===", "EQUALS:== EQUALS:=", 0},
    {"!!=", "NOT:! NOTEQUALS:!=", 0},
    // The vertical bar and the ampersand exist only doubled.
    {"|", "", 1},
    {"&", "", 1},
};
INSTANTIATE_TEST_SUITE_P(Operators, FormulaLexer, testing::ValuesIn(kOperatorCases));

const SLexCase kNumberCases[] = {
    {"0 123", "INTEGER:0 INTEGER:123", 0},
    {"2.5 .5", "FLOAT:2.5 FLOAT:.5", 0},
    {"1.5.5", "FLOAT:1.5 FLOAT:.5", 0},
    // No exponent: the letter starts a name.
    {"1e5", "INTEGER:1 IDENT:e5", 0},
    {"-3", "MINUS:- INTEGER:3", 0},
    // A point needs digits after it; inside a word it belongs to the name.
    {"1.", "", 1},
    {" .", "", 1},
    {"a.b", "IDENT:a.b", 0},
    {"$a_1.b2", "IDENT:$a_1.b2", 0},
};
INSTANTIATE_TEST_SUITE_P(Numbers, FormulaLexer, testing::ValuesIn(kNumberCases));

const SLexCase kStringCases[] = {
    {"'abc'", "STRING:'abc'", 0},
    {"''", "STRING:''", 0},
    // Escapes stay in the token's text as written.
    {"'it\\'s'", "STRING:'it\\'s'", 0},
    {"'\\\\ \\n \\r \\t'", "STRING:'\\\\ \\n \\r \\t'", 0},
    {"'\\u00e9\\uABCD'", "STRING:'\\u00e9\\uABCD'", 0},
    {"'say \"hi\"'", "STRING:'say \"hi\"'", 0},
    {"'\xe9\xff'", "STRING:'\xe9\xff'", 0},
    {"'\\q'", "", 2},
    {"'\\u12'", "", 1},
    {"'a\nb'", "", 2},
    {"'abc", "", 1},
    {"#2020-01-01 12:00#", "DATETIME:#2020-01-01 12:00#", 0},
    {"#a\nb#", "DATETIME:#a\nb#", 0},
    {"##", "DATETIME:##", 0},
    {"#abc", "", 1},
};
INSTANTIATE_TEST_SUITE_P(Strings, FormulaLexer, testing::ValuesIn(kStringCases));

// The NUL row builds its text with an explicit length of 3, because a literal would end at the
// NUL. Tokenize reads by length, so it still reaches the '2' after the NUL.
const SLexCase kStrayCharacterCases[] = {
    // Characters that start no token are dropped and counted; lexing goes on after them.
    {"a@b", "IDENT:a IDENT:b", 1},
    {"x @", "IDENT:x", 1},
    {"\"x\"", "IDENT:x", 2},
    {"a;b", "IDENT:a IDENT:b", 1},
    {"[1]", "INTEGER:1", 2},
    {std::string("1\0"
                 "2",
                 3),
     "INTEGER:1 INTEGER:2", 1},
    {"\x7f\x80\xff", "", 3},
    {"\v", "", 1},
};
INSTANTIATE_TEST_SUITE_P(StrayCharacters, FormulaLexer, testing::ValuesIn(kStrayCharacterCases));

// Each of the five white-space bytes becomes its own token on channel 99, which VisibleTokens
// hides, while the identifier after them stays on channel 0.
TEST(FormulaLexerTokens, WhiteSpaceIsOneHiddenTokenPerCharacter)
{
    const std::string text = " \t\n\f\rx";
    CFormulaTokens tokens;
    EXPECT_EQ(CFormulaParser::Tokenize(text.data(), text.size(), tokens), 0u);
    ASSERT_EQ(tokens.GetSize(), 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tokens[i].type, static_cast<int>(EFormulaToken::WhiteSpace));
        EXPECT_EQ(tokens[i].channel, 99);
        EXPECT_EQ(tokens[i].text.GetString(), text.substr(static_cast<std::size_t>(i), 1));
    }
    EXPECT_EQ(tokens[5].type, static_cast<int>(EFormulaToken::Ident));
    EXPECT_EQ(tokens[5].channel, 0);
}

TEST(FormulaLexerTokens, NumbersFollowTheFixedTable)
{
    // Trees and builders switch on these numbers; they must not move when the grammar changes.
    const std::pair<const char*, int> expected[] = {
        {"'s'", 6},  {"or", 7},    {"and", 8}, {"=", 9},  {"!=", 10}, {"<", 11}, {"<=", 12}, {">", 13}, {">=", 14},
        {"+", 15},   {"-", 16},    {"*", 17},  {"/", 18}, {"%", 19},  {"^", 20}, {"!", 21},  {"7", 22}, {".7", 23},
        {"#d#", 24}, {"true", 25}, {"n", 26},  {" ", 30}, {"(", 31},  {")", 32}, {",", 33}};
    // Each text must lex to exactly one token; an ASSERT failure ends the whole test at the first
    // text that does not.
    for (const auto& [text, type] : expected) {
        CFormulaTokens tokens;
        CFormulaParser::Tokenize(text, std::char_traits<char>::length(text), tokens);
        ASSERT_EQ(tokens.GetSize(), 1) << text;
        EXPECT_EQ(tokens[0].type, type) << text;
    }
}

// Both refusals return zero errors and leave the token list empty rather than partly filled, even
// though the overlong text is otherwise valid identifier characters.
TEST(FormulaLexerTokens, NullOrOverlongTextGivesNoTokens)
{
    CFormulaTokens tokens;
    EXPECT_EQ(CFormulaParser::Tokenize(nullptr, 3, tokens), 0u);
    EXPECT_EQ(tokens.GetSize(), 0);
    std::string huge(CFormulaParser::kMaxFormulaLength + 1, 'x');
    EXPECT_EQ(CFormulaParser::Tokenize(huge.data(), huge.size(), tokens), 0u);
    EXPECT_EQ(tokens.GetSize(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
