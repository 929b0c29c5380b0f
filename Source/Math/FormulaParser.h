#pragma once
// Runs the generated formula lexer and parser over a text and hands out the syntax tree as plain
// nodes, after the parser's own objects are freed.

#include "Core/CharString.h"
#include "Core/DynamicVector.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Math {

// Token types of the formula language. The numbers are fixed: trees and builders switch on them.
enum class EFormulaToken : int
{
    EndOfFile = -1,
    Invalid = 0,
    Param = 4,
    Negate = 5,
    String = 6,
    Or = 7,
    And = 8,
    Equals = 9,
    NotEquals = 10,
    LowerThan = 11,
    LowerThanEqual = 12,
    GreaterThan = 13,
    GreaterThanEqual = 14,
    Plus = 15,
    Minus = 16,
    Mult = 17,
    Div = 18,
    Mod = 19,
    Pow = 20,
    Not = 21,
    Integer = 22,
    Float = 23,
    DateTime = 24,
    Boolean = 25,
    Ident = 26,
    EscapeSequence = 27,
    UnicodeEscape = 28,
    HexDigit = 29,
    WhiteSpace = 30,
    OpenParenthesis = 31,
    CloseParenthesis = 32,
    Comma = 33,
};

// One token as the lexer yields it; its text is the input exactly as written.
struct CFormulaToken
{
    int type = 0;
    int channel = 0;
    Core::CCharString text;
};

using CFormulaTokens = Core::TDynamicVector<CFormulaToken>;

// A node of a formula's syntax tree: its token type, its text and its children in order.
class CFormulaNode
{
public:
    CFormulaNode(int type, const char* text, std::size_t length) : m_Type(type), m_Text(text, length) {}

    int GetType() const { return m_Type; }
    const char* GetText() const { return m_Text.c_str(); }
    bool HasText() const { return !m_Text.empty(); }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    // Null when the index is out of range.
    const CFormulaNode* GetChild(int index) const;
    CFormulaNode& AddChild(int type, const char* text, std::size_t length);

private:
    int m_Type;
    std::string m_Text;
    std::vector<std::unique_ptr<CFormulaNode>> m_Children;
};

class CFormulaRecognisers;

// Why a text did or did not give a tree.
enum class EFormulaParseResult
{
    Valid,
    NullText,
    TooLong,       // longer than kMaxFormulaLength
    EmbeddedNul,   // a NUL byte inside the given length
    TooDeep,       // parentheses or the tree nest deeper than the limits below
    SyntaxError,   // the parser counted at least one error
    LexicalError,  // the parser counted none, but the lexer could not read some character
    OutOfMemory,   // the runtime could not allocate its objects
};

// One compilation of one formula, on the caller's thread. The runtime's recognisers are costly to
// create, so each thread keeps the set its last valid parse used, reset for the next parse, and
// frees it when the thread ends; results never depend on what a thread parsed before.
class CFormulaParser
{
public:
    // Longest text accepted, in bytes.
    static constexpr std::size_t kMaxFormulaLength = 1 << 16;
    // Deepest nesting of parentheses (every recursion of the parser passes one).
    static constexpr int kMaxParenthesisDepth = 100;
    // Deepest syntax tree: builders, evaluation and destruction of the result recurse this deep.
    static constexpr int kMaxTreeDepth = 500;

    // Parses a NUL-terminated text.
    EFormulaParseResult Parse(const char* text);
    // Parses `length` bytes.
    EFormulaParseResult Parse(const char* text, std::size_t length);

    // The tree of the last parse when it was valid, else null.
    const CFormulaNode* GetTree() const { return m_Tree.get(); }
    EFormulaParseResult GetResult() const { return m_Result; }
    // Errors counted by the parser and, apart, by the lexer in the last parse. Either makes the
    // formula invalid: the lexer drops what it cannot read and goes on, so a formula with a stray
    // character could otherwise still parse ("1 | 2 + 3" would silently be "2 + 3").
    unsigned GetSyntaxErrorCount() const { return m_SyntaxErrors; }
    unsigned GetLexicalErrorCount() const { return m_LexicalErrors; }
    // Where the last parse met its first error, in bytes from the text's start (the text's length
    // when the text ended too early); kNoErrorOffset when it met none or could not tell.
    static constexpr std::size_t kNoErrorOffset = static_cast<std::size_t>(-1);
    std::size_t GetErrorOffset() const { return m_ErrorOffset; }

    // Runs the lexer alone: every token up to the end of input (hidden ones included, the end
    // itself excluded). Null text or a text refused for its length gives no tokens. Returns the
    // number of lexical errors.
    static unsigned Tokenize(const char* text, std::size_t length, CFormulaTokens& tokens);

private:
    EFormulaParseResult ParseWith(CFormulaRecognisers& recognisers, const char* text, std::size_t length);

    std::unique_ptr<CFormulaNode> m_Tree;
    EFormulaParseResult m_Result = EFormulaParseResult::NullText;
    unsigned m_SyntaxErrors = 0;
    unsigned m_LexicalErrors = 0;
    std::size_t m_ErrorOffset = kNoErrorOffset;
};

}  // namespace Zephal::Math
