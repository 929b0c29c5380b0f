/*
 * Turns formula text into trees of constants, functions of x, or functions of x and y. A parser
 * yields a syntax tree, and a builder walks it recursively, mapping numbers, booleans, pi,
 * variable names, operators and built-in calls to leaf and composite objects, each composite
 * owning its parts. The parametrized builders turn names and calls that the plain builder refuses
 * into placeholders registered on a parametrized function. A successful build ends by compiling
 * the root's evaluation program, passing the placeholder constants as live so that their later
 * values are read at each run.
 */
#include "Math/FormulaBuilders.h"

#include "Core/CharString.h"
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/FormulaParser.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

using Zephal::Core::CCharString;
using Zephal::Math::CFormulaNode;
using Zephal::Math::CFormulaParser;
using Zephal::Math::EFormulaParseResult;
using Zephal::Math::EFormulaToken;
using Zephal::Math::IBinaryFunction;
using Zephal::Math::IConstant;
using Zephal::Math::IFunction;

namespace {

template <class T>
using TPtr = std::unique_ptr<T>;

// The single-precision float nearest to pi.
constexpr float kPi = 3.14159265358979323846f;

// Every library function enters a formula as a fresh clone of its shared instance.
TPtr<IFunction> CloneOf(const IFunction* shared)
{
    // A composite owns and deletes its parts, so a shared instance is never placed in a tree; the
    // caller owns the clone.
    return TPtr<IFunction>(shared->Clone());
}

TPtr<IBinaryFunction> CloneOf(const IBinaryFunction* shared)
{
    return TPtr<IBinaryFunction>(shared->Clone());
}

// The built-in one-argument functions, compared with a call's name in this order.
struct CUnaryBuiltIn
{
    const char* name;
    // Returns the shared instance, which the caller then clones.
    IFunction* (*shared)();
};

// Names are matched exactly with strcmp, so "Exp" or "cosine" find nothing; such a call fails in
// the plain builders and becomes a function placeholder in the parametrized ones.
const CUnaryBuiltIn kUnaryBuiltIns[] = {
    {"exp", Zephal::Math::GetExpFunction},   {"log", Zephal::Math::GetLogFunction},
    {"cosh", Zephal::Math::GetCoshFunction}, {"sinh", Zephal::Math::GetSinhFunction},
    {"tanh", Zephal::Math::GetTanhFunction}, {"sqrt", Zephal::Math::GetSquareRootFunction},
    {"cos", Zephal::Math::GetCosFunction},   {"sin", Zephal::Math::GetSinFunction},
    {"tan", Zephal::Math::GetTanFunction},   {"floor", Zephal::Math::GetFloorFunction},
    {"ceil", Zephal::Math::GetCeilFunction}, {"round", Zephal::Math::GetRoundFunction},
    {"abs", Zephal::Math::GetAbsFunction},
};

// Returns the getter rather than the instance, so nothing is fetched when the name is unknown;
// null then.
IFunction* (*FindUnaryBuiltIn(const char* name))()
{
    for (const CUnaryBuiltIn& builtIn : kUnaryBuiltIns)
        if (std::strcmp(builtIn.name, name) == 0)
            return builtIn.shared;
    return nullptr;
}

// Only min and max take two arguments; any other name gives null.
IBinaryFunction* (*FindBinaryBuiltIn(const char* name))()
{
    if (std::strcmp(name, "min") == 0)
        return Zephal::Math::GetMinFunction;
    if (std::strcmp(name, "max") == 0)
        return Zephal::Math::GetMaxFunction;
    return nullptr;
}

// Maps an operator token to the getter of its binary function; any other token gives null, and
// Build then reports it as having no value in a formula.
IBinaryFunction* (*OperatorFunction(EFormulaToken type))()
{
    switch (type) {
    case EFormulaToken::Or:
        return Zephal::Math::GetOrFunction;
    case EFormulaToken::And:
        return Zephal::Math::GetAndFunction;
    case EFormulaToken::Equals:
        return Zephal::Math::GetEqualityFunction;
    case EFormulaToken::NotEquals:
        return Zephal::Math::GetNotEqualFunction;
    case EFormulaToken::LowerThan:
        return Zephal::Math::GetLowerThanFunction;
    case EFormulaToken::LowerThanEqual:
        return Zephal::Math::GetLowerThanEqualFunction;
    case EFormulaToken::GreaterThan:
        return Zephal::Math::GetGreaterThanFunction;
    case EFormulaToken::GreaterThanEqual:
        return Zephal::Math::GetGreaterThanEqualFunction;
    case EFormulaToken::Plus:
        return Zephal::Math::GetSumFunction;
    case EFormulaToken::Minus:
        return Zephal::Math::GetDifferenceFunction;
    case EFormulaToken::Mult:
        return Zephal::Math::GetProductFunction;
    case EFormulaToken::Div:
        return Zephal::Math::GetDivisionFunction;
    case EFormulaToken::Pow:
        return Zephal::Math::GetPowerFunction;
    default:
        return nullptr;
    }
}

// A number literal as a float; false when nothing could be read or the value lies beyond the
// float range (narrowing it would not give a number).
bool ReadNumber(const CFormulaNode& node, float& value)
{
    if (!node.HasText())
        return false;
    // Read as a double first, so that a literal past the float range is caught before narrowing:
    // 1e39 exceeds FLT_MAX (about 3.4e38) and fails, while a tiny value such as 1e-50 passes and
    // may round to zero.
    double read = 0.0;
    // Infinite and NaN results are rejected along with finite ones beyond FLT_MAX.
    if (!CCharString(node.GetText()).ToDouble(read) || !std::isfinite(read) || std::fabs(read) > FLT_MAX)
        return false;
    value = static_cast<float>(read);
    return true;
}

// The objects each kind of formula is made of. Composite objects own all their parts; parts are
// handed over only once the composite exists, so that nothing leaks when allocation fails.
template <class T>
struct TFormulaKind;

template <>
struct TFormulaKind<IConstant>
{
    using Constant = Zephal::Math::CConstant;

