/*
 * Builds the binary combination, filling any missing part with the average function, and clones it
 * together with its compiled state.
 */
#include "Math/BinaryFunctionsCombination.h"

namespace Zephal::Math {

namespace {

// An owned null part gets its own clone instead of the process-wide singleton, which no holder may
// delete.
const IBinaryFunction* OrAverage(const IBinaryFunction* part, bool owned)
{
    if (part)
        return part;
    return owned ? GetAverageFunction()->Clone() : GetAverageFunction();
}

}  // namespace

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : CBinaryFunctionsCombination(nullptr, nullptr, nullptr, false)
{
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                                         const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination(OrAverage(func1, owned), OrAverage(func2, owned), OrAverage(combineFunction, owned), owned)
{
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const CBinaryFunctionsCombination& other)
    : IBinaryFunction(other), TNFunctionsCombination(&other)
{
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
    auto* clone = new CBinaryFunctionsCombination(*this);
    // CompileLike gets the clone itself as its root, so the copy's compiled state refers to the
    // copy and not to the source.
    clone->m_Compiled.CompileLike(m_Compiled, static_cast<const IBinaryFunction&>(*clone));
    return clone;
}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const
{
    return GetAverageFunction()->Clone();
}

}  // namespace Zephal::Math
