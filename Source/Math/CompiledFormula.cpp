#include "Math/CompiledFormula.h"

#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>

namespace Zephal::Math {

namespace {

// Every operation the machine computes itself is written exactly as the library function it
// stands for, so that a program gives the very bits of its tree (the tests and the builders
// fuzz target compare the two); Unary and Binary call any other library function through its
// address. The one-argument operations replace the top value t.
#define ZEPHAL_FORMULA_UNARY_OPERATIONS(X)                                                                             \
    X(Negate, Negated(t))                                                                                              \
    X(SquareRoot, t <= 0.0f ? 0.0f : std::sqrt(t))                                                                     \
    X(Square, Squared(t))                                                                                              \
    X(Abs, Absolute(t))                                                                                                \
    X(Exp, std::exp(t))                                                                                                \
    X(Log, std::log(t))                                                                                                \
    X(Cos, std::cos(t))                                                                                                \
    X(Sin, std::sin(t))                                                                                                \
    X(Tan, std::tan(t))                                                                                                \
    X(Cosh, std::cosh(t))                                                                                              \
    X(Sinh, std::sinh(t))                                                                                              \
    X(Tanh, std::tanh(t))                                                                                              \
    X(Floor, std::floor(t))                                                                                            \
    X(Ceil, std::ceil(t))                                                                                              \
    X(Not, FromBool(!IsTrue(t)))                                                                                       \
    X(Unary, instruction->unary(t))

// The two-argument operations, of a (left) and b (right).
#define ZEPHAL_FORMULA_BINARY_OPERATIONS(X)                                                                            \
    X(Add, a + b)                                                                                                      \
    X(Subtract, a - b)                                                                                                 \
    X(Multiply, Product(a, b))                                                                                         \
    X(Divide, a / b)                                                                                                   \
    X(Power, std::pow(a, b))                                                                                           \
    X(Min, b >= a ? a : b)                                                                                             \
    X(Max, a >= b ? a : b)                                                                                             \
    X(Equal, FromBool(IsEqual(a, b)))                                                                                  \
    X(NotEqual, FromBool(!IsEqual(a, b)))                                                                              \
    X(Lower, FromBool(!(a >= b)))                                                                                      \
    X(LowerEqual, FromBool(!(a > b)))                                                                                  \
    X(Greater, FromBool(a > b))                                                                                        \
    X(GreaterEqual, FromBool(a >= b))                                                                                  \
    X(And, FromBool(IsTrue(a) && IsTrue(b)))                                                                           \
    X(Or, FromBool(IsTrue(a) || IsTrue(b)))                                                                            \
    X(Binary, instruction->binary(a, b))

// Where a binary operation takes its operands. The forms of one operation follow each other in
// this order, so an operation and a form give the operation in that form.
enum class EForm : std::uint8_t
{
    Stack,                  // a below the top, b the top: both are replaced by the result
    Immediate,              // a the top, b the immediate
    ImmediateLeft,          // a the immediate, b the top
    Register,               // a the top, b a register
    RegisterLeft,           // a a register, b the top
    PushRegisterRegister,   // pushes the result of two registers
    PushRegisterImmediate,  // pushes the result of a register and the immediate
    PushImmediateRegister,  // pushes the result of the immediate and a register
    Count,
};

#define ZEPHAL_FORMULA_UNARY_OP(name, expression) name,
#define ZEPHAL_FORMULA_BINARY_OP(name, expression)                                                                     \
    name, name##Immediate, Immediate##name, name##Register, Register##name, PushRegister##name##Register,              \
        PushRegister##name##Immediate, PushImmediate##name##Register,

}  // namespace

enum class EOp : std::uint8_t
{
    Return,
    // Push a value: the top of the stack goes one down.
    PushX,
    PushY,
    PushRegister,
    PushImmediate,
    PushLive,
    CallConstantNode,
    CallUnaryNode,
    CallBinaryNode,
    // Pop the top into a register, or drop it.
    Store,
    Drop,
    // Replace the top by a node applied to it, or the two top values (a below b) by a node
    // applied to them.
    UnaryNode,
    BinaryNode,
    ZEPHAL_FORMULA_UNARY_OPERATIONS(ZEPHAL_FORMULA_UNARY_OP) ZEPHAL_FORMULA_BINARY_OPERATIONS(ZEPHAL_FORMULA_BINARY_OP)
        End,
    FirstBinary = Add,
};

#undef ZEPHAL_FORMULA_UNARY_OP
#undef ZEPHAL_FORMULA_BINARY_OP

struct CCompiledFormula::CInstruction
{
    EOp op = EOp::Return;
    std::uint8_t first = 0;   // register of a push, of a store, of an operand, or of a call's x argument
    std::uint8_t second = 0;  // second register of an operation, or of a call's y argument
    float value = 0.0f;       // the immediate
    union {
        const void* none = nullptr;
        const float* live;
        UnaryLibraryFunction unary;
        BinaryLibraryFunction binary;
        const IConstant* constantNode;
        const IFunction* unaryNode;
        const IBinaryFunction* binaryNode;
    };
};

namespace {

using CInstruction = CCompiledFormula::CInstruction;

// The machine's fixed sizes: a program that would need more is not made.
constexpr int kMaxStack = 64;
constexpr int kMaxRegisters = 16;
// Registers 0 and 1 hold x and y.
constexpr std::uint8_t kXRegister = 0;
constexpr std::uint8_t kYRegister = 1;
// Deeper trees are left to the tree walk; this bounds the compiler's own recursion.
constexpr int kMaxNesting = 200;

// The library's comparisons: an unordered pair (a NaN on either side) counts as lower and equal.
inline bool IsEqual(float a, float b)
{
    return !(a < b) && !(a > b);
}

inline bool IsTrue(float x)
{
    return !IsEqual(x, 0.0f);
}

inline float Squared(float x)
{
    return x * x;
}

inline float Product(float a, float b)
{
    return a * b;
}

inline float FromBool(bool value)
{
    return value ? 1.0f : 0.0f;
}

// Exactly the computations of the library's Negate and Abs, so that NaN signs come out the same.
inline float Negated(float x)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) ^ 0x80000000u);
}

