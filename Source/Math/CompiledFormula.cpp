/*
 * Compiles formula trees built from compositions, combinations, constants and library functions
 * into a flat program for a small stack machine, and runs that program. CFormulaEmitter walks the
 * tree depth-first and emits register and constant pushes, followed by operations on the top one
 * or two values. It folds immediate operands, turns the library's sum, difference, product and
 * division into inline arithmetic, and falls back to calling a node's own Evaluate for any type it
 * does not expand. Finish appends Return and checks the stack use; on any failure it yields null,
 * and the caller keeps walking the tree. Run interprets the instructions with x and y preloaded
 * into registers 0 and 1 and the top value held apart from the stack array.
 */
#include "Math/CompiledFormula.h"

#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"

#include <bit>
#include <typeinfo>

namespace Zephal::Math {

namespace {

using EOp = CCompiledFormula::EOp;
using CInstruction = CCompiledFormula::CInstruction;

// The machine's fixed sizes: a program that would need more is not made.
constexpr int kMaxStack = 64;
// NewRegister hands out registers from 2 upward, one for each stored operand, and never reuses
// one. A formula that needs more than 14 stored values therefore fails to compile.
constexpr int kMaxRegisters = 16;
// Registers 0 and 1 hold x and y.
constexpr std::uint8_t kXRegister = 0;
constexpr std::uint8_t kYRegister = 1;
// Deeper trees are left to the tree walk; this bounds the compiler's own recursion.
constexpr int kMaxNesting = 200;

// Exactly the computation of the library's Negate, so that NaN signs come out the same.
inline float Negated(float x)
{
    // Flipping the sign bit negates every value, zero and NaN included, without a floating-point
    // operation: 1.5f becomes -1.5f and 0.0f becomes -0.0f.
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) ^ 0x80000000u);
}

template <class Node, class Interface>
const Node* As(const Interface& node)
{
    // Only the exact dynamic type matches. A subclass of Node is not compiled as Node, so any
    // Evaluate it overrides is reached through a node-call instruction.
    return typeid(node) == typeid(Node) ? dynamic_cast<const Node*>(&node) : nullptr;
}

// The library function behind a stateless library object, or null for any other object.
UnaryLibraryFunction UnaryLibraryFunctionOf(const IFunction& node)
{
    // Any object that implements the library-function interface counts, whatever its concrete
    // type.
    const auto* library = dynamic_cast<const IUnaryLibraryFunctionObject*>(&node);
    return library != nullptr ? library->GetLibraryFunction() : nullptr;
}

BinaryLibraryFunction BinaryLibraryFunctionOf(const IBinaryFunction& node)
{
    const auto* library = dynamic_cast<const IBinaryLibraryFunctionObject*>(&node);
    return library != nullptr ? library->GetLibraryFunction() : nullptr;
}

// The machine's own operation for a library function it computes inline, or Binary.
EOp InlineOperation(BinaryLibraryFunction function)
{
    // Only these four get machine operations of their own; every other library function is called
    // through its pointer.
    if (function == &FunctionsLibrary::Sum)
        return EOp::Add;
    if (function == &FunctionsLibrary::Difference)
        return EOp::Subtract;
    if (function == &FunctionsLibrary::Product)
        return EOp::Multiply;
    if (function == &FunctionsLibrary::Division)
        return EOp::Divide;
    return EOp::Binary;
}

// One computation for the folding compiler and the running machine alike.
inline float Apply(EOp op, BinaryLibraryFunction function, float a, float b)
{
    switch (op) {
    case EOp::Add:
        return a + b;
    case EOp::Subtract:
        return a - b;
    case EOp::Multiply:
        return a * b;
    case EOp::Divide:
        return a / b;
    default:
        return function(a, b);
    }
}

// Gives the form that carries the right operand b in the instruction; SubtractImmediate computes
// top - value.
EOp WithImmediateRight(EOp op)
{
    switch (op) {
    case EOp::Add:
        return EOp::AddImmediate;
    case EOp::Subtract:
        return EOp::SubtractImmediate;
    case EOp::Multiply:
        return EOp::MultiplyImmediate;
    case EOp::Divide:
        return EOp::DivideImmediate;
    default:
        return EOp::BinaryImmediate;
    }
}

