#pragma once

#include "Core/Ownership.h"
#include "Math/FunctionModel.h"

namespace Zephal::Math {

// Forwards to a function that its user may replace at any time: the placeholder of a formula's
// function parameter. Without a function it holds the identity singleton, unowned.
class CFunctionProxy : public virtual IFunction
{
public:
    static constexpr const char* ClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CFunctionProxy(const IFunction* function = nullptr, bool owned = false);
    CFunctionProxy(const CFunctionProxy& other);
    CFunctionProxy& operator=(const CFunctionProxy&) = delete;

    // Releases the held function (deleting it when owned) and holds the given one; null stands
    // for the identity singleton, unowned. Several proxies may hold one object, one owning it.
    void SetFunction(const IFunction* function, bool owned);

    const IFunction* GetFunction() const { return m_Function.Get(); }
    bool OwnsFunction() const { return m_Function.GetOwned() == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override { return m_Function.Get()->Evaluate(x); }
    IFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    Core::TOwnershipWithClone<const IFunction> m_Function;
};

}  // namespace Zephal::Math
