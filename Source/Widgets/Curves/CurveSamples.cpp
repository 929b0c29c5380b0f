/*
 * Gives a display the exact samples of a curve that is built from lookup tables. GridOf first
 * finds the shared sample grid, recursing through readable combinations. ReadRange then fills the
 * values: it copies table samples directly, and for a combination it reads the first part into the
 * output and combines it with the second part's samples. ReadCurveSamples runs the two in that
 * order, because ReadRange relies on GridOf having accepted the curve.
 */
#include "Widgets/Curves/CurveSamples.h"

#include "Math/BinaryFunction.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"

#include <algorithm>
#include <cmath>

namespace Zephal::DataModel::GUIWidgets {

namespace {

// Combinations of combinations are followed this deep, no deeper.
constexpr int kMaxDepth = 4;

// The table of a lookup-table function whose values between samples stay between them; null for
// any other function.
template <class TTable>
const TTable* TableOf(const Math::IFunction& curve)
{
    const auto* function = dynamic_cast<const Math::TLUTFunction<TTable>*>(&curve);
    return function != nullptr ? &function->GetTable() : nullptr;
}

// A combination is readable only with both parts and a combining function and without a compiled
// program; null otherwise, so GridOf rejects it.
const Math::CFunctionsCombination* ReadableCombination(const Math::IFunction& curve)
{
    const auto* combination = dynamic_cast<const Math::CFunctionsCombination*>(&curve);
    // A compiled combination computes from its program, not from its parts.
    if (combination == nullptr || combination->GetCompiledEvaluation() != nullptr ||
        combination->GetFunc1() == nullptr || combination->GetFunc2() == nullptr ||
        combination->GetCombineFunction() == nullptr)
        return nullptr;
    return combination;
}

// Never fails; the bool lets GridOf return it directly.
template <class TTable>
bool TableGrid(const TTable& table, CSampleGrid& grid)
{
    grid = {table.GetCount(), table.GetMin(), table.GetMax()};
    return true;
}

// depth counts combinations above this curve. A combination at depth kMaxDepth is refused, so at
// most four nested levels of combinations reach the tables.
bool GridOf(const Math::IFunction& curve, CSampleGrid& grid, int depth)
{
    if (const auto* spline = TableOf<Math::SplineLookupTable>(curve))
        return TableGrid(*spline, grid);
    if (const auto* linear = TableOf<Math::LinearLookupTable>(curve))
        return TableGrid(*linear, grid);
    if (const auto* nearest = TableOf<Math::NearestLookupTable>(curve))
        return TableGrid(*nearest, grid);
    const Math::CFunctionsCombination* combination = ReadableCombination(curve);
    if (combination == nullptr || depth >= kMaxDepth)
        return false;
    CSampleGrid second;
    // The first part writes grid and the second writes its own; they must match exactly in count,
    // first and last.
    return GridOf(*combination->GetFunc1(), grid, depth + 1) && GridOf(*combination->GetFunc2(), second, depth + 1) &&
           grid == second;
}

// Samples first .. first + count - 1 of a curve that GridOf accepted.
void ReadRange(const Math::IFunction& curve, int first, int count, float* values)
{
    if (const auto* spline = TableOf<Math::SplineLookupTable>(curve)) {
        std::copy_n(spline->GetSamples() + first, count, values);
        return;
    }
    if (const auto* linear = TableOf<Math::LinearLookupTable>(curve)) {
        std::copy_n(linear->GetSamples() + first, count, values);
        return;
    }
    if (const auto* nearest = TableOf<Math::NearestLookupTable>(curve)) {
        std::copy_n(nearest->GetSamples() + first, count, values);
        return;
    }
    // GridOf accepted the curve, so anything here that is not a table is a readable combination.
    const Math::CFunctionsCombination& combination = *ReadableCombination(curve);
    // The first part's samples go straight into values and are then combined in place with the
    // second part's.
    ReadRange(*combination.GetFunc1(), first, count, values);
    const Math::IBinaryFunction& combine = *combination.GetCombineFunction();
    const auto* library = dynamic_cast<const Math::IBinaryLibraryFunctionObject*>(&combine);
    // The second part is read in 256-value blocks so that the temporary stays on the stack; for
    // example, a count of 600 is read as 256, 256 and 88.
    constexpr int kChunk = 256;
    float seconds[kChunk];
    for (int done = 0; done < count; done += kChunk) {
        const int chunk = std::min(kChunk, count - done);
        ReadRange(*combination.GetFunc2(), first + done, chunk, seconds);
        float* out = values + done;
        // A library function object combines a whole block in one call; any other function is
        // evaluated pair by pair.
        if (library != nullptr) {
            library->EvaluateEach(out, seconds, chunk);
        } else {
            for (int k = 0; k < chunk; ++k)
                out[k] = combine.Evaluate(out[k], seconds[k]);
        }
    }
}

}  // namespace

bool ReadCurveSamples(const Math::IFunction& curve, CSampleGrid& grid, std::vector<float>& values)
{
    // grid is written by GridOf even when a later check fails and false is returned.
    if (!GridOf(curve, grid, 0) || grid.count < 2 || !std::isfinite(grid.first) || !std::isfinite(grid.last) ||
        !(grid.first < grid.last))
        return false;
    values.resize(std::size_t(grid.count));
    ReadRange(curve, 0, grid.count, values.data());
    return true;
}

}  // namespace Zephal::DataModel::GUIWidgets