inline float Absolute(float x)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) & 0x7fffffffu);
}

constexpr int kFormCount = static_cast<int>(EForm::Count);

EOp InForm(EOp operation, EForm form)
{
    return static_cast<EOp>(static_cast<int>(operation) + static_cast<int>(form));
}

bool IsBinaryOperation(EOp op)
{
    return op >= EOp::FirstBinary && op < EOp::End;
}

EForm FormOf(EOp op)
{
    return static_cast<EForm>((static_cast<int>(op) - static_cast<int>(EOp::FirstBinary)) % kFormCount);
}

template <class Node, class Interface>
const Node* As(const Interface& node)
{
    return typeid(node) == typeid(Node) ? dynamic_cast<const Node*>(&node) : nullptr;
}

// The library function behind a stateless library object, or null for any other object.
UnaryLibraryFunction UnaryLibraryFunctionOf(const IFunction& node)
{
    const auto* library = dynamic_cast<const IUnaryLibraryFunctionObject*>(&node);
    return library != nullptr ? library->GetLibraryFunction() : nullptr;
}

BinaryLibraryFunction BinaryLibraryFunctionOf(const IBinaryFunction& node)
{
    const auto* library = dynamic_cast<const IBinaryLibraryFunctionObject*>(&node);
    return library != nullptr ? library->GetLibraryFunction() : nullptr;
}

// The machine's own operation for a library function, or the call through its address.
template <class Function, std::size_t Count>
EOp OperationOf(Function function, const std::pair<Function, EOp> (&inlined)[Count], EOp call)
{
    for (const auto& [known, op] : inlined)
        if (known == function)
            return op;
    return call;
}

