#include "Math/BinaryFunctionComposition.h"

#include "Math/BinaryFunction.h"
#include "Math/Function.h"
#include "Math/HeldObject.h"

namespace Zephal::Math {

CBinaryFunctionComposition::CBinaryFunctionComposition() : CBinaryFunctionComposition(nullptr, nullptr, false)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction,
                                                       bool owned)
{
    SetFunction(function, owned);
    SetBinaryFunction(binaryFunction, owned);
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const CBinaryFunctionComposition& other)
    : IBinaryFunction(other), m_Function(other.m_Function.Get()->Clone(), 1),
      m_BinaryFunction(other.m_BinaryFunction.Get()->Clone(), 1)
{
}

void CBinaryFunctionComposition::SetFunction(const IFunction* function, bool owned)
{
    if (function)
        m_Function.Replace(function, owned ? 1 : 0);
    else
        m_Function.Replace(GetIdentityFunction(), 0);
}

void CBinaryFunctionComposition::SetBinaryFunction(const IBinaryFunction* binaryFunction, bool owned)
{
    if (binaryFunction)
        m_BinaryFunction.Replace(binaryFunction, owned ? 1 : 0);
    else
        m_BinaryFunction.Replace(GetAverageFunction(), 0);
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool functionWritten = WriteHeldObject(stream, "function", m_Function.Get());
    const bool binaryFunctionWritten = WriteHeldObject(stream, "binaryFunction", m_BinaryFunction.Get());
    return functionWritten && binaryFunctionWritten;
}

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    auto* clone = new CBinaryFunctionComposition(*this);
    clone->m_Compiled.CompileLike(m_Compiled, static_cast<const IBinaryFunction&>(*clone));
    return clone;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A part that cannot be read falls back to its singleton, unowned; the next part is read anyway.
    IFunction* function = nullptr;
    const bool functionRead = ReadRequiredObject(stream, "function", function);
    SetFunction(function, true);

    IBinaryFunction* binaryFunction = nullptr;
    const bool binaryFunctionRead = ReadRequiredObject(stream, "binaryFunction", binaryFunction);
    SetBinaryFunction(binaryFunction, true);

    m_Compiled.Recompile(static_cast<const IBinaryFunction&>(*this));
    return functionRead && binaryFunctionRead;
}

}  // namespace Zephal::Math
