/*
 * Implements the proxy's copy, replacement and storage. Every change of the held object goes
 * through SetFunction, so a null always becomes the DefaultFunction singleton, held unowned. A
 * read object is taken as owned.
 */
#include "Math/FunctionProxy.h"

#include "Math/HeldObject.h"

namespace Zephal::Math {

// Flag 1: the clone belongs to the new proxy alone.
template <class I, I* (*DefaultFunction)()>
TFunctionProxy<I, DefaultFunction>::TFunctionProxy(const TFunctionProxy& other)
    : I(other), m_Function(other.m_Function.Get()->Clone(), 1)
{
}

template <class I, I* (*DefaultFunction)()>
void TFunctionProxy<I, DefaultFunction>::SetFunction(const I* function, bool owned)
{
    if (function)
        m_Function.Replace(function, owned ? 1 : 0);
    else
        m_Function.Replace(DefaultFunction(), 0);
}

template <class I, I* (*DefaultFunction)()>
bool TFunctionProxy<I, DefaultFunction>::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteHeldObject(stream, "value", m_Function.Get());
}

template <class I, I* (*DefaultFunction)()>
bool TFunctionProxy<I, DefaultFunction>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    I* read = nullptr;
    // Even when ok is false, the held object is replaced, either by what was read or by the
    // default.
    const bool ok = ReadRequiredObject(stream, "value", read);
    SetFunction(read, true);
    return ok;
}

template class TFunctionProxy<IFunction, &GetIdentityFunction>;
template class TFunctionProxy<IBinaryFunction, &GetAverageFunction>;

IFunction* CFunctionProxy::Clone() const
{
    return new CFunctionProxy(*this);
}

}  // namespace Zephal::Math
