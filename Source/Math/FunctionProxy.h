#pragma once

#include "Core/Ownership.h"
#include "Math/BinaryFunction.h"
#include "Math/Function.h"
#include "Math/FunctionModel.h"

namespace Zephal::Math {

// Forwards to an object of interface I (a function or a binary function) that its user may replace
// at any time: the placeholder of a formula's function parameter. Without an object it holds the
// singleton DefaultFunction returns, unowned. Stored as its one held object, "value".
template <class I, I* (*DefaultFunction)()>
class TFunctionProxy : public virtual I
{
public:
    TFunctionProxy& operator=(const TFunctionProxy&) = delete;

    // Releases the held object (deleting it when owned) and holds the given one; null stands for
    // the default singleton, unowned. Several proxies may hold one object, one owning it.
    void SetFunction(const I* function, bool owned);

    const I* GetFunction() const { return m_Function.Get(); }
    bool OwnsFunction() const { return m_Function.GetOwned() == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    TFunctionProxy(const I* function, bool owned) { SetFunction(function, owned); }
    // A copy holds a clone of the source's object, owned.
    TFunctionProxy(const TFunctionProxy& other);

    const I& GetHeld() const { return *m_Function.Get(); }

private:
    Core::TOwnershipWithClone<const I> m_Function;
};

extern template class TFunctionProxy<IFunction, &GetIdentityFunction>;
extern template class TFunctionProxy<IBinaryFunction, &GetAverageFunction>;

// The function proxy; without a function it holds the identity singleton.
class CFunctionProxy : public TFunctionProxy<IFunction, &GetIdentityFunction>
{
public:
    static constexpr const char* ClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CFunctionProxy(const IFunction* function = nullptr, bool owned = false) : TFunctionProxy(function, owned)
    {
    }
    CFunctionProxy(const CFunctionProxy& other) : IFunction(other), TFunctionProxy(other) {}

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override { return GetHeld().Evaluate(x); }
    IFunction* Clone() const override;
};

}  // namespace Zephal::Math
