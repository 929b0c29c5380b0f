/*
 * Tests for CCurveViewer, which maps a horizontal display position through the x axis of a
 * connected curve, evaluates the curve there and places the result on the y axis. It relays
 * changes of the curve, of the curve's axis descriptions and of its own display settings as
 * separate events. A probe function stands in for the curve's function, so the tests see both the
 * value it returns and every argument it was asked for. CEventSequence records the order in which
 * the viewer's events fire.
 */
#include "DataModel/CurveViewer.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/ParamInfo.h"
#include "Math/FunctionModel.h"

#include "Support/EventRecorders.h"

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CCurveViewer;
using Zephal::TestSupport::CEventSequence;
using Zephal::TestSupport::Names;

// A function that answers a set value and records where it was evaluated. A curve holds a clone,
// so the clones share what they record.
class CProbeFunction : public virtual Zephal::Math::IFunction
{
public:
    // Shared by every clone: result is what each evaluation returns, and arguments grows by one
    // entry per evaluation.
    struct CState
    {
        float result = 0.0f;
        std::vector<float> arguments;
    };

    explicit CProbeFunction(std::shared_ptr<CState> state) : m_State(std::move(state)) {}

    float Evaluate(float x) const override
    {
        m_State->arguments.push_back(x);
        return m_State->result;
    }
    // The clone takes the same shared state, so evaluations made through the curve's copy are seen
    // by the test.
    IFunction* Clone() const override { return new CProbeFunction(m_State); }
    // The probe cannot be serialized: both directions report failure, and it has no type name.
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return nullptr; }

private:
    std::shared_ptr<CState> m_State;
};

// The axes of the analyser's spectrum curves: frequency in Hz and power level in dB.
CParamInfo FrequencyAxis()
{
    return CParamInfo(kParamReal, 10, 22000, 10, "Frequency", "Hz", nullptr, nullptr, 0);
}

CParamInfo GainAxis()
{
    return CParamInfo(kParamReal, -120, 0, -120, "Gain", "dB", nullptr, nullptr, 0);
}

// A spectrum-like curve answering through a probe.
struct CSpectrumCurve
{
    CSpectrumCurve()
    {
        curve.GetCurveInfo().SetXInfo(FrequencyAxis());
        curve.GetCurveInfo().SetYInfo(GainAxis());
        curve.Set(CProbeFunction(probe));
    }

    // Declared before curve, so the shared state exists when the constructor hands the curve a
    // probe, and it is destroyed after the curve's clone.
    std::shared_ptr<CProbeFunction::CState> probe = std::make_shared<CProbeFunction::CState>();
    CCaptureCurve curve;
};

