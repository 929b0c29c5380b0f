#pragma once

#include "Math/FunctionProxy.h"

namespace Zephal::Math {

// The binary-function proxy: the placeholder of a formula's binary-function parameter. Without a
// function it holds the average singleton.
class CBinaryFunctionProxy : public TFunctionProxy<IBinaryFunction, &GetAverageFunction>
{
public:
    static constexpr const char* ClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CBinaryFunctionProxy(const IBinaryFunction* function = nullptr, bool owned = false)
        : TFunctionProxy(function, owned)
    {
    }
    CBinaryFunctionProxy(const CBinaryFunctionProxy& other) : IBinaryFunction(other), TFunctionProxy(other) {}

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x, float y) const override { return GetHeld().Evaluate(x, y); }
    IBinaryFunction* Clone() const override;
};

}  // namespace Zephal::Math
