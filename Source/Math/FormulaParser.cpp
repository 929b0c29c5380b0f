#include "Math/FormulaParser.h"

#include <cstring>
#include <memory>
#include <new>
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

// The text being parsed and where its first error was met, which the recognisers' error report
// fills in through their shared state's user pointer.
struct CFirstError
{
    const char* text = nullptr;
    std::size_t length = 0;
    std::size_t offset = CFormulaParser::kNoErrorOffset;
};

// The byte of the text a runtime position (an 8-bit stream's positions are addresses) stands
// for; kNoErrorOffset outside the text.
std::size_t OffsetOf(const CFirstError& first, ANTLR3_MARKER position)
{
    const auto start = reinterpret_cast<ANTLR3_MARKER>(first.text);
    if (position < start || static_cast<std::size_t>(position - start) > first.length)
        return CFormulaParser::kNoErrorOffset;
    return static_cast<std::size_t>(position - start);
}

// Where the recogniser's current error lies: the start of the token the lexer could not read,
// or the token the parser did not expect, which for a missing token is the one it met instead
// (the end of the text for the end-of-input token).
std::size_t ErrorOffset(pANTLR3_BASE_RECOGNIZER recognizer, const CFirstError& first)
{
    pANTLR3_EXCEPTION exception = recognizer->state->exception;
    if (exception == nullptr)
        return CFormulaParser::kNoErrorOffset;
    if (recognizer->type == ANTLR3_TYPE_LEXER)
        return OffsetOf(first, recognizer->state->tokenStartCharIndex);
    auto* token = static_cast<pANTLR3_COMMON_TOKEN>(exception->token);
    if (exception->type == ANTLR3_MISSING_TOKEN_EXCEPTION || token == nullptr) {
        // The exception holds the token made up for the missing one; the parser still stands
        // on the one it met.
        auto* parser = static_cast<pANTLR3_PARSER>(recognizer->super);
        token = parser != nullptr && parser->tstream != nullptr ? parser->tstream->_LT(parser->tstream, 1) : nullptr;
    }
    if (token == nullptr)
        return CFormulaParser::kNoErrorOffset;
    if (token->type == ANTLR3_TOKEN_EOF)
        return first.length;
    return OffsetOf(first, token->start);
}

extern "C" {
// The runtime prints every recognition error to stderr. Errors are counted by the recognisers
// and reported by the callers as a failed formula, so nothing is printed here: only where the
// first one lies is kept.
static void RecordRecognitionError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8*)
{
    auto* first = static_cast<CFirstError*>(recognizer->state->userp);
    if (first != nullptr && first->offset == CFormulaParser::kNoErrorOffset)
        first->offset = ErrorOffset(recognizer, *first);
}
}

}  // namespace

// The runtime objects of one compilation, freed in the order they depend on each other:
// parser, token stream, lexer, input stream. A set may serve several compilations one after the
// other: creating one costs far more than a parse of a short formula (the runtime allocates and
// clears a pool of 1024 tokens for the lexer and another for the parser's tree adaptor), so
// Open and OpenParser reset a used set to the state of a fresh one instead, as far as a parse
// that went cleanly could have moved it, and ForgetErrors undoes what errors add. IsReusable says
// whether the set is back in that state.
class CFormulaRecognisers
{
public:
    CFormulaRecognisers() = default;
    CFormulaRecognisers(const CFormulaRecognisers&) = delete;
    CFormulaRecognisers& operator=(const CFormulaRecognisers&) = delete;

