#pragma once

#include "Math/NFunctionsCombination.h"

namespace Zephal::Math {

// op(c1, c2): two constants joined by a binary function, c1 giving its x argument.
class CConstantsCombination : public TNFunctionsCombination<IConstant>
{
public:
    static constexpr const char* ClassId = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";
    static const char* GetClassIdentifier() { return ClassId; }

    // Two zero constants joined by the average, none owned: a state made only to be read into.
    // The zeros are process-wide objects, so that a combination that never reads owns nothing
    // and leaks nothing.
    CConstantsCombination();
    // A null operand stands for a constant 0 and a null combining function for the average:
    // new objects when owned, shared ones otherwise.
    CConstantsCombination(const IConstant* func1, const IConstant* func2, const IBinaryFunction* combineFunction,
                          bool owned);
    CConstantsCombination(const CConstantsCombination& other);

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate() const override
    {
        if (m_Compiled.IsCompiled())
            return m_Compiled.Run(0.0f, 0.0f);
        const float first = m_Func1->Evaluate();
        const float second = m_Func2->Evaluate();
        return m_CombineFunction->Evaluate(first, second);
    }
    IConstant* Clone() const override;
    IConstant* CreateDefaultFunction() const override;
};

}  // namespace Zephal::Math
