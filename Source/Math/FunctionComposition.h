#pragma once

#include "Core/Ownership.h"
#include "Math/CompiledFormula.h"
#include "Math/FunctionModel.h"

namespace Zephal::Math {

// What a composition's inner part of interface I is stored as, and what stands for a missing one.
template <class I>
struct TCompositionInner;

template <>
struct TCompositionInner<IBinaryFunction>
{
    static constexpr const char* Key = "binaryFunction";
    // The average singleton, unowned.
    static void SetDefault(Core::TOwnershipWithClone<const IBinaryFunction>& inner);
};

template <>
struct TCompositionInner<IConstant>
{
    static constexpr const char* Key = "constFunction";
    // A new constant 0, owned.
    static void SetDefault(Core::TOwnershipWithClone<const IConstant>& inner);
};

// f(inner): a function of one variable applied to the value of an inner object of interface I (a
// binary function or a constant), itself of interface I. Each part has its own ownership flag.
// Stored as "function", then the inner part under its key.
template <class I>
class TFunctionComposition : public virtual I
{
public:
    TFunctionComposition& operator=(const TFunctionComposition&) = delete;

    const IFunction* GetFunction() const { return m_Function.Get(); }
    bool OwnsFunction() const { return m_Function.GetOwned() == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A part that cannot be read (or is stored as absent) falls back to its default; both parts are
    // always attempted.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // From now on the composition evaluates through a program compiled from its tree; the live
    // constants are the placeholders whose values may still change.
    void CompileEvaluation(const CLiveConstants& live) { m_Compiled.Compile(static_cast<const I&>(*this), live); }
    const CCompiledFormula* GetCompiledEvaluation() const { return m_Compiled.GetProgram(); }

protected:
    // Holds both with the one flag. A null function stands for the identity singleton, unowned; a
    // null inner part for its default.
    TFunctionComposition(const IFunction* function, const I* inner, bool owned);
    // A copy holds clones of both parts, owned; its program is compiled by the caller.
    TFunctionComposition(const TFunctionComposition& other);

    const I* GetInner() const { return m_Inner.Get(); }
    bool OwnsInner() const { return m_Inner.GetOwned() == 1; }
    const CCompiledEvaluation& GetCompiled() const { return m_Compiled; }
    // The program of a clone follows the source's.
    void CompileLike(const TFunctionComposition& source)
    {
        m_Compiled.CompileLike(source.m_Compiled, static_cast<const I&>(*this));
    }

private:
    void SetFunction(const IFunction* function, bool owned);
    void SetInner(const I* inner, bool owned);

    // Destroyed in reverse order: the inner part first, then the function.
    Core::TOwnershipWithClone<const IFunction> m_Function;
    Core::TOwnershipWithClone<const I> m_Inner;
    CCompiledEvaluation m_Compiled;
};

extern template class TFunctionComposition<IBinaryFunction>;
extern template class TFunctionComposition<IConstant>;

}  // namespace Zephal::Math
