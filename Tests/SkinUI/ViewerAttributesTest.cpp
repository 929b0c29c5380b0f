// The viewer attributes of one axis: what each attribute writes into the configuration, and which
// of the axis's properties are published under the element's id.
#include "DataModel/ParamInfo.h"
#include "SkinUI/SkinElementsTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Controls::CParamViewerConfig;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamInteger;
using DataModel::Objects::kParamReal;

// A configuration that records the calls the step makes.
class CRecordingConfig : public CParamViewerConfig
{
public:
    explicit CRecordingConfig(const CParamInfo& info) : CParamViewerConfig(info) {}
    // Records each count as "SetSteps <n>" so a test can tell whether the step was written and
    // with which count. The base call still runs, so GetSteps reflects the value.
    void SetSteps(int count) override
    {
        calls.push_back("SetSteps " + std::to_string(count));
        CParamViewerConfig::SetSteps(count);
    }
    // Keeps the last type it was given. The field starts at -1, so a curve that was never written
    // stays visible.
    void SetResponseCurve(int type) override
    {
        curve = type;
        CParamViewerConfig::SetResponseCurve(type);
    }
    // The field starts true, so the false the apply writes for anything but "log" shows as a
    // change.
    void SetLogScale(bool log) override
    {
        logScale = log;
        CParamViewerConfig::SetLogScale(log);
    }
    // Records only the name; the reverse test needs the position of this call in the sequence, not
    // the value.
    void SetZoom(float zoom) override
    {
        calls.push_back("SetZoom");
        CParamViewerConfig::SetZoom(zoom);
    }
    // IsReverse is const, which is why calls is mutable: reading the direction is itself logged.
    bool IsReverse() const override
    {
        calls.push_back("IsReverse");
        return CParamViewerConfig::IsReverse();
    }
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    mutable std::vector<std::string> calls;
    int curve = -1;
    bool logScale = true;
};

// The configuration outlives the window, whose unload disconnects the published wrappers.
struct CAxisBench
{
    // A real parameter with the range 0 to 100. It is declared before config because members are
    // initialised in declaration order and config is built from info.
    CParamInfo info{kParamReal, 0.0f, 100.0f, 0.0f, "level", "", "", nullptr, 1};
    CRecordingConfig config{info};
    // Declared after config, so the bench is destroyed first, since members are destroyed in
    // reverse order.
    CHandlerBench bench;

    // Only names requested here are published by the apply; an unrequested property gets no
    // wrapper.
    void Request(const char* name) { bench.window.GetSkinData().GetSkinModel().GetExposureRequests().Request(name); }
    // With no prefix, the plain attribute names such as "zoom" and "scale" are read.
    bool Apply(const Containers::CNamedAttributes& attributes, const char* prefix = nullptr)
    {
        return bench.handler.ApplyViewerAttributes(config, attributes, prefix);
    }
};

// Expected values seen through the cases: curve 6 is written both when response_curve is absent
// and for the unknown "Log", so names are case-sensitive. Zoom "0.5" and "inf" both leave 1. Scale
// is log only for the exact text "log".
TEST(ViewerAttributes, EachAttributeWritesItsSetting)
{
    struct CCase
    {
        const char* name;
        const char* value;
        int curve;
        float zoom;
        bool logScale;
    };
    const CCase cases[] = {
        {"response_curve", "linear", 6, 1.0f, false},
        {"response_curve", "square_root", 4, 1.0f, false},
        {"response_curve", "exp3", 12, 1.0f, false},
        {"response_curve", "Log", 6, 1.0f, false},
        {"zoom", "0.5", 6, 1.0f, false},
        {"zoom", "3", 6, 3.0f, false},
        {"zoom", "inf", 6, 1.0f, false},
        {"scale", "log", 6, 1.0f, true},
        {"scale", "Log", 6, 1.0f, false},
    };
    // A fresh bench for each case, so no setting or logged call carries over from the previous
    // one.
    for (const CCase& c : cases) {
        CAxisBench axis;
        EXPECT_TRUE(axis.Apply(Attributes({{c.name, c.value}}))) << c.name << "=" << c.value;
        EXPECT_EQ(axis.config.curve, c.curve) << c.name << "=" << c.value;
        EXPECT_FLOAT_EQ(axis.config.GetZoom(), c.zoom) << c.name << "=" << c.value;
        EXPECT_EQ(axis.config.logScale, c.logScale) << c.name << "=" << c.value;
    }
}

