#pragma once
// What one evaluation of a math object costs, read from its tree without evaluating it: a view
// that evaluates an object at many positions, or a formula that takes a copy of one, can weigh it
// first.

#include "Math/FunctionModel.h"

#include <cstdint>

namespace Zephal::Math {

struct CEvaluationCost
{
    // The objects one evaluation passes through: every node of the tree counts one, and what a
    // proxy holds counts wherever the proxy stands (as a copy of the tree copies it there).
    std::uint64_t operations = 0;
    // How deep the nodes nest (the root is at depth 1): evaluating, copying or destroying the
    // object recurses about this deep.
    std::uint64_t depth = 0;
};

// The cost of one evaluation, walked without recursion. The walk stops once more than limit
// operations are met: a result above limit says only that the cost passes it, so that weighing an
// object costs at most about limit steps however large the object is.
CEvaluationCost MeasureEvaluationCost(const IConstant& constant, std::uint64_t limit);
CEvaluationCost MeasureEvaluationCost(const IFunction& function, std::uint64_t limit);
CEvaluationCost MeasureEvaluationCost(const IBinaryFunction& function, std::uint64_t limit);

}  // namespace Zephal::Math
