/*
 * Builds the nested trees that the round-trip tests store and read back. Each inner node is made
 * with new and handed to its parent together with a true flag, and only the root is held by a
 * unique_ptr, so releasing the whole tree relies on each parent owning its children. Library
 * functions always enter these trees as clones and never as the shared objects that the Get
 * functions return. The nodes mix combinations, compositions, proxies, a sum and constants, so one
 * tree covers many registered classes.
 */
#pragma once

#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"

#include <initializer_list>
#include <memory>

namespace MathTests {

// An owning composition of the given functions, applied in list order.
inline Zephal::Math::IFunction* Compose(std::initializer_list<const Zephal::Math::IFunction*> functions)
{
    // The slot count comes from the list size, so an empty list gives a composition with zero
    // slots.
    auto* composition = new Zephal::Math::CFunctionsComposition(static_cast<int>(functions.size()), true);
    int index = 0;
    // Slots are filled from 0 upward in list order, and each entry is passed on as given,
    // including null; the round-trip test uses this to store an empty item.
    for (const Zephal::Math::IFunction* function : functions)
        composition->SetAt(index++, function);
    return composition;
}

// max(|sin x|^2 ..., e^x + 0.5) - TodB(NormLog1(x)), behind a proxy: a combination of
// combinations, compositions and a sum over library functions and constants.
inline std::unique_ptr<Zephal::Math::IFunction> MakeFunctionTree()
{
    using namespace Zephal::Math;
    // Only slots 0 and 2 of the three are filled here; slot 1 keeps whatever the constructor put
    // there.
    auto* sum = new TFunctionsOperation<&FunctionsLibrary::Sum>(3, true);
    sum->SetAt(0, GetExpFunction()->Clone());
    sum->SetAt(2, new CConstantFunction(0.5f));
    // The composition of sin, square and the abs proxy is combined with the sum by a clone of the
    // max function.
    auto* left = new CFunctionsCombination(Compose({GetSinFunction()->Clone(), GetSquareFunction()->Clone(),
                                                    new CFunctionProxy(GetAbsFunction()->Clone(), true)}),
                                           sum, GetMaxFunction()->Clone(), true);
    // The TodB node is a new template instance rather than a clone, because it is not one of the
    // library singletons.
    auto* right = Compose({GetNormLog1Function()->Clone(), new TFunction<&FunctionsLibrary::TodB>});
    // The two halves are joined by a clone of the difference function, giving left minus right.
    auto* outer = new CFunctionsCombination(left, right, GetDifferenceFunction()->Clone(), true);
    // The proxy is built with the owning flag, so the returned pointer deletes the whole tree
    // through it.
    return std::make_unique<CFunctionProxy>(outer, true);
}

// -(sqrt(sqrt(x^2 + y^2)) * |x - y|)
inline std::unique_ptr<Zephal::Math::IBinaryFunction> MakeBinaryFunctionTree()
{
    using namespace Zephal::Math;
    // Worked example at (3, 4): sqrt of Module gives sqrt(5), and Distance gives 1, so the product
    // is sqrt(5).
    auto* product = new CBinaryFunctionsCombination(
        new CBinaryFunctionComposition(GetSquareRootFunction()->Clone(), new TBinaryFunction<&FunctionsLibrary::Module>,
                                       true),
        new CBinaryFunctionProxy(new TBinaryFunction<&FunctionsLibrary::Distance>, true), GetProductFunction()->Clone(),
        true);
    // Negating the product gives -sqrt(5) at (3, 4), which is the value the round-trip test
    // checks.
    return std::make_unique<CBinaryFunctionComposition>(GetNegateFunction()->Clone(), product, true);
}

// cos(1) + 2^0.5
inline std::unique_ptr<Zephal::Math::IConstant> MakeConstantTree()
{
    using namespace Zephal::Math;
    // The result is cos(1) + sqrt(2), about 0.5403 + 1.4142 = 1.9545.
    return std::make_unique<CConstantsCombination>(
        new CConstantComposition(GetCosFunction()->Clone(), new CConstant(1.0f), true),
        new CConstantsCombination(new CConstant(2.0f), new CConstant(0.5f), GetPowerFunction()->Clone(), true),
        GetSumFunction()->Clone(), true);
}

}  // namespace MathTests