// An empty attribute set still resets reverse to false, zoom to 1, offset to 0 and zoom positions
// to true. Only the step count set beforehand, 5, is kept.
TEST(ViewerAttributes, EverySettingButTheStepsIsAlwaysWritten)
{
    CAxisBench axis;
    axis.config.SetReverse(true);
    axis.config.SetZoom(4.0f);
    axis.config.SetOffset(0.5f);
    axis.config.SetZoomPositions(false);
    axis.config.SetSteps(5);
    // Clears the calls made by the setup above, so only calls made by the apply remain.
    axis.config.calls.clear();
    EXPECT_TRUE(axis.Apply(Attributes({})));
    EXPECT_FALSE(axis.config.IsReverse());
    EXPECT_FLOAT_EQ(axis.config.GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(axis.config.GetOffset(), 0.0f);
    EXPECT_TRUE(axis.config.GetZoomPositions());
    EXPECT_EQ(axis.config.GetSteps(), 5);

    CAxisBench other;
    EXPECT_TRUE(other.Apply(Attributes({{"reverse", "true"}, {"offset", "0.25"}, {"zoom_positions", "false"}})));
    EXPECT_TRUE(other.config.IsReverse());
    EXPECT_FLOAT_EQ(other.config.GetOffset(), 0.25f);
    EXPECT_FALSE(other.config.GetZoomPositions());
}

// Values like "-1" and the unreadable "many" write no step count. Zero and other negatives such as
// -3 are passed on unchanged.
TEST(ViewerAttributes, MinusOneStepsIsIgnoredOtherCountsArePassedOn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"-1", nullptr}, {"0", "SetSteps 0"}, {"-3", "SetSteps -3"}, {"7", "SetSteps 7"}, {"many", nullptr}};
    for (const auto& [value, call] : cases) {
        CAxisBench axis;
        axis.Apply(Attributes({{"positions_count", value}}));
        if (call != nullptr) {
            EXPECT_TRUE(axis.config.Called(call)) << value;
        }
        // Using rfind with position 0 tests for a prefix, catching "SetSteps" with any count.
        const bool anySteps = std::any_of(axis.config.calls.begin(), axis.config.calls.end(),
                                          [](const std::string& c) { return c.rfind("SetSteps", 0) == 0; });
        EXPECT_EQ(anySteps, call != nullptr) << value;
    }
}