TEST(CurveViewerTest, MapsADisplayColumnThroughTheAnalysersAxes)
{
    struct Case
    {
        const char* name;
        float xPosition;
        float level;
        bool clamp;
        float expectedFrequency;
        float expectedPosition;
    };
    // On a log axis the middle column maps to the geometric mean of 10 and 22000: sqrt(220000) =
    // 10 * sqrt(2200), about 469.04.
    const float middle = 10.0f * std::sqrt(2200.0f);  // about 469 Hz
    // Levels on the linear gain axis from -120 to 0: -60 gives (-60 + 120) / 120 = 0.5 and -30
    // gives 0.75. -200 gives -80 / 120 unclamped, or 0 once clamped.
    const Case cases[] = {
        {"half way", 0.5f, -60, true, middle, 0.5f},
        {"floor of the analyser clamps", 0.5f, -200, true, middle, 0.0f},
        {"floor of the analyser unclamped", 0.5f, -200, false, middle, -80.0f / 120.0f},
        {"top of the range", 0.5f, 0, true, middle, 1.0f},
        {"left edge", 0.0f, -120, true, 10.0f, 0.0f},
        {"right edge", 1.0f, -30, true, 22000.0f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpectrumCurve spectrum;
        CCurveViewer viewer(spectrum.curve);
        viewer.GetXViewerConfig().SetLogScale(true);
        spectrum.probe->result = c.level;
        // Cleared so the check below sees only the evaluation made by this one call; one position
        // must cost exactly one evaluation.
        spectrum.probe->arguments.clear();

        EXPECT_NEAR(viewer.GetCurvePosition(c.xPosition, c.clamp), c.expectedPosition, 1e-5f);
        ASSERT_EQ(spectrum.probe->arguments.size(), 1u);
        EXPECT_NEAR(spectrum.probe->arguments[0], c.expectedFrequency, c.expectedFrequency * 1e-5f);
    }
}

TEST(CurveViewerTest, EvaluatesOnlyAtTheSnappedArguments)
{
    CSpectrumCurve spectrum;
    CCurveViewer viewer(spectrum.curve);
    viewer.GetXViewerConfig().SetLogScale(true);
    // With 11 steps the log axis is split into 10 equal ratios, so step k lands at 10 * 2200^(k /
    // 10): 10 at k = 0 and 22000 at k = 10.
    viewer.GetXViewerConfig().SetSteps(11);
    for (int column = 0; column <= 1000; ++column)
        viewer.GetCurvePosition(column / 1000.0f, true);

    // The 1001 columns evaluate the curve many times, but the set of distinct arguments must hold
    // only the 11 snapped ones, in rising order.
    const std::set<float> evaluated(spectrum.probe->arguments.begin(), spectrum.probe->arguments.end());
    ASSERT_EQ(evaluated.size(), 11u);
    int step = 0;
    for (float x : evaluated) {
        const float expected = 10.0f * std::pow(2200.0f, step / 10.0f);
        EXPECT_NEAR(x, expected, expected * 1e-5f);
        ++step;
    }
}

TEST(CurveViewerTest, AnnouncesEachKindOfChange)
{
    CSpectrumCurve spectrum;
    CCurveViewer viewer(spectrum.curve);
    CEventSequence events;
    events.Listen(viewer.GetCurveChangedEvent(), "curve");
    events.Listen(viewer.GetDisplayChangedEvent(), "display");
    events.Listen(viewer.GetZoomChangedEvent(), "zoom");

    // Setting the curve's own function again still fires the curve event, and only that one.
    spectrum.curve.Set(spectrum.curve.Get());
    EXPECT_EQ(events.GetNames(), Names{"curve"});

    events.Clear();
    viewer.GetXViewerConfig().SetZoom(2);
    // A zoom change fires zoom, then display, then curve, in that order.
    EXPECT_EQ(events.GetNames(), (Names{"zoom", "display", "curve"}));

    events.Clear();
    // The second call with the same value fires nothing, so only one display and curve pair is
    // recorded.
    viewer.SetVertical(true);
    viewer.SetVertical(true);
    EXPECT_TRUE(viewer.IsVertical());
    EXPECT_EQ(events.GetNames(), (Names{"display", "curve"}));

    // The curve's own axis descriptions are followed as well.
    events.Clear();
    spectrum.curve.GetCurveInfo().SetYInfo(CParamInfo(kParamReal, -100, 0, -100, "Gain", "dB", nullptr, nullptr, 0));
    EXPECT_EQ(events.GetNames(), (Names{"display", "curve"}));
    // The viewer's y configuration follows the curve's new y axis, whose minimum is now -100.
    EXPECT_FLOAT_EQ(viewer.GetYViewerConfigConst().GetParamInfo().GetMin(), -100.0f);

    events.Clear();
    // Setting steps and then resetting each fire display once. The reset puts the display steps
    // back to -1.
    viewer.GetYViewerConfig().SetSteps(5);
    viewer.ResetPositions();
    EXPECT_EQ(viewer.GetYViewerConfigConst().GetDisplaySteps(), -1);
    EXPECT_EQ(events.Count("display"), 2);
}

TEST(CurveViewerTest, ConnectTakesTheNewCurvesAxes)
{
    CSpectrumCurve spectrum;
    CCaptureCurve steps;
    // An integer x axis from 0 to 10 and a boolean y axis, so after Connect the display steps are
    // 11 and 2.
    steps.GetCurveInfo().SetXInfo(CParamInfo(kParamInteger, 0, 10, 0, "Step", "", nullptr, nullptr, 0));
    steps.GetCurveInfo().SetYInfo(CParamInfo(kParamBoolean, 0, 1, 0, "On", "", nullptr, nullptr, 0));
    auto viewer = std::make_unique<CCurveViewer>(spectrum.curve);
    {
        CEventSequence events;
        events.Listen(viewer->GetCurveChangedEvent(), "curve");
        viewer->Connect(steps);
        EXPECT_EQ(&viewer->GetCurve(), &steps);
        EXPECT_EQ(viewer->GetXViewerConfigConst().GetDisplaySteps(), 11);
        EXPECT_EQ(viewer->GetYViewerConfigConst().GetDisplaySteps(), 2);
        ASSERT_FALSE(events.GetNames().empty());
        EXPECT_EQ(events.GetNames().back(), "curve");

        // The identity of the new curve, seen through integer and boolean axes.
        EXPECT_FLOAT_EQ(viewer->GetCurvePosition(0.34f, true), 1.0f);
        // The steps curve has no function set. On the 0 to 10 axis, 0.34 falls near 3, above the
        // boolean axis's top of 1, so the clamped position is 1. Column 0 gives x = 0 and the
        // bottom of the axis.
        EXPECT_FLOAT_EQ(viewer->GetCurvePosition(0.0f, true), 0.0f);

        events.Clear();
        // After Connect, changes to the old curve and to its axis no longer reach the viewer.
        spectrum.curve.Set(spectrum.curve.Get());
        spectrum.curve.GetCurveInfo().SetXInfo(GainAxis());
        EXPECT_TRUE(events.GetNames().empty());
    }
    // Under AddressSanitizer: the old curve may go first, then the viewer before the new curve.
    viewer->Connect(spectrum.curve);
    viewer->Connect(steps);
    steps.Set(steps.Get());
    // After switching back and forth and destroying the viewer, steps must hold no listener of it:
    // the later Set and axis change reach only live listeners.
    viewer.reset();
    steps.Set(steps.Get());
    steps.GetCurveInfo().SetXInfo(GainAxis());
}

TEST(CurveViewerTest, CaptureFollowsTheCurve)
{
    CSpectrumCurve spectrum;
    CCurveViewer viewer(spectrum.curve);
    CEventSequence events;
    events.Listen(viewer.GetBeginCaptureEvent(), "begin");
    events.Listen(viewer.GetEndCaptureEvent(), "end");
    // Beginning and ending a capture on the curve are relayed as the viewer's begin and end
    // capture events, and IsCaptured follows the curve.
    spectrum.curve.BeginCapture();
    EXPECT_TRUE(viewer.IsCaptured());
    spectrum.curve.EndCapture();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(events.GetNames(), (Names{"begin", "end"}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
