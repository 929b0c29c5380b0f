#pragma once

#include "Math/NFunctionsCombination.h"

namespace Zephal::Math {

// c(f1(x), f2(x)): two functions joined by a binary function; f1 gives its x argument.
class CFunctionsCombination : public TNFunctionsCombination<IFunction>
{
public:
    static constexpr const char* ClassId = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";
    static const char* GetClassIdentifier() { return ClassId; }

    // The identity twice, joined by the average, all singletons, unowned.
    CFunctionsCombination();
    // A null function stands for the identity and a null combining function for the average:
    // new clones when owned, the singletons otherwise.
    CFunctionsCombination(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combineFunction,
                          bool owned);
    CFunctionsCombination(const CFunctionsCombination& other);

    // Deletes the current parts when they are owned and takes the new ones; when owned, it keeps
    // clones of them, so the caller's objects stay the caller's. Null parts as in the constructor.
    void SetFunctions(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combineFunction,
                      bool owned);

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override
    {
        if (m_Compiled.IsCompiled())
            return m_Compiled.Run(x, 0.0f);
        const float first = m_Func1->Evaluate(x);
        const float second = m_Func2->Evaluate(x);
        return m_CombineFunction->Evaluate(first, second);
    }
    IFunction* Clone() const override;
    IFunction* CreateDefaultFunction() const override;
};

}  // namespace Zephal::Math
