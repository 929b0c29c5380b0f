#pragma once

#include "Core/Ownership.h"
#include "Math/CompiledFormula.h"
#include "Math/FunctionModel.h"

namespace Zephal::Math {

// f(c): a function applied to the value of a constant. Each part has its own ownership flag.
class CConstantComposition : public virtual IConstant
{
public:
    static constexpr const char* ClassId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";
    static const char* GetClassIdentifier() { return ClassId; }

    // A clone of the identity applied to a new constant 0, both owned.
    CConstantComposition();
    // Holds both with the one flag. A null function stands for the identity singleton, unowned;
    // a null constant for a new constant 0, owned.
    CConstantComposition(const IFunction* function, const IConstant* constant, bool owned);
    CConstantComposition(const CConstantComposition& other);
    CConstantComposition& operator=(const CConstantComposition&) = delete;

    const IFunction* GetFunction() const { return m_Function.Get(); }
    const IConstant* GetConstant() const { return m_Constant.Get(); }
    bool OwnsFunction() const { return m_Function.GetOwned() == 1; }
    bool OwnsConstant() const { return m_Constant.GetOwned() == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate() const override
    {
        if (m_Compiled.IsCompiled())
            return m_Compiled.Run(0.0f, 0.0f);
        return m_Function.Get()->Evaluate(m_Constant.Get()->Evaluate());
    }
    IConstant* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // From now on the composition evaluates through a program compiled from its tree; the live
    // constants are the placeholders whose values may still change.
    void CompileEvaluation(const CLiveConstants& live)
    {
        m_Compiled.Compile(static_cast<const IConstant&>(*this), live);
    }
    const CCompiledFormula* GetCompiledEvaluation() const { return m_Compiled.GetProgram(); }

private:
    void SetFunction(const IFunction* function, bool owned);
    void SetConstant(const IConstant* constant, bool owned);

    // Destroyed in reverse order: the constant first, then the function.
    Core::TOwnershipWithClone<const IFunction> m_Function;
    Core::TOwnershipWithClone<const IConstant> m_Constant;
    CCompiledEvaluation m_Compiled;
};

}  // namespace Zephal::Math
