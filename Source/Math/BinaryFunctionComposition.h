#pragma once

#include "Core/Ownership.h"
#include "Math/CompiledFormula.h"
#include "Math/FunctionModel.h"

namespace Zephal::Math {

// f(g(x, y)): a function of one variable applied to the result of a binary function.
class CBinaryFunctionComposition : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";
    static const char* GetClassIdentifier() { return ClassId; }

    // The identity applied to the average, both singletons, unowned.
    CBinaryFunctionComposition();
    // Holds both with the one flag; a null part stands for its default singleton, unowned.
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, bool owned);
    CBinaryFunctionComposition(const CBinaryFunctionComposition& other);
    CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;

    const IFunction* GetFunction() const { return m_Function.Get(); }
    const IBinaryFunction* GetBinaryFunction() const { return m_BinaryFunction.Get(); }
    bool OwnsFunction() const { return m_Function.GetOwned() == 1; }
    bool OwnsBinaryFunction() const { return m_BinaryFunction.GetOwned() == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x, float y) const override
    {
        if (m_Compiled.IsCompiled())
            return m_Compiled.Run(x, y);
        const float inner = m_BinaryFunction.Get()->Evaluate(x, y);
        return m_Function.Get()->Evaluate(inner);
    }
    IBinaryFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // From now on the composition evaluates through a program compiled from its tree; the live
    // constants are the placeholders whose values may still change.
    void CompileEvaluation(const CLiveConstants& live)
    {
        m_Compiled.Compile(static_cast<const IBinaryFunction&>(*this), live);
    }
    const CCompiledFormula* GetCompiledEvaluation() const { return m_Compiled.GetProgram(); }

private:
    void SetFunction(const IFunction* function, bool owned);
    void SetBinaryFunction(const IBinaryFunction* binaryFunction, bool owned);

    // Destroyed in reverse order: the binary function first, then the function.
    Core::TOwnershipWithClone<const IFunction> m_Function;
    Core::TOwnershipWithClone<const IBinaryFunction> m_BinaryFunction;
    CCompiledEvaluation m_Compiled;
};

}  // namespace Zephal::Math