    static TPtr<IConstant> Compose(TPtr<IFunction> function, TPtr<IConstant> operand)
    {
        auto result = std::make_unique<Zephal::Math::CConstantComposition>(function.get(), operand.get(), true);
        // The composite is built from raw pointers while the unique_ptrs still own the parts, and
        // they release only once make_unique has succeeded: if allocating the composite throws,
        // the parts are still freed.
        function.release();
        operand.release();
        return result;
    }

    static TPtr<IConstant> Combine(TPtr<IConstant> left, TPtr<IConstant> right, TPtr<IBinaryFunction> op)
    {
        auto result = std::make_unique<Zephal::Math::CConstantsCombination>(left.get(), right.get(), op.get(), true);
        // Same hand-over as Compose: the parts are released only after the composite exists.
        left.release();
        right.release();
        op.release();
        return result;
    }
};

template <>
struct TFormulaKind<IFunction>
{
    using Constant = Zephal::Math::CConstantFunction;

    // The operand's result goes through the function: operand first, then function.
    static TPtr<IFunction> Compose(TPtr<IFunction> function, TPtr<IFunction> operand)
    {
        auto result = std::make_unique<Zephal::Math::CFunctionsComposition>(2, true);
        // The composite was made owning (true), so SetAt takes over each part; for sin(2*x), slot
        // 0 receives 2*x and slot 1 receives sin.
        result->SetAt(0, operand.release());
        result->SetAt(1, function.release());
        return result;
    }

    static TPtr<IFunction> Combine(TPtr<IFunction> left, TPtr<IFunction> right, TPtr<IBinaryFunction> op)
    {
        auto result = std::make_unique<Zephal::Math::CFunctionsCombination>(left.get(), right.get(), op.get(), true);
        // Released only after the combination exists, so a failed allocation frees all three
        // parts.
        left.release();
        right.release();
        op.release();
        return result;
    }
};

template <>
struct TFormulaKind<IBinaryFunction>
{
    using Constant = Zephal::Math::CConstantBinaryFunction;

    static TPtr<IBinaryFunction> Compose(TPtr<IFunction> function, TPtr<IBinaryFunction> operand)
    {
        // Same hand-over as the other kinds: the parts stay with their unique_ptrs until the
        // composite exists.
        auto result = std::make_unique<Zephal::Math::CBinaryFunctionComposition>(function.get(), operand.get(), true);
        function.release();
        operand.release();
        return result;
    }