EOp UnaryOperation(UnaryLibraryFunction function)
{
    const std::pair<UnaryLibraryFunction, EOp> inlined[] = {
        {&FunctionsLibrary::Negate, EOp::Negate}, {&FunctionsLibrary::SquareRoot, EOp::SquareRoot},
        {&FunctionsLibrary::Square, EOp::Square}, {&FunctionsLibrary::Abs, EOp::Abs},
        {&FunctionsLibrary::Exp, EOp::Exp},       {&FunctionsLibrary::Log, EOp::Log},
        {&FunctionsLibrary::Cos, EOp::Cos},       {&FunctionsLibrary::Sin, EOp::Sin},
        {&FunctionsLibrary::Tan, EOp::Tan},       {&FunctionsLibrary::Cosh, EOp::Cosh},
        {&FunctionsLibrary::Sinh, EOp::Sinh},     {&FunctionsLibrary::Tanh, EOp::Tanh},
        {&FunctionsLibrary::Floor, EOp::Floor},   {&FunctionsLibrary::Ceil, EOp::Ceil},
        {&FunctionsLibrary::Not, EOp::Not},
    };
    return OperationOf(function, inlined, EOp::Unary);
}

EOp BinaryOperation(BinaryLibraryFunction function)
{
    const std::pair<BinaryLibraryFunction, EOp> inlined[] = {
        {&FunctionsLibrary::Sum, EOp::Add},
        {&FunctionsLibrary::Difference, EOp::Subtract},
        {&FunctionsLibrary::Product, EOp::Multiply},
        {&FunctionsLibrary::Division, EOp::Divide},
        {&FunctionsLibrary::Power, EOp::Power},
        {&FunctionsLibrary::Min, EOp::Min},
        {&FunctionsLibrary::Max, EOp::Max},
        {&FunctionsLibrary::Equality, EOp::Equal},
        {&FunctionsLibrary::NotEqual, EOp::NotEqual},
        {&FunctionsLibrary::LowerThan, EOp::Lower},
        {&FunctionsLibrary::LowerThanEqual, EOp::LowerEqual},
        {&FunctionsLibrary::GreaterThan, EOp::Greater},
        {&FunctionsLibrary::GreaterThanEqual, EOp::GreaterEqual},
        {&FunctionsLibrary::And, EOp::And},
        {&FunctionsLibrary::Or, EOp::Or},
    };
    return OperationOf(function, inlined, EOp::Binary);
}

bool IsRegisterPush(EOp op)
{
    return op == EOp::PushX || op == EOp::PushY || op == EOp::PushRegister;
}

bool IsPush(EOp op)
{
    if (IsBinaryOperation(op))
        return FormOf(op) >= EForm::PushRegisterRegister;
    return IsRegisterPush(op) || op == EOp::PushImmediate || op == EOp::PushLive;
}

// How many values an operation adds to the stack (negative: removes).
int StackEffect(EOp op)
{
    if (IsPush(op) || op == EOp::CallConstantNode || op == EOp::CallUnaryNode || op == EOp::CallBinaryNode)
        return 1;
    if (op == EOp::Store || op == EOp::Drop || op == EOp::BinaryNode)
        return -1;
    if (IsBinaryOperation(op) && FormOf(op) == EForm::Stack)
        return -1;
    return 0;
}

}  // namespace

// Walks a tree and writes the program that computes the same values. Each Evaluate... operation
// leaves one value more on the stack; each Apply... operation replaces the top value(s) by the
// result of a node applied to them. Any trouble marks the whole compilation failed.
class CFormulaEmitter
{
public:
    explicit CFormulaEmitter(const CLiveConstants& live) : m_Live(live) {}

