#pragma once

#include "Math/FunctionComposition.h"

namespace Zephal::Math {

// f(c): a function applied to the value of a constant. Each part has its own ownership flag.
class CConstantComposition : public TFunctionComposition<IConstant>
{
public:
    static constexpr const char* ClassId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";
    static const char* GetClassIdentifier() { return ClassId; }

    // A clone of the identity applied to a new constant 0, both owned.
    CConstantComposition();
    // Holds both with the one flag. A null function stands for the identity singleton, unowned;
    // a null constant for a new constant 0, owned.
    CConstantComposition(const IFunction* function, const IConstant* constant, bool owned)
        : TFunctionComposition(function, constant, owned)
    {
    }
    CConstantComposition(const CConstantComposition& other) : IConstant(other), TFunctionComposition(other) {}

    const IConstant* GetConstant() const { return GetInner(); }
    bool OwnsConstant() const { return OwnsInner(); }

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate() const override
    {
        if (GetCompiled().IsCompiled())
            return GetCompiled().Run(0.0f, 0.0f);
        return GetFunction()->Evaluate(GetInner()->Evaluate());
    }
    IConstant* Clone() const override;
};

}  // namespace Zephal::Math