    static TPtr<IBinaryFunction> Combine(TPtr<IBinaryFunction> left, TPtr<IBinaryFunction> right,
                                         TPtr<IBinaryFunction> op)
    {
        auto result =
            std::make_unique<Zephal::Math::CBinaryFunctionsCombination>(left.get(), right.get(), op.get(), true);
        // The composite now owns left, right and op.
        left.release();
        right.release();
        op.release();
        return result;
    }
};

// A built formula evaluates through a program compiled from its tree; only a composite root can
// carry one (a formula that is a single leaf costs one call anyway).
void CompileEvaluation(IConstant& root, const Zephal::Math::CLiveConstants& live)
{
    // The cast is made once per build, on the root only; a root that is x, a number or a
    // placeholder matches neither class and is left without a program.
    if (auto* combination = dynamic_cast<Zephal::Math::CConstantsCombination*>(&root))
        combination->CompileEvaluation(live);
    else if (auto* composition = dynamic_cast<Zephal::Math::CConstantComposition*>(&root))
        composition->CompileEvaluation(live);
}

void CompileEvaluation(IFunction& root, const Zephal::Math::CLiveConstants& live)
{
    if (auto* combination = dynamic_cast<Zephal::Math::CFunctionsCombination*>(&root))
        combination->CompileEvaluation(live);
    else if (auto* composition = dynamic_cast<Zephal::Math::CFunctionsComposition*>(&root))
        composition->CompileEvaluation(live);
}

void CompileEvaluation(IBinaryFunction& root, const Zephal::Math::CLiveConstants& live)
{
    if (auto* combination = dynamic_cast<Zephal::Math::CBinaryFunctionsCombination*>(&root))
        combination->CompileEvaluation(live);
    else if (auto* composition = dynamic_cast<Zephal::Math::CBinaryFunctionComposition*>(&root))
        composition->CompileEvaluation(live);
}

// Null when the given node is null.
const char* ChildText(const CFormulaNode& node, int index)
{
    // Gives the empty string, not null, when the node has no child at index, so callers can pass
    // the result straight to strcmp and string concatenation.
    const CFormulaNode* child = node.GetChild(index);
    return child != nullptr ? child->GetText() : "";
}

}  // namespace

// Walks a syntax tree and builds a formula of kind T from it. The four virtual operations are the
// points where the parametrized builders plant placeholders for names the plain ones refuse.
// Every operation returns a new object owned by the caller, or null; the first node that gave
// nothing says why (GetFailure).
template <class T>
class TLocalFormulaBuilder
{
public:
    // Dispatches on the node's token; every failing branch goes through OrFail or returns what a
    // callee returned, and recursion into children happens in BuildComposition and
    // BuildCombination, so the recursion is as deep as the syntax tree, which Parse limits before
    // any walk.
    TPtr<T> Build(const CFormulaNode& node)
    {
        auto type = static_cast<EFormulaToken>(node.GetType());
        switch (type) {
        case EFormulaToken::Param:
            // A name no builder accepts fails with that name in the message, for example "unknown
            // name 'z'" in a function of x.
            return OrFail(BuildParameter(node), "unknown name '", ChildText(node, 0), "'");
        case EFormulaToken::Negate:
            // -a is built as the negate function applied to a, not as 0 - a.
            return BuildComposition(node, CloneOf(Zephal::Math::GetNegateFunction()));
        case EFormulaToken::Not:
            return BuildComposition(node, CloneOf(Zephal::Math::GetNotFunction()));
        case EFormulaToken::Integer:
        // Integer and float literals both become float constants, so an integer past 2^24 loses
        // precision: 16777217 becomes 16777216.
        case EFormulaToken::Float: {
            float value = 0.0f;
            if (ReadNumber(node, value))
                return MakeConstant(value);
            return OrFail(nullptr, "the number ", node.GetText(), " lies beyond the single-precision range");
        }
        case EFormulaToken::Boolean:
            // Only the exact spellings "true" and "false" have values, 1 and 0; any other boolean
            // text fails.
            if (std::strcmp(node.GetText(), "true") == 0)
                return MakeConstant(1.0f);
            if (std::strcmp(node.GetText(), "false") == 0)
                return MakeConstant(0.0f);
            return OrFail(nullptr, "'", node.GetText(), "' has no value");
        case EFormulaToken::Ident:
            // A call node's children are its arguments; their count picks the one- or two-argument
            // lookup.
            if (node.GetChildCount() == 1)
                return OrFail(BuildUnaryCall(node), "unknown function '", node.GetText(), "'");
            if (node.GetChildCount() == 2)
                return OrFail(BuildBinaryCall(node), "unknown function '", node.GetText(), "' of two arguments");
            // The temporary string lives until the end of the full expression, which covers OrFail
            // copying its text into m_Failure.
            return OrFail(
                nullptr, "'", node.GetText(),
                ("' is called with " + std::to_string(node.GetChildCount()) + " arguments (functions take one or two)")
                    .c_str());
        default:
            // Binary operators end here: the operator's function is cloned and joined with both
            // sides.
            if (auto op = OperatorFunction(type))
                return BuildCombination(node, CloneOf(op()));
            // Strings, dates, "%" and anything else parse but have no meaning here.
            return OrFail(nullptr, "'", node.GetText(), "' has no value in a formula");
        }
    }

