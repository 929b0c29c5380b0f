/*
 * Defines a chain of functions over the aggregate's entries. It evaluates either through a
 * compiled program or by walking the entries in order. Clone compiles its copy like the source,
 * while CloneAggregate returns the copy without that step.
 */
#pragma once

#include "Math/NFunctionsAggregate.h"

namespace Zephal::Math {

// f_n(...f_1(f_0(x))): each entry applied to the result of the one before, null entries skipped;
// an empty composition is the identity.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction>
{
public:
    static constexpr const char* ClassId = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CFunctionsComposition(int count = 0, bool owned = false) : TNFunctionsAggregate(count, owned) {}
    CFunctionsComposition(const CFunctionsComposition& other) : IFunction(other), TNFunctionsAggregate(other) {}

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override
    {
        if (m_Compiled.IsCompiled())
            return m_Compiled.Run(x, 0.0f);
        // Example: entries {x*x, null, x+1} with x = 3 give 9, then the null entry is passed over,
        // then 10.
        float value = x;
        for (const IFunction* entry : m_Entries)
            if (entry)
                value = entry->Evaluate(value);
        return value;
    }
    IFunction* Clone() const override
    {
        auto* clone = new CFunctionsComposition(*this);
        clone->m_Compiled.CompileLike(m_Compiled, static_cast<const IFunction&>(*clone));
        return clone;
    }
    // Unlike Clone, this makes no CompileLike call on the copy.
    TNFunctionsAggregate* CloneAggregate() const override { return new CFunctionsComposition(*this); }
};

}  // namespace Zephal::Math
