#include "Math/FunctionsCombination.h"

#include "Math/Function.h"

namespace Zephal::Math {

namespace {

// The part itself, or the default one for null; a clone of either when it is to be owned and
// cloned.
template <class T>
const T* PartOrDefault(const T* part, const T* fallback, bool owned, bool cloneOwned = false)
{
    if (part)
        return owned && cloneOwned ? part->Clone() : part;
    return owned ? fallback->Clone() : fallback;
}

const IFunction* OrIdentity(const IFunction* function, bool owned, bool cloneOwned = false)
{
    return PartOrDefault<IFunction>(function, GetIdentityFunction(), owned, cloneOwned);
}

const IBinaryFunction* OrAverage(const IBinaryFunction* combineFunction, bool owned, bool cloneOwned = false)
{
    return PartOrDefault<IBinaryFunction>(combineFunction, GetAverageFunction(), owned, cloneOwned);
}

}  // namespace

CFunctionsCombination::CFunctionsCombination() : CFunctionsCombination(nullptr, nullptr, nullptr, false)
{
}

CFunctionsCombination::CFunctionsCombination(const IFunction* func1, const IFunction* func2,
                                             const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination(OrIdentity(func1, owned), OrIdentity(func2, owned), OrAverage(combineFunction, owned),
                             owned)
{
}

CFunctionsCombination::CFunctionsCombination(const CFunctionsCombination& other)
    : IFunction(other), TNFunctionsCombination(&other)
{
}

void CFunctionsCombination::SetFunctions(const IFunction* func1, const IFunction* func2,
                                         const IBinaryFunction* combineFunction, bool owned)
{
    // The new parts are made before the old ones go: the caller may hand in a part of this very
    // combination.
    const IFunction* first = OrIdentity(func1, owned, true);
    const IFunction* second = OrIdentity(func2, owned, true);
    const IBinaryFunction* combine = OrAverage(combineFunction, owned, true);
    ReplaceParts(first, second, combine, owned);
}

IFunction* CFunctionsCombination::Clone() const
{
    auto* clone = new CFunctionsCombination(*this);
    clone->m_Compiled.CompileLike(m_Compiled, static_cast<const IFunction&>(*clone));
    return clone;
}

IFunction* CFunctionsCombination::CreateDefaultFunction() const
{
    return GetIdentityFunction()->Clone();
}

}  // namespace Zephal::Math