// Gives the form that carries the left operand a in the instruction; ImmediateSubtract computes
// value - top, so operand order survives for subtraction, division and library calls.
EOp WithImmediateLeft(EOp op)
{
    switch (op) {
    case EOp::Add:
        return EOp::ImmediateAdd;
    case EOp::Subtract:
        return EOp::ImmediateSubtract;
    case EOp::Multiply:
        return EOp::ImmediateMultiply;
    case EOp::Divide:
        return EOp::ImmediateDivide;
    default:
        return EOp::ImmediateBinary;
    }
}

bool IsPush(EOp op)
{
    // The node-call operations also push one value but are not in this set, so EmitBinary never
    // moves an immediate that lies below a call.
    return op == EOp::PushX || op == EOp::PushY || op == EOp::PushRegister || op == EOp::PushImmediate ||
           op == EOp::PushLive;
}

// How many values an operation adds to the stack (negative: removes).
int StackEffect(EOp op)
{
    // Pushes and node calls add one value. Store and Drop pop one. Binary operations take two
    // values and push one, a net change of -1. Return, unary operations and immediate forms leave
    // the depth unchanged.
    switch (op) {
    case EOp::PushX:
    case EOp::PushY:
    case EOp::PushRegister:
    case EOp::PushImmediate:
    case EOp::PushLive:
    case EOp::CallConstantNode:
    case EOp::CallUnaryNode:
    case EOp::CallBinaryNode:
        return 1;
    case EOp::Store:
    case EOp::Drop:
    case EOp::Add:
    case EOp::Subtract:
    case EOp::Multiply:
    case EOp::Divide:
    case EOp::Binary:
    case EOp::BinaryNode:
        return -1;
    default:
        return 0;
    }
}

}  // namespace

// Walks a tree and writes the program that computes the same values. Each Evaluate... operation
// leaves one value more on the stack; each Apply... operation replaces the top value(s) by the
// result of a node applied to them. Any trouble marks the whole compilation failed.
class CFormulaEmitter
{
public:
    // The live set is held by reference and must outlive the emitter; PushConstant checks
    // constants against it by address.
    explicit CFormulaEmitter(const CLiveConstants& live) : m_Live(live) {}