    void EvaluateBinaryAt(const IBinaryFunction& node, std::uint8_t x, std::uint8_t y)
    {
        if (!Enter())
            return;
        if (const BinaryLibraryFunction function = BinaryLibraryFunctionOf(node)) {
            if (function == &FunctionsLibrary::X) {
                PushRegister(x);
            } else if (function == &FunctionsLibrary::Y) {
                PushRegister(y);
            } else {
                PushRegister(x);
                PushRegister(y);
                EmitBinary(function);
            }
        } else if (const auto* constant = As<CConstantBinaryFunction>(node)) {
            PushConstant(constant, constant->GetValueAddress());
        } else if (const auto* composition = As<CBinaryFunctionComposition>(node)) {
            EvaluateBinaryAt(*composition->GetBinaryFunction(), x, y);
            ApplyFunction(*composition->GetFunction());
        } else if (const auto* combination = As<CBinaryFunctionsCombination>(node)) {
            EvaluateBinaryAt(*combination->GetFunc1(), x, y);
            EvaluateBinaryAt(*combination->GetFunc2(), x, y);
            ApplyBinary(*combination->GetCombineFunction());
        } else {
            CInstruction call = Make(EOp::CallBinaryNode);
            call.first = x;
            call.second = y;
            call.binaryNode = &node;
            m_Code.push_back(call);
        }
        Leave();
    }

    void EvaluateFunctionAt(const IFunction& node, std::uint8_t x)
    {
        if (!Enter())
            return;
        if (UnaryLibraryFunctionOf(node) != nullptr) {
            PushRegister(x);
            ApplyFunction(node);
        } else if (const auto* constant = As<CConstantFunction>(node)) {
            PushConstant(constant, constant->GetValueAddress());
        } else if (const auto* composition = As<CFunctionsComposition>(node)) {
            PushRegister(x);
            ApplyEntries(*composition);
        } else if (const auto* combination = As<CFunctionsCombination>(node)) {
            EvaluateFunctionAt(*combination->GetFunc1(), x);
            EvaluateFunctionAt(*combination->GetFunc2(), x);
            ApplyBinary(*combination->GetCombineFunction());
        } else {
            CInstruction call = Make(EOp::CallUnaryNode);
            call.first = x;
            call.unaryNode = &node;
            m_Code.push_back(call);
        }
        Leave();
    }

    void EvaluateConstant(const IConstant& node)
    {
        if (!Enter())
            return;
        if (const auto* constant = As<CConstant>(node)) {
            PushConstant(constant, constant->GetValueAddress());
        } else if (const auto* composition = As<CConstantComposition>(node)) {
            if (composition->GetConstant() == nullptr || composition->GetFunction() == nullptr) {
                m_Failed = true;
            } else {
                EvaluateConstant(*composition->GetConstant());
                ApplyFunction(*composition->GetFunction());
            }
        } else if (const auto* combination = As<CConstantsCombination>(node)) {
            EvaluateConstant(*combination->GetFunc1());
            EvaluateConstant(*combination->GetFunc2());
            ApplyBinary(*combination->GetCombineFunction());
        } else {
            CInstruction call = Make(EOp::CallConstantNode);
            call.constantNode = &node;
            m_Code.push_back(call);
        }
        Leave();
    }

    std::unique_ptr<const CCompiledFormula> Finish()
    {
        m_Code.push_back(Make(EOp::Return));
        if (m_Failed || !FitsTheMachine())
            return nullptr;
        std::unique_ptr<CCompiledFormula> program(new CCompiledFormula);
        program->m_Code = std::move(m_Code);
        return program;
    }

private:
    static CInstruction Make(EOp op)
    {
        CInstruction instruction;
        instruction.op = op;
        return instruction;
    }

    bool Enter()
    {
        if (m_Failed || ++m_Nesting > kMaxNesting) {
            m_Failed = true;
            return false;
        }
        return true;
    }
    void Leave() { --m_Nesting; }

    // The top value t becomes node(t).
    void ApplyFunction(const IFunction& node)
    {
        if (m_Failed)
            return;
        if (const UnaryLibraryFunction function = UnaryLibraryFunctionOf(node)) {
            EmitUnary(function);
        } else if (const auto* constant = As<CConstantFunction>(node)) {
            m_Code.push_back(Make(EOp::Drop));
            PushConstant(constant, constant->GetValueAddress());
        } else if (const auto* composition = As<CFunctionsComposition>(node)) {
            ApplyEntries(*composition);
        } else if (As<CFunctionsCombination>(node) != nullptr) {
            // Both operands need the argument: keep it in a register.
            const std::uint8_t argument = NewRegister();
            Store(argument);
            EvaluateFunctionAt(node, argument);
        } else {
            CInstruction apply = Make(EOp::UnaryNode);
            apply.unaryNode = &node;
            m_Code.push_back(apply);
        }
    }