    // Why the last walk gave nothing: what its first failing node was ("" when none failed).
    const std::string& GetFailure() const { return m_Failure; }

    TPtr<T> BuildCombination(const CFormulaNode& node, TPtr<IBinaryFunction> op)
    {
        // A wrong child count or a null function gives null without recording a failure.
        if (node.GetChildCount() != 2 || op == nullptr)
            return nullptr;
        // The left side is built first; if the right side then fails, left and op are freed by
        // their unique_ptrs.
        TPtr<T> left = Build(*node.GetChild(0));
        if (left == nullptr)
            return nullptr;
        TPtr<T> right = Build(*node.GetChild(1));
        if (right == nullptr)
            return nullptr;
        return TFormulaKind<T>::Combine(std::move(left), std::move(right), std::move(op));
    }

protected:
    // Constructor and destructor are protected and the destructor is not virtual: the template is
    // only used as the base of the concrete builders, never deleted through a base pointer.
    TLocalFormulaBuilder() = default;
    ~TLocalFormulaBuilder() = default;

    // "pi" for every kind; the builders of functions add their variables.
    virtual TPtr<T> BuildParameter(const CFormulaNode& node)
    {
        // A parameter node holds its name as the text of its single child.
        if (node.GetChildCount() != 1 || !node.GetChild(0)->HasText())
            return nullptr;
        // pi is checked before any variable, so a variable named "pi" can never be used: that name
        // always gives the constant.
        if (std::strcmp(ChildText(node, 0), "pi") == 0)
            return MakeConstant(kPi);
        return nullptr;
    }

    // Shared by negation, logical not and built-in calls: the operand is built first, and the
    // function is freed with this frame if that fails.
    virtual TPtr<T> BuildComposition(const CFormulaNode& node, TPtr<IFunction> function)
    {
        if (node.GetChildCount() != 1 || function == nullptr)
            return nullptr;
        TPtr<T> operand = Build(*node.GetChild(0));
        if (operand == nullptr)
            return nullptr;
        return TFormulaKind<T>::Compose(std::move(function), std::move(operand));
    }

    virtual TPtr<T> BuildUnaryCall(const CFormulaNode& node)
    {
        if (node.GetChildCount() != 1 || !node.HasText())
            return nullptr;
        // Only the built-in table is consulted here; the parametrized builders override this to
        // plant a function placeholder for other names.
        auto shared = FindUnaryBuiltIn(node.GetText());
        if (shared == nullptr)
            return nullptr;
        return BuildComposition(node, CloneOf(shared()));
    }

    virtual TPtr<T> BuildBinaryCall(const CFormulaNode& node)
    {
        if (node.GetChildCount() != 2 || !node.HasText())
            return nullptr;
        auto shared = FindBinaryBuiltIn(node.GetText());
        if (shared == nullptr)
            return nullptr;
        return BuildCombination(node, CloneOf(shared()));
    }

    // The leaf type matches T, so a number in a function of x is a CConstantFunction that ignores
    // x.
    static TPtr<T> MakeConstant(float value) { return std::make_unique<typename TFormulaKind<T>::Constant>(value); }

    // The built object, or null with the failure recorded, unless a node below failed first.
    TPtr<T> OrFail(TPtr<T> built, const char* before, const char* text, const char* after)
    {
        // Only the first failure is kept: the innermost failing node records first, and the
        // parents that then also return null leave it alone. In sin(z) for a function of x,
        // "unknown name 'z'" is kept, not a message about sin.
        if (built == nullptr && m_Failure.empty())
            m_Failure = std::string(before) + text + after;
        return built;
    }

private:
    // Empty until a node fails; never cleared, so a reused builder keeps the first failure of an
    // earlier walk.
    std::string m_Failure;

public:
    // The constants whose values change after the build: none, without placeholders.
    Zephal::Math::CLiveConstants GetLiveConstants() const { return {}; }
};

