#include "Math/FormulaParser.h"
#include "support/FormulaTreeText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

using Zephal::Math::CFormulaNode;
using Zephal::Math::CFormulaParser;
using Zephal::Math::EFormulaParseResult;
using Zephal::Math::EFormulaToken;
using ZephalTest::ParseToText;

namespace {
namespace ZEPHAL_UNITY_ID {

struct STreeCase
{
    const char* text;
    const char* tree;
};

class FormulaTree : public testing::TestWithParam<STreeCase>
{
};

TEST_P(FormulaTree, HasShape)
{
    EXPECT_EQ(ParseToText(GetParam().text), GetParam().tree) << "text: " << GetParam().text;
}

const STreeCase kPrecedenceCases[] = {
    {"x or y and z", "OR(PARAM(x),AND(PARAM(y),PARAM(z)))"},
    {"x = y or z", "OR(EQUALS(PARAM(x),PARAM(y)),PARAM(z))"},
    {"w < x = y < z", "EQUALS(LTH(PARAM(w),PARAM(x)),LTH(PARAM(y),PARAM(z)))"},
    {"a && b || c", "OR(AND(PARAM(a),PARAM(b)),PARAM(c))"},
    {"a != b and c <> d", "AND(NOTEQUALS(PARAM(a),PARAM(b)),NOTEQUALS(PARAM(c),PARAM(d)))"},
    {"a <= b == c >= d", "EQUALS(LTEQ(PARAM(a),PARAM(b)),GTEQ(PARAM(c),PARAM(d)))"},
    {"a > b + c", "GT(PARAM(a),PLUS(PARAM(b),PARAM(c)))"},
    {"1 + 2 * 3 ^ 2", "PLUS(1,MULT(2,POW(3,2)))"},
    {"(1 + 2) * 3", "MULT(PLUS(1,2),3)"},
    {"x * y / z % w", "MOD(DIV(MULT(PARAM(x),PARAM(y)),PARAM(z)),PARAM(w))"},
    {"x - y - z", "MINUS(MINUS(PARAM(x),PARAM(y)),PARAM(z))"},
    {"x - (y - z)", "MINUS(PARAM(x),MINUS(PARAM(y),PARAM(z)))"},
    // "^" is left-associative and binds looser than the unary operators.
    {"2 ^ 3 ^ 2", "POW(POW(2,3),2)"},
    {"-x^2", "POW(NEGATE(PARAM(x)),2)"},
    {"2 ^ -x", "POW(2,NEGATE(PARAM(x)))"},
    {"-(-x)", "NEGATE(NEGATE(PARAM(x)))"},
    {"-2", "NEGATE(2)"},
    {"not x and y", "AND(NOT(PARAM(x)),PARAM(y))"},
    {"!(x)", "NOT(PARAM(x))"},
    {"not(x or y)", "NOT(OR(PARAM(x),PARAM(y)))"},
    {"-f(x) * 2", "MULT(NEGATE(f(PARAM(x))),2)"},
    {"((x))", "PARAM(x)"},
};
INSTANTIATE_TEST_SUITE_P(Precedence, FormulaTree, testing::ValuesIn(kPrecedenceCases));

const STreeCase kValueCases[] = {
    {"x", "PARAM(x)"},
    {"gain.left + $c_2", "PLUS(PARAM(gain.left),PARAM($c_2))"},
    {"f()", "f()"},
    {"f(x)", "f(PARAM(x))"},
    {"g(x, 1 + y, h(2))", "g(PARAM(x),PLUS(1,PARAM(y)),h(2))"},
    {"min(max(a, b), -c)", "min(max(PARAM(a),PARAM(b)),NEGATE(PARAM(c)))"},
    {"sin(2*pi/b)", "sin(DIV(MULT(2,PARAM(pi)),PARAM(b)))"},
    {"2.5", "2.5"},
    {".5", ".5"},
    {"true", "true"},
    {"'text'", "'text'"},
    {"#2020-01-01#", "#2020-01-01#"},
    {"'a' = #d# or false", "OR(EQUALS('a',#d#),false)"},
    {"\t1\n+\r2 ", "PLUS(1,2)"},
};
INSTANTIATE_TEST_SUITE_P(Values, FormulaTree, testing::ValuesIn(kValueCases));

TEST(FormulaTreeNodes, KeepTokenTypesAndTextsAsWritten)
{
    CFormulaParser parser;
    ASSERT_EQ(parser.Parse("x || y == -f(2.50)"), EFormulaParseResult::Valid);
    const CFormulaNode* root = parser.GetTree();
    EXPECT_EQ(root->GetType(), static_cast<int>(EFormulaToken::Or));
    EXPECT_STREQ(root->GetText(), "||");
    const CFormulaNode* param = root->GetChild(0);
    EXPECT_EQ(param->GetType(), static_cast<int>(EFormulaToken::Param));
    EXPECT_STREQ(param->GetText(), "PARAM");
    EXPECT_EQ(param->GetChild(0)->GetType(), static_cast<int>(EFormulaToken::Ident));
    EXPECT_STREQ(param->GetChild(0)->GetText(), "x");
    const CFormulaNode* equals = root->GetChild(1);
    EXPECT_STREQ(equals->GetText(), "==");
    const CFormulaNode* negate = equals->GetChild(1);
    EXPECT_EQ(negate->GetType(), static_cast<int>(EFormulaToken::Negate));
    EXPECT_STREQ(negate->GetText(), "NEGATE");
    const CFormulaNode* call = negate->GetChild(0);
    EXPECT_EQ(call->GetType(), static_cast<int>(EFormulaToken::Ident));
    EXPECT_STREQ(call->GetText(), "f");
    ASSERT_EQ(call->GetChildCount(), 1);
    EXPECT_EQ(call->GetChild(0)->GetType(), static_cast<int>(EFormulaToken::Float));
    EXPECT_STREQ(call->GetChild(0)->GetText(), "2.50");
    EXPECT_EQ(call->GetChild(1), nullptr);
    EXPECT_EQ(call->GetChild(-1), nullptr);
    EXPECT_EQ(parser.GetSyntaxErrorCount(), 0u);
}

TEST(FormulaTreeNodes, LexicalErrorsAreCountedApartFromSyntaxErrors)
{
    CFormulaParser parser;
    // What the lexer drops would leave a valid "x": the lexer's count alone rejects it.
    EXPECT_EQ(parser.Parse("x @ @"), EFormulaParseResult::LexicalError);
    EXPECT_EQ(parser.GetLexicalErrorCount(), 2u);
    EXPECT_EQ(parser.GetSyntaxErrorCount(), 0u);
    EXPECT_EQ(parser.GetTree(), nullptr);

    // "1." loses its only token to the lexer: the parser then sees an empty formula.
    EXPECT_EQ(parser.Parse("1."), EFormulaParseResult::SyntaxError);
    EXPECT_EQ(parser.GetLexicalErrorCount(), 1u);
    EXPECT_EQ(parser.GetSyntaxErrorCount(), 1u);
    EXPECT_EQ(parser.GetTree(), nullptr);
}

// Characters the lexer cannot read make the formula invalid wherever they stand, even where the
// tokens that remain would parse. The parser's verdict comes first: when what remains does not
// parse either, the result is a syntax error.
struct SLexicalErrorCase
{
    std::string text;
    EFormulaParseResult result;
};

void PrintTo(const SLexicalErrorCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.text);
}

class FormulaLexicalError : public testing::TestWithParam<SLexicalErrorCase>
{
};

TEST_P(FormulaLexicalError, GivesNoTree)
{
    CFormulaParser parser;
    const std::string& text = GetParam().text;
    EXPECT_EQ(parser.Parse(text.data(), text.size()), GetParam().result);
    EXPECT_EQ(parser.GetTree(), nullptr);
    EXPECT_GE(parser.GetLexicalErrorCount(), 1u);
    // The same text through the C-string entry gives the same verdict.
    EXPECT_EQ(parser.Parse(text.c_str()), GetParam().result);
}

constexpr EFormulaParseResult kLexical = EFormulaParseResult::LexicalError;
constexpr EFormulaParseResult kSyntax = EFormulaParseResult::SyntaxError;

const SLexicalErrorCase kLexicalErrorCases[] = {
    // A single bar or ampersand fails inside its rule; recovery skips what follows it too.
    {"1 | 2 + 3", kLexical},
    {"x | y", kLexical},
    {"x & y", kLexical},
    {"1 & 2", kLexical},
    {"|", kSyntax},
    {"&", kSyntax},
    {"x |", kLexical},
    // Characters that start no token.
    {"x @", kLexical},
    {"@ x", kLexical},
    {"1 + 2 \"", kLexical},
    {"x + 1 ;", kLexical},
    {"a[1]", kSyntax},
    {"{x}", kLexical},
    {"~x", kLexical},
    {"x ? 1 : 2", kSyntax},
    {"`x`", kLexical},
    {"\\x", kLexical},
    {"@", kSyntax},
    // Control characters other than the white space the language knows.
    {"1 +\x01 2", kLexical},
    {"\x7f x", kLexical},
    {"x\v", kLexical},
    {"\x1b", kSyntax},
    // Bytes from 0x80 up, outside strings and dates.
    {"x \xc3\xa9", kLexical},
    {"1 + \x80", kSyntax},
    {"\xff 2", kLexical},
    // A lone date mark, or a date or string left open.
    {"#", kSyntax},
    {"1 + #", kSyntax},
    {"x #abc", kLexical},
    {"'abc", kSyntax},
    {"x 'abc", kLexical},
    // Bad escapes and control characters inside strings.
    {"'\\q' + x", kSyntax},
    {"'\\u12' or x", kSyntax},
    {"'a\nb'", kSyntax},
    // A point with no digit after it.
    {"1..2", kLexical},
    {"1.", kSyntax},
    {"x + 1.", kSyntax},
    {"x .", kLexical},
};
INSTANTIATE_TEST_SUITE_P(Table, FormulaLexicalError, testing::ValuesIn(kLexicalErrorCases));

// Texts that give no tree, with no crash and no leak.
class FormulaSyntaxError : public testing::TestWithParam<std::string>
{
};

TEST_P(FormulaSyntaxError, GivesNoTree)
{
    CFormulaParser parser;
    EXPECT_EQ(parser.Parse(GetParam().c_str()), EFormulaParseResult::SyntaxError) << "text: " << GetParam();
    EXPECT_EQ(parser.GetTree(), nullptr);
    EXPECT_GE(parser.GetSyntaxErrorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Malformed, FormulaSyntaxError,
                         testing::Values("", " ", "\t\n", "(", ")", "()", ",", "(1", "((1)", "1)", "1 +", "1 ^", "* 2",
                                         "1 + * 2", "--x", "-not x", "not not x", "- -x", "not", "-", "x y", "x 1",
                                         "1 2", "1 2 3", "x y z w", "1e5", "1.", "f(x,)", "f(,)", "f(x", "f(", "f(x y)",
                                         "x(", "f(1)(2)", "1 (2)", "1 = = 2", "|", "&", "'abc", "#abc", "1 + 'abc", "@",
                                         "a.b(", "2 3 +", "1 < < 2", "x !", "x not y"));

TEST(FormulaParserLimits, BinaryBytesGiveNoTree)
{
    for (const char* text : {"\x01\x02\x03", "\xff\xfe", "1 + \x80", "\x80(", "(\x7f"}) {
        CFormulaParser parser;
        EXPECT_EQ(parser.Parse(text), EFormulaParseResult::SyntaxError);
        EXPECT_EQ(parser.GetTree(), nullptr);
    }
}

TEST(FormulaParserLimits, NullTextAndEmbeddedNul)
{
    CFormulaParser parser;
    EXPECT_EQ(parser.Parse(nullptr), EFormulaParseResult::NullText);
    EXPECT_EQ(parser.Parse(nullptr, 4), EFormulaParseResult::NullText);
    const char withNul[] = {'1', '+', '\0', '2'};
    EXPECT_EQ(parser.Parse(withNul, sizeof withNul), EFormulaParseResult::EmbeddedNul);
    EXPECT_EQ(parser.GetTree(), nullptr);
    // As a C string the same bytes end before the NUL.
    EXPECT_EQ(parser.Parse(withNul), EFormulaParseResult::SyntaxError);
}

TEST(FormulaParserLimits, ParenthesesNestUpToTheLimit)
{
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "x" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    CFormulaParser parser;
    EXPECT_EQ(parser.Parse(nested(CFormulaParser::kMaxParenthesisDepth).c_str()), EFormulaParseResult::Valid);
    EXPECT_EQ(parser.Parse(nested(CFormulaParser::kMaxParenthesisDepth + 1).c_str()), EFormulaParseResult::TooDeep);
    // Unclosed and far deeper: refused before the parser recurses.
    EXPECT_EQ(parser.Parse(std::string(60000, '(').c_str()), EFormulaParseResult::TooDeep);
    EXPECT_EQ(parser.Parse(("f(" + std::string(5000, '(')).c_str()), EFormulaParseResult::TooDeep);
}

TEST(FormulaParserLimits, TreesNestUpToTheLimit)
{
    // A chain of n additions nests n deep without any parenthesis.
    auto chain = [](int additions) {
        std::string text = "1";
        for (int i = 0; i < additions; ++i)
            text += "+1";
        return text;
    };
    CFormulaParser parser;
    EXPECT_EQ(parser.Parse(chain(CFormulaParser::kMaxTreeDepth - 1).c_str()), EFormulaParseResult::Valid);
    EXPECT_EQ(parser.Parse(chain(CFormulaParser::kMaxTreeDepth).c_str()), EFormulaParseResult::TooDeep);
    EXPECT_EQ(parser.GetTree(), nullptr);
    EXPECT_EQ(parser.Parse(chain(30000).c_str()), EFormulaParseResult::TooDeep);
}

TEST(FormulaParserLimits, OverlongTextIsRefused)
{
    std::string text(CFormulaParser::kMaxFormulaLength + 1, ' ');
    text[0] = 'x';
    CFormulaParser parser;
    EXPECT_EQ(parser.Parse(text.c_str()), EFormulaParseResult::TooLong);
    text.resize(CFormulaParser::kMaxFormulaLength);
    EXPECT_EQ(parser.Parse(text.c_str()), EFormulaParseResult::Valid);
}

TEST(FormulaParserLimits, AParserCanBeReused)
{
    CFormulaParser parser;
    ASSERT_EQ(parser.Parse("1 +"), EFormulaParseResult::SyntaxError);
    ASSERT_EQ(parser.Parse("a + b"), EFormulaParseResult::Valid);
    EXPECT_EQ(ZephalTest::TreeText(*parser.GetTree()), "PLUS(PARAM(a),PARAM(b))");
    EXPECT_EQ(parser.GetSyntaxErrorCount(), 0u);
    EXPECT_EQ(parser.GetResult(), EFormulaParseResult::Valid);
}

// Everything a parse reports, in one text.
std::string Outcome(const std::string& text)
{
    CFormulaParser parser;
    const EFormulaParseResult result = parser.Parse(text.c_str());
    return std::to_string(static_cast<int>(result)) + " " + std::to_string(parser.GetSyntaxErrorCount()) + " " +
           std::to_string(parser.GetLexicalErrorCount()) + " " +
           (parser.GetTree() != nullptr ? ZephalTest::TreeText(*parser.GetTree()) : "-");
}

// Each text's outcome on a thread that has parsed nothing before.
std::vector<std::string> OutcomesOnFreshThreads(const std::vector<std::string>& texts)
{
    std::vector<std::string> outcomes;
    for (const std::string& text : texts)
        std::thread([&] { outcomes.push_back(Outcome(text)); }).join();
    return outcomes;
}

// A thread keeps the runtime's recognisers from one parse to the next, also after a parse that
// failed. Whatever the thread parsed before (valid or not, with tokens the parser made up for
// missing ones, short or long enough to need more than one pool of tokens), a text gives what it
// gives on a thread that has parsed nothing yet.
TEST(FormulaParserLimits, EarlierParsesOnTheThreadChangeNothing)
{
    std::string manyTokens = "x";
    std::string manyArguments = "f(1";
    for (int i = 0; i < 600; ++i) {
        manyTokens += "+1";
        manyArguments += ",1";
    }
    manyArguments += ")";
    const std::vector<std::string> texts = {
        "x || y == -f(2.50)",
        "1 +",
        "(1",
        "((",
        "f(x,",
        "(1",
        "1 2",
        "'a' = #d# or false",
        "x @",
        manyTokens,
        "not(x or y)",
        "-x^2",
        std::string(150, '('),
        "g(x, 1 + y, h(2))",
        "",
        "1.",
        "sin(2*pi/b) - a/2",
        manyTokens + ")",
        "\t1\n+\r2 ",
        "f()",
        "min(max(a, b), -c)",
        "x | y",
        "a.b <= 1e5 != 2.5",
    };
    const std::vector<std::string> fresh = OutcomesOnFreshThreads(texts);
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(Outcome(texts[i]), fresh[i]) << "round " << round << ", text " << i;
}

// Failed parses in a row, many of them with tokens made up for missing ones (their texts pile up
// in the runtime until the thread's recognisers are made anew), keep giving what they give on a
// fresh thread, and so do the valid parses between them.
TEST(FormulaParserLimits, ManyFailedParsesInARowChangeNothing)
{
    const std::vector<std::string> texts = {"((((", "(1", "1 +", "f(x,", "a + b", "x @"};
    const std::vector<std::string> fresh = OutcomesOnFreshThreads(texts);
    for (int round = 0; round < 300; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(Outcome(texts[i]), fresh[i]) << "round " << round << ", text " << i;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