    void ApplyEntries(const CFunctionsComposition& composition)
    {
        for (int i = 0; i < composition.GetCount(); ++i)
            if (const IFunction* entry = composition.GetAt(i)) {
                if (!Enter())
                    return;
                ApplyFunction(*entry);
                Leave();
            }
    }

    // The two top values a (below) and b become node(a, b).
    void ApplyBinary(const IBinaryFunction& node)
    {
        if (m_Failed)
            return;
        if (const BinaryLibraryFunction function = BinaryLibraryFunctionOf(node)) {
            EmitBinary(function);
        } else if (const auto* constant = As<CConstantBinaryFunction>(node)) {
            m_Code.push_back(Make(EOp::Drop));
            m_Code.push_back(Make(EOp::Drop));
            PushConstant(constant, constant->GetValueAddress());
        } else if (As<CBinaryFunctionComposition>(node) != nullptr ||
                   As<CBinaryFunctionsCombination>(node) != nullptr) {
            const std::uint8_t y = NewRegister();
            const std::uint8_t x = NewRegister();
            Store(y);
            Store(x);
            EvaluateBinaryAt(node, x, y);
        } else {
            CInstruction apply = Make(EOp::BinaryNode);
            apply.binaryNode = &node;
            m_Code.push_back(apply);
        }
    }

    void PushRegister(std::uint8_t index)
    {
        CInstruction push = Make(index == kXRegister   ? EOp::PushX
                                 : index == kYRegister ? EOp::PushY
                                                       : EOp::PushRegister);
        push.first = index;
        m_Code.push_back(push);
    }

    // A live constant is read where it lives; any other one is taken now.
    void PushConstant(const void* constant, const float* value)
    {
        CInstruction push = Make(EOp::PushImmediate);
        if (m_Live.count(constant) != 0) {
            push.op = EOp::PushLive;
            push.live = value;
        } else {
            push.value = *value;
        }
        m_Code.push_back(push);
    }

    void Store(std::uint8_t index)
    {
        CInstruction store = Make(EOp::Store);
        store.first = index;
        m_Code.push_back(store);
    }

    std::uint8_t NewRegister()
    {
        if (m_Registers >= kMaxRegisters) {
            m_Failed = true;
            return kXRegister;
        }
        return static_cast<std::uint8_t>(m_Registers++);
    }

    bool LastIs(std::size_t back, EOp op) const
    {
        return m_Code.size() >= back && m_Code[m_Code.size() - back].op == op;
    }

    void EmitUnary(UnaryLibraryFunction function)
    {
        if (function == &FunctionsLibrary::Identity)
            return;
        if (LastIs(1, EOp::PushImmediate)) {
            float& value = m_Code.back().value;
            value = function(value);
            return;
        }
        CInstruction apply = Make(UnaryOperation(function));
        apply.unary = function;
        m_Code.push_back(apply);
    }