// A constant knows only numbers, booleans, pi, operators and built-in calls; every other name
// fails.
class CConstantFormulaBuilder : public TLocalFormulaBuilder<IConstant>
{
};

class CFunctionFormulaBuilder : public TLocalFormulaBuilder<IFunction>
{
public:
    // A null name is the empty name, which no identifier matches.
    explicit CFunctionFormulaBuilder(const char* variable = "x") : m_Variable(variable) {}

protected:
    TPtr<IFunction> BuildParameter(const CFormulaNode& node) override
    {
        if (TPtr<IFunction> builtIn = TLocalFormulaBuilder::BuildParameter(node))
            return builtIn;
        // The length test keeps an empty variable name from matching the "" that ChildText gives
        // for a missing child.
        if (node.GetChildCount() == 1 && m_Variable == ChildText(node, 0) && m_Variable.GetLength() > 0)
            return CloneOf(Zephal::Math::GetIdentityFunction());
        return nullptr;
    }

private:
    CCharString m_Variable;
};

class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<IBinaryFunction>
{
public:
    explicit CBinaryFunctionFormulaBuilder(const char* xVariable = "x", const char* yVariable = "y")
        : m_XVariable(xVariable), m_YVariable(yVariable)
    {
    }

protected:
    TPtr<IBinaryFunction> BuildParameter(const CFormulaNode& node) override
    {
        if (TPtr<IBinaryFunction> builtIn = TLocalFormulaBuilder::BuildParameter(node))
            return builtIn;
        // If x and y are given the same name, that name means x, as x is checked first.
        if (node.GetChildCount() != 1)
            return nullptr;
        const char* name = ChildText(node, 0);
        // x becomes a clone of the X function and y a clone of the Y function, each reading one of
        // the two arguments.
        if (m_XVariable == name && m_XVariable.GetLength() > 0)
            return CloneOf(Zephal::Math::GetXFunction());
        if (m_YVariable == name && m_YVariable.GetLength() > 0)
            return CloneOf(Zephal::Math::GetYFunction());
        return nullptr;
    }

private:
    CCharString m_XVariable;
    CCharString m_YVariable;
};

namespace {

// Picks the plain builder that the parametrized builder of each kind extends.
template <class T>
struct TPlainBuilder;
template <>
struct TPlainBuilder<IConstant>
{
    using Type = CConstantFormulaBuilder;
};
template <>
struct TPlainBuilder<IFunction>
{
    using Type = CFunctionFormulaBuilder;
};
template <>
struct TPlainBuilder<IBinaryFunction>
{
    using Type = CBinaryFunctionFormulaBuilder;
};

}  // namespace

// The plain builder of T, extended with placeholders: whatever the plain builder refuses to name
// becomes a parameter of the parametrized function being filled.
template <class T>
class TParametrizedFunctionFormulaBuilder : private TPlainBuilder<T>::Type
{
    using Plain = typename TPlainBuilder<T>::Type;

public:
    // The variables go straight to the plain builder: none for constants, one name for functions
    // of x, two for functions of x and y.
    template <class... Variables>
    explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<T>* target, Variables... variables)
        : Plain(variables...), m_Target(target)
    {
    }

    using Plain::Build;
    using Plain::GetFailure;

    Zephal::Math::CLiveConstants GetLiveConstants() const
    {
        // Without a target nothing is live, as without placeholders.
        return m_Target != nullptr ? m_Target->GetConstantPlaceholders() : Zephal::Math::CLiveConstants();
    }

