#pragma once

#include "Math/BinaryFunction.h"
#include "Math/CompiledFormula.h"
#include "Math/FunctionModel.h"
#include "Math/HeldObject.h"

namespace Zephal::Math {

// c(f1, f2): two objects of interface T (functions, binary functions or constants) joined by a
// binary function. One flag covers all three parts: when it equals 1 the combination deletes
// them on reading new ones and on destruction, otherwise it deletes none. Every part is present
// whenever the combination is evaluated, written or cloned.
template <class T>
class TNFunctionsCombination : public virtual T
{
public:
    TNFunctionsCombination(const TNFunctionsCombination&) = delete;
    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;
    ~TNFunctionsCombination() override { ReleaseParts(); }

    const T* GetFunc1() const { return m_Func1; }
    const T* GetFunc2() const { return m_Func2; }
    const IBinaryFunction* GetCombineFunction() const { return m_CombineFunction; }
    bool OwnsParts() const { return m_Owned == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool func1Written = WriteHeldObject(stream, "func1", m_Func1);
        const bool func2Written = WriteHeldObject(stream, "func2", m_Func2);
        const bool combineWritten = WriteHeldObject(stream, "combineFunction", m_CombineFunction);
        return func1Written && func2Written && combineWritten;
    }

    // Reads all three parts; each one that cannot be read (or is stored as absent) is replaced by
    // a new default object, so that the combination owns all three afterwards.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        ReleaseParts();
        T* func1 = nullptr;
        const bool func1Read = ReadRequiredObject(stream, "func1", func1);
        m_Func1 = func1Read ? func1 : CreateDefaultFunction();
        T* func2 = nullptr;
        const bool func2Read = ReadRequiredObject(stream, "func2", func2);
        m_Func2 = func2Read ? func2 : CreateDefaultFunction();
        IBinaryFunction* combineFunction = nullptr;
        const bool combineRead = ReadRequiredObject(stream, "combineFunction", combineFunction);
        m_CombineFunction = combineRead ? combineFunction : GetAverageFunction()->Clone();
        m_Owned = 1;
        m_Compiled.Recompile(static_cast<const T&>(*this));
        return func1Read && func2Read && combineRead;
    }

    // From now on the combination evaluates through a program compiled from its tree; the live
    // constants are the placeholders whose values may still change.
    void CompileEvaluation(const CLiveConstants& live) { m_Compiled.Compile(static_cast<const T&>(*this), live); }
    const CCompiledFormula* GetCompiledEvaluation() const { return m_Compiled.GetProgram(); }

    // A new default operand, owned by the caller, used in place of one that cannot be read.
    virtual T* CreateDefaultFunction() const = 0;

protected:
    // The parts are stored unchanged; the derived class makes sure none is null.
    TNFunctionsCombination(const T* func1, const T* func2, const IBinaryFunction* combineFunction, bool owned)
        : m_Func1(func1), m_Func2(func2), m_CombineFunction(combineFunction), m_Owned(owned ? 1 : 0)
    {
    }

    // The copy of a clone: fresh clones of the three parts, owned.
    explicit TNFunctionsCombination(const TNFunctionsCombination* source)
        : m_Func1(source->m_Func1->Clone()), m_Func2(source->m_Func2->Clone()),
          m_CombineFunction(source->m_CombineFunction->Clone()), m_Owned(1)
    {
    }

    const T* m_Func1;
    const T* m_Func2;
    const IBinaryFunction* m_CombineFunction;
    CCompiledEvaluation m_Compiled;

private:
    void ReleaseParts()
    {
        if (m_Owned == 1) {
            delete m_Func1;
            delete m_Func2;
            delete m_CombineFunction;
        }
        m_Func1 = nullptr;
        m_Func2 = nullptr;
        m_CombineFunction = nullptr;
    }

    int m_Owned;
};

}  // namespace Zephal::Math
