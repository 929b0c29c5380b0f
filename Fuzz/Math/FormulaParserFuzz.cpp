// Feeds arbitrary bytes to the formula lexer and parser: they must never crash, leak or hand out
// a tree that breaks the parser's own rules.
#include "Math/FormulaParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using Zephal::Math::CFormulaNode;
using Zephal::Math::CFormulaParser;
using Zephal::Math::EFormulaParseResult;
using Zephal::Math::EFormulaToken;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every node of a valid tree is a token type the parser can put there, with the right arity.
int CheckNode(const CFormulaNode& node, int depth)
{
    Check(depth <= CFormulaParser::kMaxTreeDepth);
    auto type = static_cast<EFormulaToken>(node.GetType());
    int count = node.GetChildCount();
    switch (type) {
    case EFormulaToken::Param:
        Check(count == 1 && node.GetChild(0)->GetType() == static_cast<int>(EFormulaToken::Ident));
        Check(node.GetChild(0)->GetChildCount() == 0);
        return depth + 1;
    case EFormulaToken::Negate:
    case EFormulaToken::Not:
        Check(count == 1);
        break;
    case EFormulaToken::Ident:
        break;
    case EFormulaToken::String:
    case EFormulaToken::Integer:
    case EFormulaToken::Float:
    case EFormulaToken::DateTime:
    case EFormulaToken::Boolean:
        Check(count == 0);
        break;
    default:
        Check(type >= EFormulaToken::Or && type <= EFormulaToken::Pow);
        Check(count == 2);
        break;
    }
    int deepest = depth;
    for (int i = 0; i < count; ++i) {
        int reached = CheckNode(*node.GetChild(i), depth + 1);
        deepest = reached > deepest ? reached : deepest;
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = data != nullptr ? reinterpret_cast<const char*>(data) : "";
    CFormulaParser bytes;
    EFormulaParseResult result = bytes.Parse(text, size);
    Check((result == EFormulaParseResult::Valid) == (bytes.GetTree() != nullptr));
    if (bytes.GetTree() != nullptr)
        CheckNode(*bytes.GetTree(), 1);

    // The same bytes as a C string end at the first NUL.
    if (result == EFormulaParseResult::EmbeddedNul) {
        std::string terminated(text, size);
        CFormulaParser cstring;
        if (cstring.Parse(terminated.c_str()) == EFormulaParseResult::Valid)
            CheckNode(*cstring.GetTree(), 1);
        Zephal::Math::CFormulaTokens tokens;
        CFormulaParser::Tokenize(text, size, tokens);
    }
    return 0;
}