protected:
    TPtr<T> BuildParameter(const CFormulaNode& node) override
    {
        // Names the plain builder knows (pi and its variables) win; only the rest become
        // placeholders.
        if (TPtr<T> plain = Plain::BuildParameter(node))
            return plain;
        if (node.GetChildCount() != 1 || !node.GetChild(0)->HasText() || m_Target == nullptr)
            return nullptr;
        // Each occurrence of an unknown name makes its own placeholder starting at 0, so a*a
        // registers two placeholders under the name a.
        auto placeholder = std::make_unique<typename TParametrizedFunction<T>::CConstantPlaceholder>(0.0f);
        // The target receives the address while the unique_ptr still owns the object; ownership
        // passes to the formula tree through the return value.
        m_Target->AddConstantPlaceholder(CCharString(ChildText(node, 0)), placeholder.get());
        return placeholder;
    }

    TPtr<T> BuildUnaryCall(const CFormulaNode& node) override
    {
        if (TPtr<T> plain = Plain::BuildUnaryCall(node))
            return plain;
        if (node.GetChildCount() != 1 || !node.HasText() || m_Target == nullptr)
            return nullptr;
        // An empty, unowning proxy that the target fills by name; it is registered before its
        // argument is built, so the call's name is registered before any name inside the argument.
        auto proxy = std::make_unique<Zephal::Math::CFunctionProxy>(nullptr, false);
        m_Target->AddFunctionPlaceholder(CCharString(node.GetText()), proxy.get());
        TPtr<T> operand = this->Build(*node.GetChild(0));
        if (operand == nullptr)
            return nullptr;
        // The proxy becomes the function applied to the argument: f(x+1) is f composed after x+1.
        return TFormulaKind<T>::Compose(std::move(proxy), std::move(operand));
    }

    // Unlike the one-argument case, the built-in lookup comes first; min and max, and any name
    // when there is no target, go to the plain builder.
    TPtr<T> BuildBinaryCall(const CFormulaNode& node) override
    {
        if (node.GetChildCount() != 2 || !node.HasText())
            return nullptr;
        if (FindBinaryBuiltIn(node.GetText()) != nullptr || m_Target == nullptr)
            return Plain::BuildBinaryCall(node);
        auto proxy = std::make_unique<Zephal::Math::CBinaryFunctionProxy>(nullptr, false);
        m_Target->AddBinaryFunctionPlaceholder(CCharString(node.GetText()), proxy.get());
        // The proxy takes the place of the combining function, with the first argument as x and
        // the second as y.
        return this->BuildCombination(node, std::move(proxy));
    }

private:
    // Not owned: in BuildParametrized the target outlives the builder.
    TParametrizedFunction<T>* m_Target;
};

// A function of x with one variable name, whose other names become placeholders.
class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IFunction>
{
public:
    CParametrizedFunctionFormulaBuilder(TParametrizedFunction<IFunction>* target, const char* variable)
        : TParametrizedFunctionFormulaBuilder(target, variable)
    {
    }
};

// A function of x and y with two variable names, whose other names become placeholders.
class CParametrizedBinaryFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IBinaryFunction>
{
public:
    CParametrizedBinaryFunctionFormulaBuilder(TParametrizedFunction<IBinaryFunction>* target, const char* xVariable,
                                              const char* yVariable)
        : TParametrizedFunctionFormulaBuilder(target, xVariable, yVariable)
    {
    }
};

