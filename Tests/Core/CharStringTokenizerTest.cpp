/*
 * Checks the delimiter tokenizer over a CCharString, which works like a cursor. First or Last puts
 * it on an end token, and Next and Previous move it one token. IsEnd reports when it has left the
 * tokens, and GetToken reads the current one. Each delimiter separates two tokens, so leading,
 * trailing and doubled delimiters give empty tokens, while an empty source gives none. A backwards
 * walk must give the forwards tokens in reverse, and stepping off either end leaves the cursor at
 * the end until First or Last restarts it.
 */
#include "Core/CharStringTokenizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CCharString;
using Zephal::Core::CCharStringTokenizer;

// Collects every token from First to the end. The check after the loop expects GetToken to read as
// the empty text once the cursor has passed the last token.
std::vector<std::string> WalkForwards(const char* text, char delimiter)
{
    const CCharString source(text);
    CCharStringTokenizer tokenizer(source, delimiter);
    std::vector<std::string> tokens;
    for (tokenizer.First(); !tokenizer.IsEnd(); tokenizer.Next())
        tokens.push_back(tokenizer.GetToken().GetString());
    EXPECT_STREQ(tokenizer.GetToken(), "");
    return tokens;
}

std::vector<std::string> WalkBackwards(const char* text, char delimiter)
{
    const CCharString source(text);
    CCharStringTokenizer tokenizer(source, delimiter);
    std::vector<std::string> tokens;
    for (tokenizer.Last(); !tokenizer.IsEnd(); tokenizer.Previous())
        tokens.push_back(tokenizer.GetToken().GetString());
    return tokens;
}

using Tokens = std::vector<std::string>;

struct WalkCase
{
    const char* text;
    Tokens forwards;
};

TEST(CharStringTokenizerTest, WalksInBothDirections)
{
    // Each delimiter adds a token, so ',' gives two empty tokens and ',,' gives three, while the
    // empty source gives none. The backwards expectation is built from the forwards list, so one
    // column covers both directions.
    const WalkCase cases[] = {
        {"p,,q,", {"p", "", "q", ""}},
        {",p", {"", "p"}},
        {"p", {"p"}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {"alpha,beta,gamma", {"alpha", "beta", "gamma"}},
        {"", {}},
    };
    for (const WalkCase& c : cases) {
        EXPECT_EQ(WalkForwards(c.text, ','), c.forwards) << "'" << c.text << "'";
        const Tokens backwards(c.forwards.rbegin(), c.forwards.rend());
        EXPECT_EQ(WalkBackwards(c.text, ','), backwards) << "'" << c.text << "'";
    }
}

TEST(CharStringTokenizerTest, EmptySourceEndsAtOnce)
{
    const CCharString source;
    CCharStringTokenizer tokenizer(source, ',');
    tokenizer.First();
    EXPECT_TRUE(tokenizer.IsEnd());
    tokenizer.Last();
    EXPECT_TRUE(tokenizer.IsEnd());
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsEnd());
}

TEST(CharStringTokenizerTest, ReversingRereadsTheCurrentTokenFromTheOtherSide)
{
    const CCharString source("p,q,r");
    CCharStringTokenizer tokenizer(source, ',');
    tokenizer.First();
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken(), "q");
    tokenizer.Previous();
    EXPECT_STREQ(tokenizer.GetToken(), "p");
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken(), "q");
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken(), "r");
    EXPECT_FALSE(tokenizer.IsEnd());
    // Previous from 'r' gives 'q'. Two more steps pass 'p' and leave the front, which counts as
    // the end just as running off the back does.
    tokenizer.Previous();
    EXPECT_STREQ(tokenizer.GetToken(), "q");
    tokenizer.Previous();
    tokenizer.Previous();
    EXPECT_TRUE(tokenizer.IsEnd());
    tokenizer.First();  // restarts
    EXPECT_FALSE(tokenizer.IsEnd());
    EXPECT_STREQ(tokenizer.GetToken(), "p");
}

TEST(CharStringTokenizerTest, ReversingAcrossEmptyTokensAndLeadingDelimiter)
{
    const CCharString source(",a,,b");
    CCharStringTokenizer tokenizer(source, ',');
    tokenizer.Last();
    EXPECT_STREQ(tokenizer.GetToken(), "b");
    // The doubled delimiter in the middle reads as an empty token in this direction too.
    tokenizer.Previous();
    EXPECT_STREQ(tokenizer.GetToken(), "");
    tokenizer.Previous();
    EXPECT_STREQ(tokenizer.GetToken(), "a");
    tokenizer.Previous();
    EXPECT_STREQ(tokenizer.GetToken(), "");  // before the leading delimiter
    EXPECT_FALSE(tokenizer.IsEnd());
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken(), "a");
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken(), "");
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken(), "b");
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsEnd());
}

TEST(CharStringTokenizerTest, SteppingPastTheEndStaysAtTheEnd)
{
    const CCharString source("x,y");
    CCharStringTokenizer tokenizer(source, ',');
    tokenizer.First();
    // Five steps from the first of two tokens overshoot by three, and the cursor stays at the end
    // rather than failing.
    for (int i = 0; i < 5; ++i)
        tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsEnd());
    EXPECT_STREQ(tokenizer.GetToken(), "");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
