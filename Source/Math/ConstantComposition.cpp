#include "Math/ConstantComposition.h"

#include "Math/Constant.h"
#include "Math/Function.h"
#include "Math/HeldObject.h"

namespace Zephal::Math {

CConstantComposition::CConstantComposition() : CConstantComposition(GetIdentityFunction()->Clone(), nullptr, true)
{
}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constant, bool owned)
{
    SetFunction(function, owned);
    SetConstant(constant, owned);
}

CConstantComposition::CConstantComposition(const CConstantComposition& other)
    : IConstant(other), m_Function(other.m_Function.Get()->Clone(), 1), m_Constant(other.m_Constant.Get()->Clone(), 1)
{
}

void CConstantComposition::SetFunction(const IFunction* function, bool owned)
{
    if (function)
        m_Function.Replace(function, owned ? 1 : 0);
    else
        m_Function.Replace(GetIdentityFunction(), 0);
}

void CConstantComposition::SetConstant(const IConstant* constant, bool owned)
{
    if (constant)
        m_Constant.Replace(constant, owned ? 1 : 0);
    else
        m_Constant.Replace(new CConstant(0.0f), 1);
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool functionWritten = WriteHeldObject(stream, "function", m_Function.Get());
    const bool constantWritten = WriteHeldObject(stream, "constFunction", m_Constant.Get());
    return functionWritten && constantWritten;
}

IConstant* CConstantComposition::Clone() const
{
    auto* clone = new CConstantComposition(*this);
    clone->m_Compiled.CompileLike(m_Compiled, static_cast<const IConstant&>(*clone));
    return clone;
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A function that cannot be read (or is stored as absent) falls back to the identity
    // singleton, a constant to a new constant 0; both parts are always attempted.
    IFunction* function = nullptr;
    const bool functionRead = ReadRequiredObject(stream, "function", function);
    SetFunction(function, true);

    IConstant* constant = nullptr;
    const bool constantRead = ReadRequiredObject(stream, "constFunction", constant);
    SetConstant(constant, true);

    m_Compiled.Recompile(static_cast<const IConstant&>(*this));
    return functionRead && constantRead;
}

}  // namespace Zephal::Math