namespace {

// Why a parse gave no tree, in words for the formula's author.
std::string ParseFailure(const CFormulaParser& parser, EFormulaParseResult result, std::size_t length)
{
    // The offset counts from 0 and the message from 1: an offset of 4 reads "at character 5", and
    // for "1 +" (length 3) an offset of 3 reads as the formula ending too early.
    const std::size_t offset = parser.GetErrorOffset();
    const std::string where = offset == CFormulaParser::kNoErrorOffset ? std::string()
                              : offset >= length                       ? " (the formula ends too early)"
                                                                       : " at character " + std::to_string(offset + 1);
    switch (result) {
    case EFormulaParseResult::NullText:
        return "no formula";
    case EFormulaParseResult::TooLong:
        return "longer than " + std::to_string(CFormulaParser::kMaxFormulaLength) + " bytes";
    case EFormulaParseResult::EmbeddedNul:
        return "a NUL character in the formula";
    case EFormulaParseResult::TooDeep:
        return "nested too deep (more than " + std::to_string(CFormulaParser::kMaxParenthesisDepth) +
               " parentheses, or more than " + std::to_string(CFormulaParser::kMaxTreeDepth) +
               " operations, within each other)";
    case EFormulaParseResult::SyntaxError:
    case EFormulaParseResult::LexicalError:
        // A character the lexer dropped is the cause, whatever the parser made of the rest.
        if (parser.GetLexicalErrorCount() != 0)
            return "a character the formula language does not have" + where;
        return "syntax error" + where;
    case EFormulaParseResult::OutOfMemory:
        return "out of memory";
    default:
        return "no formula";
    }
}

// Failure text is optional: a null target discards it.
void SetFailure(CCharString* failure, const std::string& text)
{
    if (failure != nullptr)
        failure->SetString(text.c_str());
}

// Parses the text and walks its tree with the builder. Null on any failure, with its cause in
// failure when given; nothing is thrown. The parser's own objects are released before the walk
// starts.
template <class T, class Builder>
TPtr<T> BuildFromFormula(const char* formula, Builder& builder, CCharString* failure = nullptr)
{
    // A null text fails before parsing; strlen in the failure path could not take it.
    if (formula == nullptr) {
        SetFailure(failure, "no formula");
        return nullptr;
    }
    // Every exception, whatever its type, is reported as "out of memory" and becomes a null
    // result.
    try {
        CFormulaParser parser;
        const EFormulaParseResult result = parser.Parse(formula);
        if (result != EFormulaParseResult::Valid) {
            SetFailure(failure, ParseFailure(parser, result, std::strlen(formula)));
            return nullptr;
        }
        TPtr<T> built = builder.Build(*parser.GetTree());
        if (built == nullptr) {
            // A walk that gave nothing without recording a reason falls back to "no formula".
            SetFailure(failure, builder.GetFailure().empty() ? "no formula" : builder.GetFailure());
            return nullptr;
        }
        // Compiled only once the whole tree is built, so the program sees its final parts; the
        // live set names the placeholder constants to be read in place at each run.
        CompileEvaluation(*built, builder.GetLiveConstants());
        return built;
    } catch (...) {
        SetFailure(failure, "out of memory");
        return nullptr;
    }
}

// A failed build destroys the parametrized function with its name lists; the placeholders died
// with the partial formula.
template <class T, class Builder, class... Variables>
Zephal::Math::TIParametrizedFunction<T>* BuildParametrized(const char* formula, CCharString* failure,
                                                           Variables... variables)
{
    try {
        // Made first, since the builder registers placeholders on it while it builds.
        auto target = std::make_unique<TParametrizedFunction<T>>();
        Builder builder(target.get(), variables...);
        TPtr<T> built = BuildFromFormula<T>(formula, builder, failure);
        if (built == nullptr)
            return nullptr;
        // Only now does the target take the tree; until then both are held by unique_ptrs, so
        // every early return frees them.
        target->SetFunction(built.release());
        return target.release();
    } catch (...) {
        SetFailure(failure, "out of memory");
        return nullptr;
    }
}

}  // namespace

// No failure text can be asked for here: the builder's reason is dropped and only null reports a
// failure.
IConstant* CreateConstantFromFormula(const char* formula)
{
    CConstantFormulaBuilder builder;
    return BuildFromFormula<IConstant>(formula, builder).release();
}

IFunction* CreateFunctionFromFormula(const char* formula, const char* variable, CCharString* failure)
{
    CFunctionFormulaBuilder builder(variable);
    return BuildFromFormula<IFunction>(formula, builder, failure).release();
}

// A constant has no variables, so every name other than pi becomes a placeholder.
Zephal::Math::TIParametrizedFunction<IConstant>* CreateParametrizedConstantFromFormula(const char* formula,
                                                                                       CCharString* failure)
{
    return BuildParametrized<IConstant, TParametrizedFunctionFormulaBuilder<IConstant>>(formula, failure);
}

// The one variable name goes to the plain function builder; every other unknown name becomes a
// placeholder.
Zephal::Math::TIParametrizedFunction<IFunction>*
CreateParametrizedFunctionFromFormula(const char* formula, const char* variable, CCharString* failure)
{
    return BuildParametrized<IFunction, CParametrizedFunctionFormulaBuilder>(formula, failure, variable);
}

Zephal::Math::TIParametrizedFunction<IBinaryFunction>*
CreateParametrizedBinaryFunctionFromFormula(const char* formula, const char* xVariable, const char* yVariable,
                                            CCharString* failure)
{
    // The two names are passed as x, then y, which decides which wins when they are equal.
    return BuildParametrized<IBinaryFunction, CParametrizedBinaryFunctionFormulaBuilder>(formula, failure, xVariable,
                                                                                         yVariable);
}
