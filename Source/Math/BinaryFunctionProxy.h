#pragma once

#include "Core/Ownership.h"
#include "Math/FunctionModel.h"

namespace Zephal::Math {

// Forwards to a binary function that can be replaced at any time: the placeholder of a formula's
// binary-function parameter. Without a function it holds the average singleton, unowned.
class CBinaryFunctionProxy : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CBinaryFunctionProxy(const IBinaryFunction* function = nullptr, bool owned = false);
    CBinaryFunctionProxy(const CBinaryFunctionProxy& other);
    CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy&) = delete;

    // Releases the held function (deleting it when owned) and holds the given one; null stands
    // for the average singleton, unowned.
    void SetFunction(const IBinaryFunction* function, bool owned);

    const IBinaryFunction* GetFunction() const { return m_Function.Get(); }
    bool OwnsFunction() const { return m_Function.GetOwned() == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x, float y) const override { return m_Function.Get()->Evaluate(x, y); }
    IBinaryFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    Core::TOwnershipWithClone<const IBinaryFunction> m_Function;
};

}  // namespace Zephal::Math