    // When the last operations pushed the operands, the operation takes them from where they
    // were pushed: two immediates fold into one, and immediates and registers move into the
    // operation (into a push of its result, when both operands were pushed just before).
    void EmitBinary(BinaryLibraryFunction function)
    {
        const EOp op = BinaryOperation(function);
        CInstruction apply = Make(op);
        apply.binary = function;
        const bool immediate = LastIs(1, EOp::PushImmediate);
        const bool inRegister = m_Code.size() >= 1 && IsRegisterPush(m_Code.back().op);
        if (immediate && LastIs(2, EOp::PushImmediate)) {
            const float right = m_Code.back().value;
            m_Code.pop_back();
            float& left = m_Code.back().value;
            left = function(left, right);
            return;
        }
        if (immediate || inRegister) {
            // The right operand comes from the last push; the left one from the push before, if
            // that is a register or an immediate, else from the top.
            const CInstruction right = m_Code.back();
            m_Code.pop_back();
            if (inRegister && LastIs(1, EOp::PushImmediate)) {
                apply.op = InForm(op, EForm::PushImmediateRegister);
                apply.value = m_Code.back().value;
                apply.first = right.first;
                m_Code.back() = apply;
            } else if (m_Code.size() >= 1 && IsRegisterPush(m_Code.back().op)) {
                apply.op = InForm(op, immediate ? EForm::PushRegisterImmediate : EForm::PushRegisterRegister);
                apply.first = m_Code.back().first;
                apply.second = right.first;
                apply.value = right.value;
                m_Code.back() = apply;
            } else {
                apply.op = InForm(op, immediate ? EForm::Immediate : EForm::Register);
                apply.first = right.first;
                apply.value = right.value;
                m_Code.push_back(apply);
            }
            return;
        }
        if (m_Code.size() >= 2 && IsPush(m_Code.back().op)) {
            // The left operand was pushed just before the right one: it moves into the operation.
            const CInstruction& left = m_Code[m_Code.size() - 2];
            if (left.op == EOp::PushImmediate || IsRegisterPush(left.op)) {
                apply.op = InForm(op, left.op == EOp::PushImmediate ? EForm::ImmediateLeft : EForm::RegisterLeft);
                apply.value = left.value;
                apply.first = left.first;
                m_Code.erase(m_Code.end() - 2);
            }
        }
        m_Code.push_back(apply);
    }

    // The stack never runs dry nor over, and one value is left at the end.
    bool FitsTheMachine() const
    {
        int depth = 0;
        for (const CInstruction& instruction : m_Code) {
            const int effect = StackEffect(instruction.op);
            const bool binary = effect < 0 && instruction.op != EOp::Store && instruction.op != EOp::Drop;
            if (depth + effect < (binary ? 1 : 0))
                return false;
            depth += effect;
            if (depth > kMaxStack)
                return false;
        }
        return depth == 1;
    }

    const CLiveConstants& m_Live;
    std::vector<CInstruction> m_Code;
    int m_Registers = 2;
    int m_Nesting = 0;
    bool m_Failed = false;
};

std::unique_ptr<const CCompiledFormula> CCompiledFormula::Compile(const IBinaryFunction& root,
                                                                  const CLiveConstants& live)
{
    // Only the composites the emitter walks through: any other root would call itself.
    if (!As<CBinaryFunctionComposition>(root) && !As<CBinaryFunctionsCombination>(root))
        return nullptr;
    CFormulaEmitter emitter(live);
    emitter.EvaluateBinaryAt(root, kXRegister, kYRegister);
    return emitter.Finish();
}

std::unique_ptr<const CCompiledFormula> CCompiledFormula::Compile(const IFunction& root, const CLiveConstants& live)
{
    if (!As<CFunctionsComposition>(root) && !As<CFunctionsCombination>(root))
        return nullptr;
    CFormulaEmitter emitter(live);
    emitter.EvaluateFunctionAt(root, kXRegister);
    return emitter.Finish();
}

std::unique_ptr<const CCompiledFormula> CCompiledFormula::Compile(const IConstant& root, const CLiveConstants& live)
{
    if (!As<CConstantComposition>(root) && !As<CConstantsCombination>(root))
        return nullptr;
    CFormulaEmitter emitter(live);
    emitter.EvaluateConstant(root);
    return emitter.Finish();
}

std::size_t CCompiledFormula::GetOperationCount() const
{
    return m_Code.size() - 1;
}

CCompiledFormula::~CCompiledFormula() = default;

// The cases of one operation in every form. Each reads its operands into a and b first, pushes
// when the form pushes, and leaves its result on the top.
#define ZEPHAL_FORMULA_UNARY_CASE(name, expression)                                                                    \
    case EOp::name: {                                                                                                  \
        const float t = top;                                                                                           \
        top = expression;                                                                                              \
        break;                                                                                                         \
    }
