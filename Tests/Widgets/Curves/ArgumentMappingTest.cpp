// The arguments of a graph's sample points: each what the axis configuration gives for the point's
// position, mapped once for all the graphs whose axes and sampling are alike, and anew for any
// difference of either.
#include "Widgets/Curves/ArgumentMapping.h"

#include "DataModel/ParamInfo.h"
#include "Math/Function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Controls::CParamViewerConfig;

struct CLogAxis
{
    CLogAxis() { config.SetLogScale(true); }
    Objects::CParamInfo info{Objects::kParamReal, 10.0f, 22000.0f, 10.0f, "Frequency", "", nullptr, nullptr, 0};
    CParamViewerConfig config{info};
};

CArgumentSampling Line(int length)
{
    return {length, length, 1.0f, false, true};
}

// Every point's argument is the configuration's value at its position, bit for bit.
void ExpectMappedPointByPoint(const CMappedArguments& mapped, const CParamViewerConfig& config, int length)
{
    ASSERT_EQ(mapped.pixels.size(), mapped.arguments.size());
    for (std::size_t i = 0; i < mapped.pixels.size(); ++i)
        ASSERT_EQ(mapped.arguments[i], config.PositionToValue(mapped.pixels[i] * (1.0f / float(length - 1)))) << i;
    EXPECT_EQ(mapped.endArgument, config.PositionToValue(1.0f));
}

TEST(ArgumentMapping, AlikeAxesAndSamplingsShareOneMappingWhileItIsHeld)
{
    CLogAxis first, second;
    auto mapped = MapArguments(first.config, Line(681));
    ExpectMappedPointByPoint(*mapped, first.config, 681);
    EXPECT_EQ(MapArguments(second.config, Line(681)), mapped);
    // Once nobody holds it, a mapping is made anew, and still right.
    mapped.reset();
    const auto again = MapArguments(second.config, Line(681));
    ASSERT_NE(again, nullptr);
    ExpectMappedPointByPoint(*again, second.config, 681);
}

TEST(ArgumentMapping, EveryDifferenceOfAxisOrSamplingMapsAnew)
{
    struct Case
    {
        const char* name;
        std::function<void(CParamViewerConfig&)> change;
        CArgumentSampling sampling;
    };
    const auto none = [](CParamViewerConfig&) {};
    const Case cases[] = {
        {"zoom", [](CParamViewerConfig& c) { c.SetZoom(2.0f); }, Line(681)},
        {"reverse", [](CParamViewerConfig& c) { c.SetReverse(true); }, Line(681)},
        {"linear", [](CParamViewerConfig& c) { c.SetLogScale(false); }, Line(681)},
        {"response", [](CParamViewerConfig& c) { c.SetResponseCurve(2); }, Line(681)},
        {"length", none, Line(680)},
        {"count", none, {681, 340, 2.0f, false, true}},
        {"step", none, {681, 681, 0.999f, false, true}},
        {"bars", none, {681, 681, 1.0f, true, true}},
        {"integer bars", none, {681, 681, 0.6f, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogAxis first, second;
        c.change(second.config);
        const auto shared = MapArguments(first.config, Line(681));
        const auto own = MapArguments(second.config, c.sampling);
        EXPECT_NE(own, shared);
        // The first's stays as it was, the second's is its own configuration's.
        ExpectMappedPointByPoint(*shared, first.config, 681);
        for (std::size_t i = 0; i < own->pixels.size(); ++i) {
            const float at = c.sampling.bars && !c.sampling.antiAlias ? float(std::trunc(double(own->pixels[i]) + 0.5))
                                                                      : own->pixels[i];
            ASSERT_EQ(own->arguments[i], second.config.PositionToValue(at * (1.0f / float(c.sampling.length - 1))))
                << i;
        }
    }
}

TEST(ArgumentMapping, ResponseFunctionsOfTheCallersAreNeverShared)
{
    CLogAxis first, second;
    first.config.SetResponseFunctions(Math::GetSquareFunction(), Math::GetSquareRootFunction());
    second.config.SetResponseFunctions(Math::GetSquareFunction(), Math::GetSquareRootFunction());
    const auto a = MapArguments(first.config, Line(100));
    const auto b = MapArguments(second.config, Line(100));
    EXPECT_NE(a, b);
    ExpectMappedPointByPoint(*b, second.config, 100);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
