/*
 * Implements the two kinds of composition f(inner). Every change of a part goes through
 * SetFunction or SetInner, which hand Replace an ownership flag of 1 or 0 and put the identity
 * singleton, or the inner interface's default, in place of a null. Reading replaces both parts
 * with the objects it reads, taken as owned, and then recompiles. Writing stores both parts under
 * their keys.
 */
#include "Math/FunctionComposition.h"

#include "Math/BinaryFunction.h"
#include "Math/Constant.h"
#include "Math/Function.h"
#include "Math/HeldObject.h"

namespace Zephal::Math {

void TCompositionInner<IBinaryFunction>::SetDefault(Core::TOwnershipWithClone<const IBinaryFunction>& inner)
{
    // Flag 0, because the average is a shared singleton that the composition must not own.
    inner.Replace(GetAverageFunction(), 0);
}

void TCompositionInner<IConstant>::SetDefault(Core::TOwnershipWithClone<const IConstant>& inner)
{
    // Flag 1: this constant is a new object of the composition's own.
    inner.Replace(new CConstant(0.0f), 1);
}

template <class I>
TFunctionComposition<I>::TFunctionComposition(const IFunction* function, const I* inner, bool owned)
{
    SetFunction(function, owned);
    SetInner(inner, owned);
}

// Both parts are cloned whatever the source's flags, so the copy never shares an object with its
// source.
template <class I>
TFunctionComposition<I>::TFunctionComposition(const TFunctionComposition& other)
    : I(other), m_Function(other.m_Function.Get()->Clone(), 1), m_Inner(other.m_Inner.Get()->Clone(), 1)
{
}

template <class I>
void TFunctionComposition<I>::SetFunction(const IFunction* function, bool owned)
{
    if (function)
        m_Function.Replace(function, owned ? 1 : 0);
    else
        m_Function.Replace(GetIdentityFunction(), 0);
}

template <class I>
void TFunctionComposition<I>::SetInner(const I* inner, bool owned)
{
    if (inner)
        m_Inner.Replace(inner, owned ? 1 : 0);
    else
        TCompositionInner<I>::SetDefault(m_Inner);
}

template <class I>
bool TFunctionComposition<I>::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Both writes run before the results are combined, so a failed function write still lets the
    // inner part be written.
    const bool functionWritten = WriteHeldObject(stream, "function", m_Function.Get());
    const bool innerWritten = WriteHeldObject(stream, TCompositionInner<I>::Key, m_Inner.Get());
    return functionWritten && innerWritten;
}

template <class I>
bool TFunctionComposition<I>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    IFunction* function = nullptr;
    const bool functionRead = ReadRequiredObject(stream, "function", function);
    // Whatever was read is taken as owned, even when the read failed; a null becomes the identity.
    SetFunction(function, true);

    I* inner = nullptr;
    const bool innerRead = ReadRequiredObject(stream, TCompositionInner<I>::Key, inner);
    SetInner(inner, true);

    // This comes after both parts are replaced, so it sees the new tree rather than a
    // half-replaced one.
    m_Compiled.Recompile(static_cast<const I&>(*this));
    return functionRead && innerRead;
}

// The member definitions exist only for these two interfaces, matching the header's extern
// declarations.
template class TFunctionComposition<IBinaryFunction>;
template class TFunctionComposition<IConstant>;

}  // namespace Zephal::Math
