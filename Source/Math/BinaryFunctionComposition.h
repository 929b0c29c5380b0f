#pragma once

#include "Math/FunctionComposition.h"

namespace Zephal::Math {

// f(g(x, y)): a function of one variable applied to the result of a binary function.
class CBinaryFunctionComposition : public TFunctionComposition<IBinaryFunction>
{
public:
    static constexpr const char* ClassId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";
    static const char* GetClassIdentifier() { return ClassId; }

    // The identity applied to the average, both singletons, unowned.
    CBinaryFunctionComposition() : CBinaryFunctionComposition(nullptr, nullptr, false) {}
    // Holds both with the one flag; a null part stands for its default singleton, unowned.
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, bool owned)
        : TFunctionComposition(function, binaryFunction, owned)
    {
    }
    CBinaryFunctionComposition(const CBinaryFunctionComposition& other)
        : IBinaryFunction(other), TFunctionComposition(other)
    {
    }

    const IBinaryFunction* GetBinaryFunction() const { return GetInner(); }
    bool OwnsBinaryFunction() const { return OwnsInner(); }

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x, float y) const override
    {
        if (GetCompiled().IsCompiled())
            return GetCompiled().Run(x, y);
        const float inner = GetInner()->Evaluate(x, y);
        return GetFunction()->Evaluate(inner);
    }
    IBinaryFunction* Clone() const override;
};

}  // namespace Zephal::Math
