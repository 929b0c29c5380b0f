#pragma once

#include "Math/BinaryFunction.h"
#include "Math/NFunctionsAggregate.h"

namespace Zephal::Math {

// The class identifier of the operation over each arithmetic library function.
template <BinaryLibraryFunction Op>
inline constexpr const char* kOperationClassId = nullptr;

template <>
inline constexpr const char* kOperationClassId<&FunctionsLibrary::Sum> = "{B8280134-87FF-44ae-809E-1B645160B214}";
template <>
inline constexpr const char* kOperationClassId<&FunctionsLibrary::Difference> =
    "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
template <>
inline constexpr const char* kOperationClassId<&FunctionsLibrary::Product> = "{3D5E106B-C306-476c-8817-24E755168A5C}";
template <>
inline constexpr const char* kOperationClassId<&FunctionsLibrary::Division> = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";

// Applies every entry to the same x and folds the results from the left with Op:
// Op(Op(f0(x), f1(x)), f2(x)) ...; null entries are skipped, except that a null first entry
// starts the fold at 0. With no entries the result is 0.
template <BinaryLibraryFunction Op>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction>
{
public:
    static constexpr const char* ClassId = kOperationClassId<Op>;
    static const char* GetClassIdentifier() { return ClassId; }
    static_assert(ClassId != nullptr, "every functions operation has a class identifier");

    explicit TFunctionsOperation(int count = 0, bool owned = false) : TNFunctionsAggregate(count, owned) {}
    TFunctionsOperation(const TFunctionsOperation& other) : IFunction(other), TNFunctionsAggregate(other) {}

    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override
    {
        if (m_Entries.empty())
            return 0.0f;
        float result = m_Entries.front() ? m_Entries.front()->Evaluate(x) : 0.0f;
        for (size_t i = 1; i < m_Entries.size(); ++i)
            if (m_Entries[i])
                result = Op(result, m_Entries[i]->Evaluate(x));
        return result;
    }
    IFunction* Clone() const override { return new TFunctionsOperation(*this); }
    TNFunctionsAggregate* CloneAggregate() const override { return new TFunctionsOperation(*this); }
};

}  // namespace Zephal::Math
