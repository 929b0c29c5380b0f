#pragma once

#include "Math/FunctionModel.h"

#include <vector>

namespace Zephal::DataModel::GUIWidgets {

// The samples a curve is known by: count values at equally spaced arguments from first to last,
// the curve's value at each of those arguments being the sample. A display reads the samples that
// fall between two of its pixels instead of evaluating only at the pixels, so that a narrow peak
// between them still shows.
struct CSampleGrid
{
    int count = 0;
    float first = 0.0f;
    float last = 0.0f;
    bool operator==(const CSampleGrid&) const = default;
};

// Writes the curve's samples into values (resized to the grid's count) when the curve is a
// lookup-table function, or a combination (not compiled) of two such curves on one grid, read sample
// by sample through its combining function; false for every other curve, for a grid of fewer than two samples and for a
// range that is not finite and increasing. values keeps its storage from call to call.
bool ReadCurveSamples(const Math::IFunction& curve, CSampleGrid& grid, std::vector<float>& values);

}  // namespace Zephal::DataModel::GUIWidgets
