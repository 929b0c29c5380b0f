#include "Math/FormulaParser.h"

#include <cstring>
#include <utility>
#include <vector>

// The generated recognisers come last: their headers define a macro for every token name.
#include "FormulaGrammar/FormulaLexer.h"
#include "FormulaGrammar/FormulaParser.h"

namespace Zephal::Math {

static_assert(static_cast<int>(EFormulaToken::Param) == PARAM);
static_assert(static_cast<int>(EFormulaToken::Negate) == NEGATE);
static_assert(static_cast<int>(EFormulaToken::String) == STRING);
static_assert(static_cast<int>(EFormulaToken::Or) == OR);
static_assert(static_cast<int>(EFormulaToken::Pow) == POW);
static_assert(static_cast<int>(EFormulaToken::Ident) == IDENT);
static_assert(static_cast<int>(EFormulaToken::WhiteSpace) == WS);
static_assert(static_cast<int>(EFormulaToken::OpenParenthesis) == T__31);
static_assert(static_cast<int>(EFormulaToken::CloseParenthesis) == T__32);
static_assert(static_cast<int>(EFormulaToken::Comma) == T__33);

namespace {

// The runtime's size hint for its token stream and parser.
constexpr ANTLR3_UINT32 kSizeHint = 1025;

extern "C" {
// The runtime prints every recognition error to stderr. Errors are counted by the recognisers
// and reported by the callers as a failed formula, so nothing is printed here.
static void IgnoreRecognitionError(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*)
{
}
}

// The runtime objects of one compilation, freed in the order they depend on each other:
// parser, token stream, lexer, input stream.
class CRecognisers
{
public:
    CRecognisers() = default;
    CRecognisers(const CRecognisers&) = delete;
    CRecognisers& operator=(const CRecognisers&) = delete;

    ~CRecognisers()
    {
        if (m_Parser != nullptr)
            m_Parser->free(m_Parser);
        if (m_Tokens != nullptr)
            m_Tokens->free(m_Tokens);
        if (m_Lexer != nullptr)
            m_Lexer->free(m_Lexer);
        if (m_Input != nullptr)
            m_Input->close(m_Input);
    }

    // Input stream over the text in place, lexer and token stream.
    bool OpenLexer(const char* text, std::size_t length)
    {
        // The stream only reads the text; its interface is not const.
        auto* data = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
        m_Input = antlr3StringStreamNew(data, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length),
                                        reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>("formula")));
        if (m_Input == nullptr)
            return false;
        m_Lexer = FormulaLexerNew(m_Input);
        if (m_Lexer == nullptr)
            return false;
        m_Lexer->pLexer->rec->displayRecognitionError = IgnoreRecognitionError;
        m_Tokens = antlr3CommonTokenStreamSourceNew(kSizeHint, TOKENSOURCE(m_Lexer));
        return m_Tokens != nullptr;
    }

    bool OpenParser()
    {
        m_Parser = FormulaParserNew(m_Tokens);
        if (m_Parser == nullptr)
            return false;
        m_Parser->pParser->rec->displayRecognitionError = IgnoreRecognitionError;
        return true;
    }

    pFormulaLexer Lexer() const { return m_Lexer; }
    pANTLR3_COMMON_TOKEN_STREAM Tokens() const { return m_Tokens; }
    pFormulaParser Parser() const { return m_Parser; }

private:
    pANTLR3_INPUT_STREAM m_Input = nullptr;
    pFormulaLexer m_Lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM m_Tokens = nullptr;
    pFormulaParser m_Parser = nullptr;
};

// The characters of a runtime string; none for a missing one.
struct CText
{
    const char* chars;
    std::size_t length;
};

CText TextOf(pANTLR3_STRING text)
{
    if (text == nullptr || text->chars == nullptr)
        return {"", 0};
    return {reinterpret_cast<const char*>(text->chars), text->len};
}

int TypeOf(ANTLR3_UINT32 type)
{
    return type == ANTLR3_TOKEN_EOF ? static_cast<int>(EFormulaToken::EndOfFile) : static_cast<int>(type);
}