    // x and y are register indices, not values. ApplyBinary passes the registers where it stored
    // intermediate operands, and the root is called with registers 0 and 1.
    void EvaluateBinaryAt(const IBinaryFunction& node, std::uint8_t x, std::uint8_t y)
    {
        if (!Enter())
            return;
        // X and Y emit only a push of their argument register. Any other library function pushes
        // both arguments and then emits its operation.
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
            // The inner function runs first and leaves g(x, y) on top; the outer function then
            // replaces that value.
            EvaluateBinaryAt(*composition->GetBinaryFunction(), x, y);
            ApplyFunction(*composition->GetFunction());
        } else if (const auto* combination = As<CBinaryFunctionsCombination>(node)) {
            EvaluateBinaryAt(*combination->GetFunc1(), x, y);
            EvaluateBinaryAt(*combination->GetFunc2(), x, y);
            ApplyBinary(*combination->GetCombineFunction());
        } else {
            // For any other node, the machine calls its Evaluate at run time with the two
            // registers. The program keeps a raw pointer to the node, so the node must outlive the
            // program.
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
            // Entries are applied in index order to the argument, so entry 0 acts first.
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
            // A composition with a missing part cannot be compiled, and the whole formula fails.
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

    // Return is appended before the check so that the depth check covers the full program. On
    // failure the emitted code is discarded.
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
        // Once a failure is set, every later Enter also fails, so the walk stops emitting at the
        // first problem. A failing Enter has no matching Leave, which does not matter because the
        // result is discarded.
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
            // A constant function ignores its argument: the argument is dropped and the constant
            // is pushed.
            m_Code.push_back(Make(EOp::Drop));
            PushConstant(constant, constant->GetValueAddress());
        } else if (const auto* composition = As<CFunctionsComposition>(node)) {
            ApplyEntries(*composition);
        } else if (As<CFunctionsCombination>(node) != nullptr) {
            // Both operands need the argument: keep it in a register.
            const std::uint8_t argument = NewRegister();
            // The argument is popped into a fresh register, and both operands of the combination
            // then read that register.
            Store(argument);
            EvaluateFunctionAt(node, argument);
        } else {
            // A node of any other type is called on the top value at run time.
            CInstruction apply = Make(EOp::UnaryNode);
            apply.unaryNode = &node;
            m_Code.push_back(apply);
        }
    }

    void ApplyEntries(const CFunctionsComposition& composition)
    {
        // Null entries are skipped. Each applied entry counts one nesting level below the
        // composition.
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
            // Both operands are unused: they are dropped before the constant is pushed.
            m_Code.push_back(Make(EOp::Drop));
            m_Code.push_back(Make(EOp::Drop));
            PushConstant(constant, constant->GetValueAddress());
        } else if (As<CBinaryFunctionComposition>(node) != nullptr ||
                   As<CBinaryFunctionsCombination>(node) != nullptr) {
            // b is on top, so it is stored first, into y's register, and a is stored into x's. For
            // example, with 3 below and 4 on top, the composite is evaluated at (3, 4).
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
        // Registers 0 and 1 get dedicated pushes that Run serves from its x and y arguments.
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
        // A live constant is read through its stored address on each run, so later changes to its
        // value show without recompiling. Any other constant's value is copied into the
        // instruction now, which also lets EmitUnary and EmitBinary fold it.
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
        // On overflow the compilation fails. Register 0 is returned only so the caller has an
        // index, and Finish discards the program.
        if (m_Registers >= kMaxRegisters) {
            m_Failed = true;
            return kXRegister;
        }
        return static_cast<std::uint8_t>(m_Registers++);
    }

    bool LastIs(std::size_t back, EOp op) const
    {
        // back = 1 is the last instruction and 2 the one before it; the result is false when the
        // code is shorter than that.
        return m_Code.size() >= back && m_Code[m_Code.size() - back].op == op;
    }

    void EmitUnary(UnaryLibraryFunction function)
    {
        // Identity emits nothing; the value on top is already the result.
        if (function == &FunctionsLibrary::Identity)
            return;
        // An immediate operand is folded now: PushImmediate 2 followed by a library function f
        // becomes PushImmediate f(2).
        if (LastIs(1, EOp::PushImmediate)) {
            float& value = m_Code.back().value;
            value = function(value);
            return;
        }
        CInstruction apply = Make(function == &FunctionsLibrary::Negate ? EOp::Negate : EOp::Unary);
        apply.unary = function;
        m_Code.push_back(apply);
    }

    // When the last two operations pushed the operands, they are the two top values: two
    // immediates fold into one, and an immediate operand moves into the operation.
    void EmitBinary(BinaryLibraryFunction function)
    {
        const EOp op = InlineOperation(function);
        CInstruction apply = Make(op);
        apply.binary = function;
        // Two immediate pushes fold into one. PushImmediate 2, PushImmediate 3 and Sum become
        // PushImmediate 5.
        if (LastIs(1, EOp::PushImmediate) && LastIs(2, EOp::PushImmediate)) {
            const float right = m_Code.back().value;
            m_Code.pop_back();
            float& left = m_Code.back().value;
            left = Apply(op, function, left, right);
            return;
        }
        // Push a, PushImmediate 3 and Difference become Push a, SubtractImmediate 3, which
        // computes a - 3.
        if (LastIs(1, EOp::PushImmediate)) {
            apply.op = WithImmediateRight(op);
            apply.value = m_Code.back().value;
            m_Code.back() = apply;
            return;
        }
        // PushImmediate 10, PushX and Division become PushX, ImmediateDivide 10, which computes 10
        // / x. The last instruction must be a push so that the immediate is the value directly
        // below the top.
        if (m_Code.size() >= 2 && IsPush(m_Code.back().op) && LastIs(2, EOp::PushImmediate)) {
            apply.value = m_Code[m_Code.size() - 2].value;
            apply.op = WithImmediateLeft(op);
            m_Code.erase(m_Code.end() - 2);
        }
        m_Code.push_back(apply);
    }

    // The stack never runs dry nor over, and one value is left at the end.
    bool FitsTheMachine() const
    {
        int depth = 0;
        for (const CInstruction& instruction : m_Code) {
            const int effect = StackEffect(instruction.op);
            // Store and Drop need one value on the stack, the binary operations need two, and
            // pushes need none.
            const bool binary = effect < 0 && instruction.op != EOp::Store && instruction.op != EOp::Drop;
            if (depth + effect < (binary ? 1 : 0))
                return false;
            depth += effect;
            if (depth > kMaxStack)
                return false;
        }
        // Return has no effect, so the final depth is the number of values left, and it must be
        // exactly the one that Run returns.
        return depth == 1;
    }

    const CLiveConstants& m_Live;
    std::vector<CInstruction> m_Code;
    // Registers 0 and 1 belong to x and y, so allocation starts at 2.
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
    // As with the binary root, only the one-variable composites are accepted, and their argument
    // is in register 0.
    if (!As<CFunctionsComposition>(root) && !As<CFunctionsCombination>(root))
        return nullptr;
    CFormulaEmitter emitter(live);
    emitter.EvaluateFunctionAt(root, kXRegister);
    return emitter.Finish();
}

