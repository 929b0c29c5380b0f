#include "Math/FunctionProxy.h"

#include "Math/Function.h"
#include "Math/HeldObject.h"

namespace Zephal::Math {

CFunctionProxy::CFunctionProxy(const IFunction* function, bool owned)
{
    SetFunction(function, owned);
}

CFunctionProxy::CFunctionProxy(const CFunctionProxy& other)
    : IFunction(other), m_Function(other.m_Function.Get()->Clone(), 1)
{
}

void CFunctionProxy::SetFunction(const IFunction* function, bool owned)
{
    if (function)
        m_Function.Replace(function, owned ? 1 : 0);
    else
        m_Function.Replace(GetIdentityFunction(), 0);
}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteHeldObject(stream, "value", m_Function.Get());
}

IFunction* CFunctionProxy::Clone() const
{
    return new CFunctionProxy(*this);
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    IFunction* read = nullptr;
    const bool ok = ReadRequiredObject(stream, "value", read);
    SetFunction(read, true);
    return ok;
}

}  // namespace Zephal::Math
