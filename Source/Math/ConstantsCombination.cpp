/*
 * Fills in the missing parts of op(c1, c2) before the base class takes them, and clones it. A null
 * operand becomes a constant 0 and a null combining function the average: fresh objects when the
 * combination owns its parts, shared ones when it does not.
 */
#include "Math/ConstantsCombination.h"

#include "Math/Constant.h"

namespace Zephal::Math {

namespace {

const IConstant* SharedZero()
{
    // A function-local static, built on first use and never freed, so every unowning combination
    // can point at the same zero.
    static const CConstant zero(0.0f);
    return &zero;
}

const IConstant* OrZero(const IConstant* operand, bool owned)
{
    if (operand)
        return operand;
    // An owning combination deletes its parts, so it must get its own zero, never the shared one.
    return owned ? new CConstant(0.0f) : SharedZero();
}

const IBinaryFunction* OrAverage(const IBinaryFunction* combineFunction, bool owned)
{
    if (combineFunction)
        return combineFunction;
    return owned ? GetAverageFunction()->Clone() : GetAverageFunction();
}

}  // namespace

CConstantsCombination::CConstantsCombination() : CConstantsCombination(nullptr, nullptr, nullptr, false)
{
}

CConstantsCombination::CConstantsCombination(const IConstant* func1, const IConstant* func2,
                                             const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination(OrZero(func1, owned), OrZero(func2, owned), OrAverage(combineFunction, owned), owned)
{
}

CConstantsCombination::CConstantsCombination(const CConstantsCombination& other)
    : IConstant(other), TNFunctionsCombination(&other)
{
}

IConstant* CConstantsCombination::Clone() const
{
    auto* clone = new CConstantsCombination(*this);
    // The clone's program is compiled from the clone's own tree, not copied, so it reads the
    // clone's constants rather than the source's.
    clone->m_Compiled.CompileLike(m_Compiled, static_cast<const IConstant&>(*clone));
    return clone;
}

IConstant* CConstantsCombination::CreateDefaultFunction() const
{
    return new CConstant(0.0f);
}

}  // namespace Zephal::Math
