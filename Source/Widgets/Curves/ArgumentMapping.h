#pragma once

#include "DataModel/ParamViewerConfig.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {

// The sample points along a drawer's argument axis: count points a step apart from 0, on an axis
// of length pixels; bars stop at the axis's end and, unless anti-aliased, take the argument at the
// pixel the running sum rounds to.
struct CArgumentSampling
{
    int length = 0;
    std::int64_t count = 0;
    float step = 0.0f;
    bool bars = false;
    bool antiAlias = false;
};

// Each point's running position along the axis, in pixels, and its argument value; for a line, the
// argument at the axis's end and whether the line closes there.
struct CMappedArguments
{
    std::vector<float> pixels;
    std::vector<float> arguments;
    float endArgument = 0.0f;
    bool closing = false;
};

// The sampling's points mapped through the configuration. Drawers whose configurations map alike
// (equal position mapping keys) and that sample alike get the same mapping while any of them holds
// it, so that a window of graphs over one axis maps each point once.
std::shared_ptr<const CMappedArguments> MapArguments(const Controls::IParamViewerConfig& config,
                                                     const CArgumentSampling& sampling);

}  // namespace Zephal::DataModel::GUIWidgets
