/*
 * Each overload uses dynamic_cast to look for the combination and composition classes of its kind
 * of root, and rebuilds a match through that class's copy constructor. Any other object is
 * duplicated with Clone. Every overload returns a unique_ptr that the caller owns.
 */
#pragma once
// Copies of formula roots that evaluate by walking their tree, to compare with compiled programs.

#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"

#include <memory>

namespace MathTests {

// A copy made by the copy constructor carries no program: it walks the same tree.
inline std::unique_ptr<Zephal::Math::IBinaryFunction> TreeWalkOf(const Zephal::Math::IBinaryFunction& root)
{
    using namespace Zephal::Math;
    // The combination is tested first, and the first cast that succeeds decides which copy
    // constructor runs.
    if (const auto* combination = dynamic_cast<const CBinaryFunctionsCombination*>(&root))
        return std::make_unique<CBinaryFunctionsCombination>(*combination);
    if (const auto* composition = dynamic_cast<const CBinaryFunctionComposition*>(&root))
        return std::make_unique<CBinaryFunctionComposition>(*composition);
    // Leaves and any other class fall back to Clone, and the unique_ptr takes ownership of the
    // pointer it returns.
    return std::unique_ptr<IBinaryFunction>(root.Clone());
}

// This overload and the next one make the same dispatch for unary functions and constants.
inline std::unique_ptr<Zephal::Math::IFunction> TreeWalkOf(const Zephal::Math::IFunction& root)
{
    using namespace Zephal::Math;
    if (const auto* combination = dynamic_cast<const CFunctionsCombination*>(&root))
        return std::make_unique<CFunctionsCombination>(*combination);
    if (const auto* composition = dynamic_cast<const CFunctionsComposition*>(&root))
        return std::make_unique<CFunctionsComposition>(*composition);
    return std::unique_ptr<IFunction>(root.Clone());
}

inline std::unique_ptr<Zephal::Math::IConstant> TreeWalkOf(const Zephal::Math::IConstant& root)
{
    using namespace Zephal::Math;
    if (const auto* combination = dynamic_cast<const CConstantsCombination*>(&root))
        return std::make_unique<CConstantsCombination>(*combination);
    if (const auto* composition = dynamic_cast<const CConstantComposition*>(&root))
        return std::make_unique<CConstantComposition>(*composition);
    // Clone returns a raw pointer, and wrapping it here keeps ownership in one place.
    return std::unique_ptr<IConstant>(root.Clone());
}

}  // namespace MathTests