// Lexes the whole text into the token stream's buffer and measures how deep its parentheses
// nest, before the parser, which recurses once per level, sees them.
int ParenthesisDepth(pANTLR3_COMMON_TOKEN_STREAM tokens)
{
    tokens->tstream->_LT(tokens->tstream, 1);
    pANTLR3_VECTOR all = tokens->getTokens(tokens);
    if (all == nullptr)
        return 0;
    int depth = 0;
    int deepest = 0;
    for (ANTLR3_UINT32 i = 0; i < all->count; ++i) {
        auto* token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        if (token == nullptr)
            continue;
        ANTLR3_UINT32 type = token->getType(token);
        if (type == static_cast<ANTLR3_UINT32>(EFormulaToken::OpenParenthesis)) {
            if (++depth > deepest)
                deepest = depth;
        } else if (type == static_cast<ANTLR3_UINT32>(EFormulaToken::CloseParenthesis) && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Copies the runtime's tree into plain nodes, without recursion. False when the tree is deeper
// than the limit.
bool CopyTree(pANTLR3_BASE_TREE source, std::unique_ptr<CFormulaNode>& result)
{
    struct CPending
    {
        pANTLR3_BASE_TREE source;
        CFormulaNode* target;
        int depth;
    };
    CText rootText = TextOf(source->getText(source));
    result = std::make_unique<CFormulaNode>(TypeOf(source->getType(source)), rootText.chars, rootText.length);
    std::vector<CPending> pending{{source, result.get(), 1}};
    while (!pending.empty()) {
        CPending node = pending.back();
        pending.pop_back();
        if (node.depth > CFormulaParser::kMaxTreeDepth)
            return false;
        ANTLR3_UINT32 count = node.source->getChildCount(node.source);
        for (ANTLR3_UINT32 i = 0; i < count; ++i) {
            auto* child = static_cast<pANTLR3_BASE_TREE>(node.source->getChild(node.source, i));
            if (child == nullptr)
                return false;
            CText text = TextOf(child->getText(child));
            CFormulaNode& copy = node.target->AddChild(TypeOf(child->getType(child)), text.chars, text.length);
            pending.push_back({child, &copy, node.depth + 1});
        }
    }
    return true;
}

}  // namespace

const CFormulaNode* CFormulaNode::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_Children[static_cast<std::size_t>(index)].get();
}

CFormulaNode& CFormulaNode::AddChild(int type, const char* text, std::size_t length)
{
    m_Children.push_back(std::make_unique<CFormulaNode>(type, text, length));
    return *m_Children.back();
}

EFormulaParseResult CFormulaParser::Parse(const char* text)
{
    if (text == nullptr)
        return Parse(nullptr, 0);
    return Parse(text, std::strlen(text));
}

EFormulaParseResult CFormulaParser::Parse(const char* text, std::size_t length)
{
    m_Tree.reset();
    m_SyntaxErrors = 0;
    m_LexicalErrors = 0;
    if (text == nullptr)
        return m_Result = EFormulaParseResult::NullText;
    if (length > kMaxFormulaLength)
        return m_Result = EFormulaParseResult::TooLong;
    if (std::memchr(text, '\0', length) != nullptr)
        return m_Result = EFormulaParseResult::EmbeddedNul;

    CRecognisers recognisers;
    if (!recognisers.OpenLexer(text, length))
        return m_Result = EFormulaParseResult::OutOfMemory;
    int parentheses = ParenthesisDepth(recognisers.Tokens());
    m_LexicalErrors = recognisers.Lexer()->pLexer->rec->state->errorCount;
    if (parentheses > kMaxParenthesisDepth)
        return m_Result = EFormulaParseResult::TooDeep;
    if (!recognisers.OpenParser())
        return m_Result = EFormulaParseResult::OutOfMemory;

    pFormulaParser parser = recognisers.Parser();
    FormulaParser_formula_return parsed = parser->formula(parser);
    m_SyntaxErrors = parser->pParser->rec->state->errorCount;
    if (m_SyntaxErrors != 0 || parsed.tree == nullptr)
        return m_Result = EFormulaParseResult::SyntaxError;
    if (!CopyTree(parsed.tree, m_Tree)) {
        m_Tree.reset();
        return m_Result = EFormulaParseResult::TooDeep;
    }
    return m_Result = EFormulaParseResult::Valid;
}

unsigned CFormulaParser::Tokenize(const char* text, std::size_t length, CFormulaTokens& tokens)
{
    tokens.Resize(0, true);
    if (text == nullptr || length > kMaxFormulaLength)
        return 0;
    CRecognisers recognisers;
    if (!recognisers.OpenLexer(text, length))
        return 0;
    pANTLR3_TOKEN_SOURCE source = TOKENSOURCE(recognisers.Lexer());
    for (;;) {
        pANTLR3_COMMON_TOKEN token = source->nextToken(source);
        if (token == nullptr || token->getType(token) == ANTLR3_TOKEN_EOF)
            break;
        if (!tokens.Resize(tokens.GetSize() + 1, false))
            break;
        CFormulaToken& added = tokens[tokens.GetSize() - 1];
        added.type = TypeOf(token->getType(token));
        added.channel = static_cast<int>(token->getChannel(token));
        pANTLR3_STRING tokenText = token->getText(token);
        added.text.Clear(false);
        if (tokenText != nullptr && tokenText->chars != nullptr)
            added.text.AppendBuffer(reinterpret_cast<const char*>(tokenText->chars), static_cast<int>(tokenText->len));
    }
    return recognisers.Lexer()->pLexer->rec->state->errorCount;
}

}  // namespace Zephal::Math