    ~CFormulaRecognisers()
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
        auto size = static_cast<ANTLR3_UINT32>(length);
        if (m_Input != nullptr) {
            m_Input->reuse(m_Input, data, size, StreamName());
            // The lexer's own reset starts its token factory again at the first token.
            m_Lexer->pLexer->setCharStream(m_Lexer->pLexer, m_Input);
            m_Lexer->pLexer->rec->reset(m_Lexer->pLexer->rec);
            m_Tokens->reset(m_Tokens);
            return true;
        }
        m_Input = antlr3StringStreamNew(data, ANTLR3_ENC_8BIT, size, StreamName());
        if (m_Input == nullptr)
            return false;
        m_Lexer = FormulaLexerNew(m_Input);
        if (m_Lexer == nullptr)
            return false;
        m_Lexer->pLexer->rec->displayRecognitionError = RecordRecognitionError;
        m_Tokens = antlr3CommonTokenStreamSourceNew(kSizeHint, TOKENSOURCE(m_Lexer));
        return m_Tokens != nullptr;
    }

    bool OpenParser()
    {
        if (m_Parser != nullptr)
            return ResetParser();
        m_Parser = FormulaParserNew(m_Tokens);
        if (m_Parser == nullptr)
            return false;
        m_Parser->pParser->rec->displayRecognitionError = RecordRecognitionError;
        m_StringsAtStart = m_Input->strFactory->index;
        return true;
    }

    // After a parse that met errors: undoes what the runtime's own resets leave of them, so that
    // a failed parse does not cost a new set (skin authors' typing errors and hostile skins give
    // many): the error records (exceptions, counts, flags) go, and the factory of the tokens the
    // parser made up for missing ones is reset. The texts of those tokens stay in the input's
    // string factory, which cannot give back single strings; IsReusable bounds them. False when
    // the set cannot serve again.
    bool ForgetErrors()
    {
        if (m_Lexer != nullptr)
            ClearErrors(m_Lexer->pLexer->rec->state);
        if (m_Parser == nullptr)
            return false;
        pANTLR3_RECOGNIZER_SHARED_STATE parser = m_Parser->pParser->rec->state;
        ClearErrors(parser);
        if (parser->tokFactory != nullptr)
            parser->tokFactory->reset(parser->tokFactory);
        return true;
    }

    // After a parse and ForgetErrors: whether Open and OpenParser can make this set as good as
    // new. Anything the resets do not undo fails the test: an error record left, a token factory
    // past its first pool (whose later pools the runtime frees only while it is on them), or more
    // than kMaxKeptStrings strings left in the input's string factory (each a made-up token's
    // text of a failed parse; nothing refers to them once the parse is over).
    bool IsReusable() const
    {
        if (m_Parser == nullptr)
            return false;
        pANTLR3_RECOGNIZER_SHARED_STATE lexer = m_Lexer->pLexer->rec->state;
        pANTLR3_RECOGNIZER_SHARED_STATE parser = m_Parser->pParser->rec->state;
        return IsClear(lexer) && IsClear(parser) &&
               (parser->tokFactory == nullptr || OnFirstPool(parser->tokFactory)) && OnFirstPool(lexer->tokFactory) &&
               OnFirstPool(m_Parser->adaptor->tokenFactory) &&
               m_Input->strFactory->index <= m_StringsAtStart + kMaxKeptStrings;
    }

    pFormulaLexer Lexer() const { return m_Lexer; }
    pANTLR3_COMMON_TOKEN_STREAM Tokens() const { return m_Tokens; }
    pFormulaParser Parser() const { return m_Parser; }

private:
    static constexpr ANTLR3_UINT32 kMaxKeptStrings = 256;

    static pANTLR3_UINT8 StreamName() { return reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>("formula")); }

    static bool OnFirstPool(pANTLR3_TOKEN_FACTORY factory)
    {
        return factory != nullptr && factory->thisPool == 0 && factory->maxPool == 0;
    }

    static void ClearErrors(pANTLR3_RECOGNIZER_SHARED_STATE state)
    {
        if (state->exception != nullptr)
            state->exception->freeEx(state->exception);
        state->exception = nullptr;
        state->error = ANTLR3_FALSE;
        state->failed = ANTLR3_FALSE;
        state->errorRecovery = ANTLR3_FALSE;
        state->errorCount = 0;
        state->lastErrorIndex = -1;
    }

    static bool IsClear(pANTLR3_RECOGNIZER_SHARED_STATE state)
    {
        return state->exception == nullptr && state->errorCount == 0 && !state->error && !state->failed &&
               !state->errorRecovery;
    }

    // The recogniser's flags and follow stack, the adaptor's imaginary tokens, and a new tree
    // factory: the runtime's tree factory cannot be reset, and its trees are dead once copied.
    bool ResetParser()
    {
        pANTLR3_BASE_TREE_ADAPTOR adaptor = m_Parser->adaptor;
        auto* common = static_cast<pANTLR3_COMMON_TREE_ADAPTOR>(adaptor->super);
        pANTLR3_ARBORETUM trees = antlr3ArboretumNew(adaptor->strFactory);
        if (trees == nullptr)
            return false;
        common->arboretum->close(common->arboretum);
        common->arboretum = trees;
        adaptor->tokenFactory->reset(adaptor->tokenFactory);
        m_Parser->reset(m_Parser);
        return true;
    }

    pANTLR3_INPUT_STREAM m_Input = nullptr;
    pFormulaLexer m_Lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM m_Tokens = nullptr;
    pFormulaParser m_Parser = nullptr;
    ANTLR3_UINT32 m_StringsAtStart = 0;
};

namespace {

// The recognisers a thread used last, kept for its next parse. A thread owns its own set and
// the set keeps nothing from one parse to the next that the next could see (see CFormulaRecognisers),
// so keeping it is no shared or visible state; it is freed when the thread ends.
class CRecogniserCache
{
public:
    // The kept set, or a new one (null when memory runs out); the cache stays empty until the
    // set is given back, so a parse nested in another would make its own.
    std::unique_ptr<CFormulaRecognisers> Take()
    {
        if (m_Kept != nullptr)
            return std::move(m_Kept);
        return std::unique_ptr<CFormulaRecognisers>(new (std::nothrow) CFormulaRecognisers);
    }

