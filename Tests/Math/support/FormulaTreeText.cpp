/*
 * ParseToText runs CFormulaParser and returns an error marker carrying the result number when no
 * tree comes out. Otherwise TreeText walks the tree recursively and names each node either by its
 * own text or by TokenName.
 */
#include "support/FormulaTreeText.h"

#include <array>

using Zephal::Math::CFormulaNode;
using Zephal::Math::CFormulaParser;
using Zephal::Math::EFormulaParseResult;
using Zephal::Math::EFormulaToken;

namespace ZephalTest {

std::string TokenName(int type)
{
    // The array is indexed by the numeric token type, so its order and size must follow the
    // parser's numbering.
    static const std::array<const char*, 34> names = {"<invalid>",     "<EOR>",    "<DOWN>",    "<UP>",
                                                      "PARAM",         "NEGATE",   "STRING",    "OR",
                                                      "AND",           "EQUALS",   "NOTEQUALS", "LTH",
                                                      "LTEQ",          "GT",       "GTEQ",      "PLUS",
                                                      "MINUS",         "MULT",     "DIV",       "MOD",
                                                      "POW",           "NOT",      "INTEGER",   "FLOAT",
                                                      "DATETIME",      "BOOLEAN",  "IDENT",     "EscapeSequence",
                                                      "UnicodeEscape", "HexDigit", "WS",        "'('",
                                                      "')'",           "','"};
    // Type -1 is reported as end of input.
    if (type == -1)
        return "EOF";
    // Numbers with no entry print as "?" followed by the number; for example, 40 gives "?40".
    if (type < 0 || type >= static_cast<int>(names.size()))
        return std::string("?").append(std::to_string(type));
    return names[static_cast<std::size_t>(type)];
}

std::string TreeText(const CFormulaNode& node)
{
    auto type = static_cast<EFormulaToken>(node.GetType());
    bool isCall = type == EFormulaToken::Ident;
    bool isLiteral = type == EFormulaToken::Integer || type == EFormulaToken::Float || type == EFormulaToken::String ||
                     type == EFormulaToken::DateTime || type == EFormulaToken::Boolean;
    std::string text = isCall || isLiteral ? node.GetText() : TokenName(node.GetType());
    // Without this case an identifier under PARAM would recurse as a call and print as PARAM(x()).
    if (type == EFormulaToken::Param && node.GetChildCount() == 1 && node.GetChild(0)->GetChildCount() == 0)
        return text + "(" + node.GetChild(0)->GetText() + ")";
    // Identifiers always get parentheses, so a call without arguments still prints as f().
    if (node.GetChildCount() == 0 && !isCall)
        return text;
    text += "(";
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (i > 0)
            text += ',';
        text += TreeText(*node.GetChild(i));
    }
    return text + ")";
}

std::string ParseToText(const char* text)
{
    CFormulaParser parser;
    EFormulaParseResult result = parser.Parse(text);
    if (parser.GetTree() == nullptr)
        return "<error " + std::to_string(static_cast<int>(result)) + ">";
    return TreeText(*parser.GetTree());
}

}  // namespace ZephalTest