#define ZEPHAL_FORMULA_BINARY_CASES(name, operation)                                                                   \
    case EOp::name: {                                                                                                  \
        const float b = top;                                                                                           \
        const float a = stack[below--];                                                                                \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }                                                                                                                  \
    case EOp::name##Immediate: {                                                                                       \
        const float a = top;                                                                                           \
        const float b = instruction->value;                                                                            \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }                                                                                                                  \
    case EOp::Immediate##name: {                                                                                       \
        const float a = instruction->value;                                                                            \
        const float b = top;                                                                                           \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }                                                                                                                  \
    case EOp::name##Register: {                                                                                        \
        const float a = top;                                                                                           \
        const float b = registers[instruction->first];                                                                 \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }                                                                                                                  \
    case EOp::Register##name: {                                                                                        \
        const float a = registers[instruction->first];                                                                 \
        const float b = top;                                                                                           \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }                                                                                                                  \
    case EOp::PushRegister##name##Register: {                                                                          \
        const float a = registers[instruction->first];                                                                 \
        const float b = registers[instruction->second];                                                                \
        stack[++below] = top;                                                                                          \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }                                                                                                                  \
    case EOp::PushRegister##name##Immediate: {                                                                         \
        const float a = registers[instruction->first];                                                                 \
        const float b = instruction->value;                                                                            \
        stack[++below] = top;                                                                                          \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }                                                                                                                  \
    case EOp::PushImmediate##name##Register: {                                                                         \
        const float a = instruction->value;                                                                            \
        const float b = registers[instruction->first];                                                                 \
        stack[++below] = top;                                                                                          \
        top = operation;                                                                                               \
        break;                                                                                                         \
    }

float CCompiledFormula::Run(float x, float y) const
{
    float stack[kMaxStack];
    float registers[kMaxRegisters];
    registers[kXRegister] = x;
    registers[kYRegister] = y;
    // The top value is kept apart; the values below it are stack[0..below]. The first push
    // stores this initial top, so nothing uninitialised is ever read.
    float top = 0.0f;
    int below = -1;
    for (const CInstruction* instruction = m_Code.data();; ++instruction) {
        switch (instruction->op) {
        case EOp::Return:
        case EOp::End:
            return top;
        case EOp::PushX:
            stack[++below] = top;
            top = x;
            break;
        case EOp::PushY:
            stack[++below] = top;
            top = y;
            break;
        case EOp::PushRegister:
            stack[++below] = top;
            top = registers[instruction->first];
            break;
        case EOp::PushImmediate:
            stack[++below] = top;
            top = instruction->value;
            break;
        case EOp::PushLive:
            stack[++below] = top;
            top = *instruction->live;
            break;
        case EOp::CallConstantNode:
            stack[++below] = top;
            top = instruction->constantNode->Evaluate();
            break;
        case EOp::CallUnaryNode:
            stack[++below] = top;
            top = instruction->unaryNode->Evaluate(registers[instruction->first]);
            break;
        case EOp::CallBinaryNode:
            stack[++below] = top;
            top = instruction->binaryNode->Evaluate(registers[instruction->first], registers[instruction->second]);
            break;
        case EOp::Store:
            registers[instruction->first] = top;
            top = stack[below--];
            break;
        case EOp::Drop:
            top = stack[below--];
            break;
        case EOp::UnaryNode:
            top = instruction->unaryNode->Evaluate(top);
            break;
        case EOp::BinaryNode:
            top = instruction->binaryNode->Evaluate(stack[below--], top);
            break;
            ZEPHAL_FORMULA_UNARY_OPERATIONS(ZEPHAL_FORMULA_UNARY_CASE)
            ZEPHAL_FORMULA_BINARY_OPERATIONS(ZEPHAL_FORMULA_BINARY_CASES)
        }
    }
}

#undef ZEPHAL_FORMULA_UNARY_CASE
#undef ZEPHAL_FORMULA_BINARY_CASES
#undef ZEPHAL_FORMULA_UNARY_OPERATIONS
#undef ZEPHAL_FORMULA_BINARY_OPERATIONS

}  // namespace Zephal::Math