    // Keeps the set if it can serve again, else frees it.
    void GiveBack(std::unique_ptr<CFormulaRecognisers> recognisers)
    {
        if (recognisers->ForgetErrors() && recognisers->IsReusable())
            m_Kept = std::move(recognisers);
    }

private:
    std::unique_ptr<CFormulaRecognisers> m_Kept;
};

thread_local CRecogniserCache t_Recognisers;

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

// A tree node's text as the runtime's own getText would give it, read in place: getText makes
// a new string in the input's string factory at every call, which a reused set would pile up.
CText TextOf(pANTLR3_BASE_TREE tree)
{
    pANTLR3_COMMON_TOKEN token = tree->getToken(tree);
    if (token == nullptr)
        return {"nil", 3};
    switch (token->textState) {
    case ANTLR3_TEXT_CHARP:
        if (token->tokText.chars == nullptr)
            return {"", 0};
        return {reinterpret_cast<const char*>(token->tokText.chars),
                std::strlen(reinterpret_cast<const char*>(token->tokText.chars))};
    case ANTLR3_TEXT_STRING:
        return TextOf(token->tokText.text);
    default:
        if (token->type == ANTLR3_TOKEN_EOF)
            return {"<EOF>", 5};
        if (token->input == nullptr || token->stop < token->start)
            return {"", 0};
        // An 8-bit stream marks a token's first and last characters by their addresses.
        return {reinterpret_cast<const char*>(token->start), static_cast<std::size_t>(token->stop - token->start + 1)};
    }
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
    CText rootText = TextOf(source);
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
            CText text = TextOf(child);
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
    m_ErrorOffset = kNoErrorOffset;
    if (text == nullptr)
        return m_Result = EFormulaParseResult::NullText;
    if (length > kMaxFormulaLength)
        return m_Result = EFormulaParseResult::TooLong;
    if (std::memchr(text, '\0', length) != nullptr)
        return m_Result = EFormulaParseResult::EmbeddedNul;

    std::unique_ptr<CFormulaRecognisers> recognisers = t_Recognisers.Take();
    if (recognisers == nullptr)
        return m_Result = EFormulaParseResult::OutOfMemory;
    m_Result = ParseWith(*recognisers, text, length);
    t_Recognisers.GiveBack(std::move(recognisers));
    return m_Result;
}

EFormulaParseResult CFormulaParser::ParseWith(CFormulaRecognisers& recognisers, const char* text, std::size_t length)
{
    if (!recognisers.OpenLexer(text, length))
        return EFormulaParseResult::OutOfMemory;
    // The lexer reads the whole text before the parser starts. A character it could not read is
    // where the text goes wrong: the parser, which never sees it, may stumble elsewhere.
    CFirstError lexical{text, length};
    CFirstError syntax{text, length};
    pANTLR3_RECOGNIZER_SHARED_STATE lexerState = recognisers.Lexer()->pLexer->rec->state;
    lexerState->userp = &lexical;
    int parentheses = ParenthesisDepth(recognisers.Tokens());
    lexerState->userp = nullptr;
    m_LexicalErrors = lexerState->errorCount;
    m_ErrorOffset = lexical.offset;
    if (parentheses > kMaxParenthesisDepth)
        return EFormulaParseResult::TooDeep;
    if (!recognisers.OpenParser())
        return EFormulaParseResult::OutOfMemory;

    pFormulaParser parser = recognisers.Parser();
    pANTLR3_RECOGNIZER_SHARED_STATE parserState = parser->pParser->rec->state;
    parserState->userp = &syntax;
    FormulaParser_formula_return parsed = parser->formula(parser);
    parserState->userp = nullptr;
    m_ErrorOffset = m_LexicalErrors != 0 ? lexical.offset : syntax.offset;
    m_SyntaxErrors = parser->pParser->rec->state->errorCount;
    if (m_SyntaxErrors != 0 || parsed.tree == nullptr)
        return EFormulaParseResult::SyntaxError;
    if (m_LexicalErrors != 0)
        return EFormulaParseResult::LexicalError;
    if (!CopyTree(parsed.tree, m_Tree)) {
        m_Tree.reset();
        return EFormulaParseResult::TooDeep;
    }
    return EFormulaParseResult::Valid;
}

unsigned CFormulaParser::Tokenize(const char* text, std::size_t length, CFormulaTokens& tokens)
{
    tokens.Resize(0, true);
    if (text == nullptr || length > kMaxFormulaLength)
        return 0;
    CFormulaRecognisers recognisers;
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
