#include "Math/BinaryFunctionProxy.h"

#include "Math/BinaryFunction.h"
#include "Math/HeldObject.h"

namespace Zephal::Math {

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* function, bool owned)
{
    SetFunction(function, owned);
}

CBinaryFunctionProxy::CBinaryFunctionProxy(const CBinaryFunctionProxy& other)
    : IBinaryFunction(other), m_Function(other.m_Function.Get()->Clone(), 1)
{
}

void CBinaryFunctionProxy::SetFunction(const IBinaryFunction* function, bool owned)
{
    if (function)
        m_Function.Replace(function, owned ? 1 : 0);
    else
        m_Function.Replace(GetAverageFunction(), 0);
}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteHeldObject(stream, "value", m_Function.Get());
}

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
    return new CBinaryFunctionProxy(*this);
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    IBinaryFunction* read = nullptr;
    const bool ok = ReadRequiredObject(stream, "value", read);
    SetFunction(read, true);
    return ok;
}

}  // namespace Zephal::Math
