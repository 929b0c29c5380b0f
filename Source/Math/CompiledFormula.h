#pragma once
// A formula tree flattened into a short program for a small stack machine, so that evaluating a
// formula costs one dispatch per operation instead of several virtual calls per node. The tree
// stays what it is (it is still written, read and cloned as before); the program is only a
// faster way of computing exactly the values the tree computes.

#include "Math/BinaryFunction.h"
#include "Math/Function.h"
#include "Math/FunctionModel.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Zephal::Math {

// Constant leaves whose value may still change after compiling (placeholders that their owner
// sets by name): the program reads them in place instead of taking their value once. Entries
// are the addresses of the concrete constant objects (CConstant, CConstantFunction,
// CConstantBinaryFunction).
using CLiveConstants = std::unordered_set<const void*>;

class CCompiledFormula
{
public:
    // Null when the tree is not one the compiler knows how to flatten at its root, or is too
    // large for the machine's fixed stack and registers; the caller then keeps walking the tree.
    // Nodes of classes the compiler does not know (function proxies, lookup tables, ...) are
    // called through their own Evaluate, so their behaviour stays theirs. Subtrees made of
    // library functions and constants that are not live are computed once, with the same
    // functions the tree would call, so every value stays bit-identical.
    static std::unique_ptr<const CCompiledFormula> Compile(const IBinaryFunction& root, const CLiveConstants& live);
    static std::unique_ptr<const CCompiledFormula> Compile(const IFunction& root, const CLiveConstants& live);
    static std::unique_ptr<const CCompiledFormula> Compile(const IConstant& root, const CLiveConstants& live);

    // The formula's value at (x, y); a function of one variable ignores y, a constant both.
    // Allocates nothing and takes no lock.
    float Run(float x, float y) const;

    // How many operations the program runs: what the compiler folded no longer counts.
    std::size_t GetOperationCount() const { return m_Code.size() - 1; }

    // The machine's operations.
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
        // Replace the top by a function of it.
        Negate,
        Unary,
        UnaryNode,
        // Replace the two top values (a below b) by op(a, b).
        Add,
        Subtract,
        Multiply,
        Divide,
        Binary,
        BinaryNode,
        // Replace the top t by op(t, immediate).
        AddImmediate,
        SubtractImmediate,
        MultiplyImmediate,
        DivideImmediate,
        BinaryImmediate,
        // Replace the top t by op(immediate, t).
        ImmediateAdd,
        ImmediateSubtract,
        ImmediateMultiply,
        ImmediateDivide,
        ImmediateBinary,
    };

    // One operation with its operands.
    struct CInstruction
    {
        EOp op = EOp::Return;
        std::uint8_t first = 0;   // register of a push, of a store, or of a call's x argument
        std::uint8_t second = 0;  // register of a call's y argument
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

private:
    friend class CFormulaEmitter;
    CCompiledFormula() = default;

    std::vector<CInstruction> m_Code;
};

// The compiled form a composite formula node may carry for its own tree. It is set on the root of
// a built formula, kept in its clones, compiled anew when the node reads new parts and dropped
// when its parts are replaced one by one.
class CCompiledEvaluation
{
public:
    bool IsCompiled() const { return m_Program != nullptr; }
    const CCompiledFormula* GetProgram() const { return m_Program.get(); }
    float Run(float x, float y) const { return m_Program->Run(x, y); }

    template <class T>
    void Compile(const T& root, const CLiveConstants& live)
    {
        m_Program = CCompiledFormula::Compile(root, live);
    }
    // After the node has read a whole new tree that nobody else can reach: nothing is live.
    template <class T>
    void Recompile(const T& root)
    {
        if (m_Program)
            m_Program = CCompiledFormula::Compile(root, CLiveConstants());
    }
    // A clone compiles itself when its source was compiled; the clone's constants are its own.
    template <class T>
    void CompileLike(const CCompiledEvaluation& source, const T& root)
    {
        if (source.m_Program)
            m_Program = CCompiledFormula::Compile(root, CLiveConstants());
    }
    void Drop() { m_Program.reset(); }

private:
    std::unique_ptr<const CCompiledFormula> m_Program;
};

}  // namespace Zephal::Math
