/*
 * Builds the two-function combination. Null parts are filled in before the base sees them: with
 * clones of the identity or the average when owned, and with the shared singletons otherwise. Each
 * owned part is therefore an object of the combination's own. Clone copies the combination and
 * then compiles the copy like its source.
 */
#include "Math/FunctionsCombination.h"

#include "Math/Function.h"

namespace Zephal::Math {

namespace {

const IFunction* OrIdentity(const IFunction* function, bool owned)
{
    if (function)
        return function;
    // Cloning when owned keeps the ownership flag from applying to the shared singleton.
    return owned ? GetIdentityFunction()->Clone() : GetIdentityFunction();
}

const IBinaryFunction* OrAverage(const IBinaryFunction* combineFunction, bool owned)
{
    if (combineFunction)
        return combineFunction;
    return owned ? GetAverageFunction()->Clone() : GetAverageFunction();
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

// IFunction is named here because it is a virtual base, which the most derived class must
// initialise.
CFunctionsCombination::CFunctionsCombination(const CFunctionsCombination& other)
    : IFunction(other), TNFunctionsCombination(&other)
{
}

IFunction* CFunctionsCombination::Clone() const
{
    auto* clone = new CFunctionsCombination(*this);
    // The program is compiled against the clone's own parts, not the source's.
    clone->m_Compiled.CompileLike(m_Compiled, static_cast<const IFunction&>(*clone));
    return clone;
}

IFunction* CFunctionsCombination::CreateDefaultFunction() const
{
    // A new object on each call, unlike the shared identity singleton.
    return GetIdentityFunction()->Clone();
}

}  // namespace Zephal::Math