std::unique_ptr<const CCompiledFormula> CCompiledFormula::Compile(const IConstant& root, const CLiveConstants& live)
{
    // A constant program reads only registers that it stores itself, so the x and y given to Run
    // do not affect its result.
    if (!As<CConstantComposition>(root) && !As<CConstantsCombination>(root))
        return nullptr;
    CFormulaEmitter emitter(live);
    emitter.EvaluateConstant(root);
    return emitter.Finish();
}

float CCompiledFormula::Run(float x, float y) const
{
    // The arrays are sized to the limits that FitsTheMachine and NewRegister enforce. A register
    // above 1 is read only after a Store has written it.
    float stack[kMaxStack];
    float registers[kMaxRegisters];
    registers[kXRegister] = x;
    registers[kYRegister] = y;
    // The top value is kept apart; the values below it are stack[0..below]. The first push
    // stores this initial top, so nothing uninitialised is ever read.
    float top = 0.0f;
    int below = -1;
    // The loop has no end bound. It stops only at Return, which Finish appends to every program.
    for (const CInstruction* instruction = m_Code.data();; ++instruction) {
        switch (instruction->op) {
        case EOp::Return:
            return top;
        // Each push first saves the old top into the array and then loads the new value.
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
            // Node calls take their arguments from registers, not from the stack, as the emitter
            // set them up.
            top = instruction->unaryNode->Evaluate(registers[instruction->first]);
            break;
        case EOp::CallBinaryNode:
            stack[++below] = top;
            top = instruction->binaryNode->Evaluate(registers[instruction->first], registers[instruction->second]);
            break;
        case EOp::Store:
            registers[instruction->first] = top;
            // Store pops: the top value moves into the register, and the value below it becomes
            // the top.
            top = stack[below--];
            break;
        case EOp::Drop:
            top = stack[below--];
            break;
        case EOp::Negate:
            top = Negated(top);
            break;
        case EOp::Unary:
            top = instruction->unary(top);
            break;
        case EOp::UnaryNode:
            top = instruction->unaryNode->Evaluate(top);
            break;
        case EOp::Add:
            // a is the value stored below and b is the top: Subtract with 7 below and 2 on top
            // gives 5.
            top = stack[below--] + top;
            break;
        case EOp::Subtract:
            top = stack[below--] - top;
            break;
        case EOp::Multiply:
            top = stack[below--] * top;
            break;
        case EOp::Divide:
            top = stack[below--] / top;
            break;
        case EOp::Binary:
            // Library calls get (below, top), the same (a, b) order that Apply used when folding.
            top = instruction->binary(stack[below--], top);
            break;
        case EOp::BinaryNode:
            top = instruction->binaryNode->Evaluate(stack[below--], top);
            break;
        case EOp::AddImmediate:
            // Immediate-right forms leave the stack depth unchanged and use the instruction's
            // value as b.
            top = top + instruction->value;
            break;
        case EOp::SubtractImmediate:
            top = top - instruction->value;
            break;
        case EOp::MultiplyImmediate:
            top = top * instruction->value;
            break;
        case EOp::DivideImmediate:
            top = top / instruction->value;
            break;
        case EOp::BinaryImmediate:
            top = instruction->binary(top, instruction->value);
            break;
        case EOp::ImmediateAdd:
            // Immediate-left forms use the instruction's value as a: ImmediateSubtract 10 with 4
            // on top gives 6.
            top = instruction->value + top;
            break;
        case EOp::ImmediateSubtract:
            top = instruction->value - top;
            break;
        case EOp::ImmediateMultiply:
            top = instruction->value * top;
            break;
        case EOp::ImmediateDivide:
            top = instruction->value / top;
            break;
        case EOp::ImmediateBinary:
            top = instruction->binary(instruction->value, top);
            break;
        }
    }
}

}  // namespace Zephal::Math
