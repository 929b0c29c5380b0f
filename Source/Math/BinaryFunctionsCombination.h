#pragma once

#include "Math/NFunctionsCombination.h"

namespace Zephal::Math {

// c(f1(x, y), f2(x, y)): two binary functions joined by a third one; f1 gives the combining
// function's x argument, f2 its y argument.
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>
{
public:
    static constexpr const char* ClassId = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";
    static const char* GetClassIdentifier() { return ClassId; }

    // The average singleton in all three places, unowned.
    CBinaryFunctionsCombination();
    // A null part stands for the average: a new clone when owned, the singleton otherwise.
    CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                const IBinaryFunction* combineFunction, bool owned);
    CBinaryFunctionsCombination(const CBinaryFunctionsCombination& other);

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x, float y) const override
    {
        if (m_Compiled.IsCompiled())
            return m_Compiled.Run(x, y);
        const float first = m_Func1->Evaluate(x, y);
        const float second = m_Func2->Evaluate(x, y);
        return m_CombineFunction->Evaluate(first, second);
    }
    IBinaryFunction* Clone() const override;
    IBinaryFunction* CreateDefaultFunction() const override;
};

}  // namespace Zephal::Math
