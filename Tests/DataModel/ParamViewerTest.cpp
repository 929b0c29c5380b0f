#include "DataModel/ParamViewer.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamInfo.h"

#include "Support/EventRecorders.h"

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CParamViewer;
using Zephal::TestSupport::CEventSequence;
using Zephal::TestSupport::Names;

// A parameter with the given description and value.
std::unique_ptr<CCaptureParam> MakeParam(int type, float min, float max, float value)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetParamInfo().CopyFrom(CParamInfo(type, min, max, min, "Param", "", nullptr, nullptr, 0));
    param->Set(value);
    return param;
}

TEST(ParamViewerTest, PositionFollowsTheValueClampedToTheDisplay)
{
    struct Case
    {
        const char* name;
        float value;
        float newMin, newMax;  // the description's range after the value was set
        float expected;
    };
    const Case cases[] = {
        {"inside the range", 25, 0, 100, 0.25f},
        {"at the maximum", 100, 0, 100, 1.0f},
        {"above a shrunken range", 80, 0, 50, 1.0f},
        {"below a moved range", 10, 50, 100, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto param = MakeParam(kParamReal, 0, 100, c.value);
        CParamViewer viewer(*param);
        // The stored value is left outside the new range; only the display clamps it.
        param->GetParamInfo().SetMin(c.newMin);
        param->GetParamInfo().SetMax(c.newMax);
        EXPECT_FLOAT_EQ(viewer.GetValue(), c.expected);
        EXPECT_FLOAT_EQ(param->Get(), c.value);
    }
}

TEST(ParamViewerTest, NotifiesOnlyWhenTheClampedPositionMoves)
{
    auto param = MakeParam(kParamReal, 0, 100, 0);
    CParamViewer viewer(*param);
    viewer.SetSteps(3);  // positions 0, 0.5 and 1
    CEventSequence events;
    events.Listen(viewer.GetValueChangedEvent(), "position");

    param->Set(40);
    EXPECT_FLOAT_EQ(viewer.GetValue(), 0.5f);
    param->Set(60);  // the same snapped position
    EXPECT_EQ(events.Count("position"), 1);

    // The configuration moves it as well: zoom 2 around offset 0 doubles the position.
    viewer.SetSteps(-1);
    EXPECT_FLOAT_EQ(viewer.GetValue(), 0.6f);
    EXPECT_EQ(events.Count("position"), 2);
    param->Set(25);
    events.Clear();
    viewer.SetZoom(2);
    EXPECT_FLOAT_EQ(viewer.GetValue(), 0.5f);
    EXPECT_EQ(events.GetNames(), Names{"position"});

    // Beyond the visible window the clamped position stays at 1 whatever the value.
    events.Clear();
    param->Set(70);
    param->Set(90);
    EXPECT_FLOAT_EQ(viewer.GetValue(), 1.0f);
    EXPECT_EQ(events.GetNames(), Names{"position"});

    // Reversal is part of the display too.
    events.Clear();
    viewer.SetZoom(1);
    viewer.SetReverse(true);
    EXPECT_NEAR(viewer.GetValue(), 0.1f, 1e-6f);
    EXPECT_EQ(events.Count("position"), 2);
}

TEST(ParamViewerTest, ConnectFollowsTheNewParameterAndItsDescription)
{
    auto first = MakeParam(kParamReal, 0, 100, 25);
    auto samePosition = MakeParam(kParamReal, 0, 10, 2.5f);
    auto integer = MakeParam(kParamInteger, 0, 4, 3);
    CParamViewer viewer(*first);
    CEventSequence events;
    events.Listen(viewer.GetValueChangedEvent(), "position");
    events.Listen(viewer.GetChangedEvent(), "changed");
    events.Listen(viewer.GetParamInfoReplacedEvent(), "replaced");

    viewer.Connect(*samePosition);
    EXPECT_EQ(&viewer.GetParam(), samePosition.get());
    EXPECT_EQ(&viewer.GetParamInfo(), &samePosition->GetInfo());
    EXPECT_EQ(events.GetNames(), (Names{"changed", "replaced"}));

    events.Clear();
    viewer.Connect(*integer);
    EXPECT_EQ(viewer.GetDisplaySteps(), 5);
    EXPECT_FLOAT_EQ(viewer.GetValue(), 0.75f);
    EXPECT_EQ(events.GetNames(), (Names{"position", "changed", "replaced"}));

    // The old parameters are no longer followed.
    events.Clear();
    first->Set(90);
    first->GetParamInfo().SetMax(1000);
    samePosition->Set(9);
    EXPECT_TRUE(events.GetNames().empty());
    integer->Set(1);
    EXPECT_FLOAT_EQ(viewer.GetValue(), 0.25f);
    EXPECT_EQ(events.Count("position"), 1);
}

TEST(ParamViewerTest, MirrorsTheParameterCaptureButNotAsItsOwn)
{
    auto param = MakeParam(kParamReal, 0, 1, 0);
    CParamViewer viewer(*param);
    CEventSequence events;
    events.Listen(viewer.GetParamCapture().GetBeginCaptureEvent(), "mirror begin");
    events.Listen(viewer.GetParamCapture().GetEndCaptureEvent(), "mirror end");
    events.Listen(viewer.GetBeginCaptureEvent(), "own begin");

    param->BeginCapture();
    EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured());
    param->EndCapture();
    EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());
    EXPECT_EQ(events.GetNames(), (Names{"mirror begin", "mirror end"}));
}

TEST(ParamViewerTest, ConnectingToACapturedParameterWaitsForItsNextGesture)
{
    auto idle = MakeParam(kParamReal, 0, 1, 0);
    auto held = MakeParam(kParamReal, 0, 1, 0);
    held->BeginCapture();
    CParamViewer viewer(*idle);
    CEventSequence events;
    events.Listen(viewer.GetParamCapture().GetBeginCaptureEvent(), "mirror begin");
    events.Listen(viewer.GetParamCapture().GetEndCaptureEvent(), "mirror end");

    viewer.Connect(*held);
    EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());
    held->EndCapture();
    EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());
    EXPECT_TRUE(events.GetNames().empty());
    held->BeginCapture();
    EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
    EXPECT_EQ(events.GetNames(), Names{"mirror begin"});
}

// Run under AddressSanitizer: a listener left behind on a parameter or a description would be
// called, or removed, after its viewer was freed.
TEST(ParamViewerTest, LeavesNoListenerBehind)
{
    auto kept = MakeParam(kParamReal, 0, 1, 0.5f);
    {
        auto other = MakeParam(kParamReal, 0, 1, 0.5f);
        auto viewer = std::make_unique<CParamViewer>(*other);
        viewer->Connect(*kept);
        // The parameter the viewer left may go first.
        other.reset();
        kept->Set(0.25f);
        EXPECT_FLOAT_EQ(viewer->GetValue(), 0.25f);
        viewer.reset();
    }
    // The viewer went before the parameter it was connected to.
    kept->Set(0.75f);
    kept->BeginCapture();
    kept->EndCapture();
    kept->GetParamInfo().SetMax(2);
    EXPECT_FLOAT_EQ(kept->Get(), 0.75f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