// With the prefix "x_", x_zoom=2 wins over zoom=5, and x_scale=log wins over scale=linear. The
// published key is the id, a dot, then the prefixed name. So the requested "g.zoom" is never
// published.
TEST(ViewerAttributes, ThePrefixIsPutBeforeEveryAttributeAndPublishedKey)
{
    CAxisBench axis;
    axis.Request("g.x_zoom");
    axis.Request("g.x_reverse");
    axis.Request("g.zoom");
    EXPECT_TRUE(axis.Apply(Attributes({{"id", "g"},
                                       {"x_zoom", "2"},
                                       {"zoom", "5"},
                                       {"x_reverse", "true"},
                                       {"x_scale", "log"},
                                       {"scale", "linear"}}),
                           "x_"));
    EXPECT_FLOAT_EQ(axis.config.GetZoom(), 2.0f);
    EXPECT_TRUE(axis.config.IsReverse());
    EXPECT_TRUE(axis.config.logScale);
    CParameter* zoom = Published(axis.bench.window, "g.x_zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_STREQ(zoom->GetInfo().GetName(), "g.x_zoom");
    EXPECT_NE(Published(axis.bench.window, "g.x_reverse"), nullptr);
    EXPECT_EQ(Published(axis.bench.window, "g.zoom"), nullptr);
}

// The key would be ".zoom" when there is no id, and it is not published. Zoom=2 is still applied.
TEST(ViewerAttributes, WithoutIdNothingIsPublished)
{
    CAxisBench axis;
    axis.Request(".zoom");
    axis.Request("zoom");
    EXPECT_TRUE(axis.Apply(Attributes({{"max_zoom", "nan"}, {"zoom", "2"}})));
    EXPECT_EQ(Published(axis.bench.window, ".zoom"), nullptr);
    // No maximum was read, so its bad value went unreported.
    EXPECT_TRUE(axis.bench.Messages(Core::IMessageLog::kWarning).empty());
}

// The published zoom is a real parameter from 1 to max_zoom, here 4. Its default and value are the
// applied zoom 6, even though 6 is above that maximum. Setting it writes through to the
// configuration.
TEST(ViewerAttributes, OnlyTheRequestedPropertiesArePublishedWithTheirDescriptions)
{
    CAxisBench axis;
    axis.Request("g.zoom");
    EXPECT_TRUE(axis.Apply(Attributes({{"id", "g"}, {"zoom", "6"}, {"max_zoom", "4"}})));
    // These were not requested, so they get no wrapper even though the element has an id.
    for (const char* other : {"g.reverse", "g.offset", "g.positions_count"})
        EXPECT_EQ(Published(axis.bench.window, other), nullptr) << other;
    CParameter* zoom = Published(axis.bench.window, "g.zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetInfo().GetType(), kParamReal);
    EXPECT_FLOAT_EQ(zoom->GetInfo().GetMin(), 1.0f);
    EXPECT_FLOAT_EQ(zoom->GetInfo().GetMax(), 4.0f);
    EXPECT_FLOAT_EQ(zoom->GetInfo().GetDefault(), 6.0f);
    EXPECT_FLOAT_EQ(zoom->Get(), 6.0f);
    zoom->Set(3.0f);
    EXPECT_FLOAT_EQ(axis.config.GetZoom(), 3.0f);
}

// With max_zoom=inf the zoom maximum falls back to 10. The published steps parameter is an integer
// from 0 to 1, and its default is the configuration's display steps rather than the 5 given.
TEST(ViewerAttributes, TheDefaultMaximumZoomIsTenAndTheStepsRangeIsZeroToOne)
{
    CAxisBench axis;
    for (const char* name : {"g.zoom", "g.positions_count", "g.offset", "g.reverse"})
        axis.Request(name);
    EXPECT_TRUE(axis.Apply(Attributes({{"id", "g"}, {"positions_count", "5"}, {"max_zoom", "inf"}})));
    CParameter* zoom = Published(axis.bench.window, "g.zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_FLOAT_EQ(zoom->GetInfo().GetMax(), 10.0f);
    CParameter* steps = Published(axis.bench.window, "g.positions_count");
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->GetInfo().GetType(), kParamInteger);
    EXPECT_FLOAT_EQ(steps->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(steps->GetInfo().GetMax(), 1.0f);
    EXPECT_FLOAT_EQ(steps->GetInfo().GetDefault(), static_cast<float>(axis.config.GetDisplaySteps()));
    CParameter* offset = Published(axis.bench.window, "g.offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_FLOAT_EQ(offset->GetInfo().GetMax(), 1.0f);
    // The non-finite maximum was reported and counted as absent.
    EXPECT_FALSE(axis.bench.Messages(Core::IMessageLog::kWarning).empty());
}

// The published reverse takes its default from IsReverse (true gives 1.0). That read must come
// before SetZoom in the logged sequence.
TEST(ViewerAttributes, TheReverseIsPublishedBeforeTheZoomIsApplied)
{
    CAxisBench axis;
    axis.Request("g.reverse");
    EXPECT_TRUE(axis.Apply(Attributes({{"id", "g"}, {"reverse", "true"}})));
    const auto& calls = axis.config.calls;
    const auto reverseRead = std::find(calls.begin(), calls.end(), "IsReverse");
    const auto zoomSet = std::find(calls.begin(), calls.end(), "SetZoom");
    ASSERT_NE(reverseRead, calls.end());
    ASSERT_NE(zoomSet, calls.end());
    EXPECT_LT(reverseRead - calls.begin(), zoomSet - calls.begin());
    CParameter* reverse = Published(axis.bench.window, "g.reverse");
    ASSERT_NE(reverse, nullptr);
    EXPECT_FLOAT_EQ(reverse->GetInfo().GetDefault(), 1.0f);
}

TEST(ViewerAttributes, ARefusedNameFailsTheStepButTheOthersArePublished)
{
    // A second configuration on a different parameter, so the first apply registers g.zoom and
    // g.offset for something else.
    CParamInfo otherInfo{kParamReal, 0.0f, 1.0f, 0.0f, "other", "", "", nullptr, 1};
    CRecordingConfig first{otherInfo};
    CAxisBench axis;
    axis.Request("g.zoom");
    axis.Request("g.offset");
    // The first element with id "g" publishes both requested names and succeeds.
    EXPECT_TRUE(axis.bench.handler.ApplyViewerAttributes(first, Attributes({{"id", "g"}}), nullptr));
    // The second element with the same id finds both names taken.
    EXPECT_FALSE(axis.Apply(Attributes({{"id", "g"}, {"zoom", "2"}})));
    // Even though the apply reports failure, the zoom attribute was still written to the
    // configuration.
    EXPECT_FLOAT_EQ(axis.config.GetZoom(), 2.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
