/*
 * Tests value parameters that read a curve at an x parameter, or a surface at x and y. The value
 * is computed afresh on each Get, and when an input is missing it falls back to the default of the
 * output axis. A change of any input is announced, and the description follows the curve's y axis
 * or the surface's z axis. Captures of the inputs merge into one capture of the parameter. A
 * destroyed parameter must leave no listener on its inputs.
 */
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureCurveValueParam.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/CaptureSurfaceValueParam.h"

#include "support/TimedTestSupport.h"

#include "Math/BinaryFunction.h"
#include "Math/Constant.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::DataModel::Objects;
using namespace Zephal::DataModel::Testing;
using namespace Zephal::TestSupport;
using Entries = std::vector<std::string>;

// The range of -1000 to 1000 holds every value the tests set, such as -30, 10 and -40.
class CRangeParam : public CCaptureParam
{
public:
    CRangeParam()
    {
        GetParamInfo().SetMin(-1000.0f);
        GetParamInfo().SetMax(1000.0f);
    }
};

// A curve whose y axis is the level in dB, -120 by default; it starts as the identity.
class CLevelCurve : public CCaptureCurve
{
public:
    CLevelCurve()
    {
        // The y axis is copied into the value parameter's description: minimum -120, maximum 0,
        // default -120.
        GetCurveInfo().SetYInfo(CParamInfo(kParamReal, -120.0f, 0.0f, -120.0f, "Level", "dB", "", nullptr, 1));
    }
};

class CSumSurface : public CCaptureSurface
{
public:
    CSumSurface()
    {
        // With the sum function, z equals x plus y; the z default of 7 is what a parameter with a
        // missing input returns.
        Set(*Math::GetSumFunction());
        GetSurfaceInfo().SetZInfo(CParamInfo(kParamReal, -50.0f, 50.0f, 7.0f, "Sum", "", "", nullptr, 1));
    }
};

TEST(CaptureCurveValueParamTest, ReadsTheCurveAtTheXParameterOrElseTheDefault)
{
    CLevelCurve curve;
    CRangeParam x;
    x.Set(-30.0f);
    // With no curve and no x, Get returns 0 and the description is blank with maximum 0, because
    // no curve description has been copied yet.
    CCaptureCurveValueParam unconnected(nullptr, nullptr);
    EXPECT_EQ(unconnected.Get(), 0.0f);
    EXPECT_EQ(unconnected.GetInfo().GetMax(), 0.0f);

    CCaptureCurveValueParam param(&curve, &x);
    // The identity curve read at x = -30 gives -30.
    EXPECT_EQ(param.Get(), -30.0f);
    curve.Set(Math::CConstantFunction(-6.0f));
    EXPECT_EQ(param.Get(), -6.0f) << "read afresh, never cached";
    EXPECT_STREQ(param.GetInfo().GetName(), "Level");
    EXPECT_EQ(param.GetInfo().GetMin(), -120.0f);

    // Without x, the value is the y axis default of -120.
    param.SetXParam(nullptr);
    EXPECT_EQ(param.Get(), -120.0f);
    param.SetXParam(&x);
    // Without a curve, Get still returns -120, because the description copied from the last curve
    // stays in place.
    param.SetCurve(nullptr);
    EXPECT_EQ(param.Get(), -120.0f) << "the last copied description stays";
}

TEST(CaptureCurveValueParamTest, AnnouncesEveryInputChangeButNotAConnection)
{
    CLevelCurve curve;
    CLevelCurve other;
    CRangeParam x;
    curve.Set(Math::CConstantFunction(-12.0f));
    CCaptureCurveValueParam param(&curve, &x);
    CChangeCounter changes;
    param.GetValueChangedEvent().AddListener(&changes);

    x.Set(5.0f);
    // Every input change is announced, even when the result is the same: the constant -12 curve
    // still gives -12 at x = 5.
    EXPECT_EQ(changes.GetCount(), 1) << "announced although the curve gives the same result";
    curve.Set(Math::CConstantFunction(-12.0f));
    EXPECT_EQ(changes.GetCount(), 2);

    other.Set(Math::CConstantFunction(-3.0f));
    // Switching curves moves the listener from the old curve to the new one without raising a
    // change.
    param.SetCurve(&other);
    EXPECT_EQ(param.Get(), -3.0f);
    EXPECT_EQ(changes.GetCount(), 2) << "connecting a new curve announces nothing";
    curve.Set(Math::CConstantFunction(-1.0f));
    EXPECT_EQ(changes.GetCount(), 2) << "the old curve is no longer heard";

    // Disconnect drops the listeners on both the curve and x, so later changes to either are not
    // heard.
    param.Disconnect();
    other.Set(Math::CConstantFunction(-2.0f));
    x.Set(6.0f);
    EXPECT_EQ(changes.GetCount(), 2);
}

TEST(CaptureCurveValueParamTest, TheDescriptionFollowsTheCurvesYAxis)
{
    CLevelCurve curve;
    CRangeParam x;
    CCaptureCurveValueParam param(&curve, &x);
    // The listener checks, inside the notice, that the copied maximum is already 24, so the
    // description must be updated before the event fires.
    CChangeCounter infoChanges([&] { EXPECT_EQ(param.GetInfo().GetMax(), 24.0f) << "changed before the notice"; });
    param.GetInfo().GetChangedEvent().AddListener(&infoChanges);

    curve.GetCurveInfo().SetYInfo(CParamInfo(kParamReal, -120.0f, 24.0f, -120.0f, "Level", "dB", "", nullptr, 1));
    EXPECT_EQ(infoChanges.GetCount(), 1);
    EXPECT_EQ(param.GetInfo().GetMax(), 24.0f);

    // After the curve is dropped, its axis changes no longer reach the parameter, and the last
    // copied description remains.
    param.SetCurve(nullptr);
    curve.GetCurveInfo().SetYInfo(CParamInfo(kParamReal, 0.0f, 1.0f, 0.5f, "Other", "", "", nullptr, 1));
    EXPECT_EQ(infoChanges.GetCount(), 1) << "a dropped curve's description is no longer followed";
    EXPECT_EQ(param.GetInfo().GetMax(), 24.0f);
}

// The captures of the inputs merge into one: begun by the first, ended by the last.
struct CCaptureStep
{
    // A key into the test's input map: "f" is the function, "x" and "y" are the parameters.
    const char* input;
    // True calls BeginCapture on the input; false calls EndCapture.
    bool begin;
    // The journal entries expected right after this step.
    Entries published;
    // The value IsCaptured is expected to return after this step.
    bool capturedAfter;
};

TEST(CaptureFunctionValueParamTest, OverlappingInputCapturesMergeIntoOne)
{
    // Surface case traced: y begins, which publishes the begin. f and x then begin with no entry,
    // and y and x end while the parameter stays captured. f ends last and publishes the end, and a
    // new begin of f starts a fresh capture.
    const std::vector<std::pair<const char*, std::vector<CCaptureStep>>> cases = {
        {"curve then x, curve released first",
         {{"f", true, {"begin*"}, true}, {"x", true, {}, true}, {"f", false, {}, true}, {"x", false, {"end"}, false}}},
        {"one input alone", {{"x", true, {"begin*"}, true}, {"x", false, {"end"}, false}}},
        {"three inputs of a surface",
         {{"y", true, {"begin*"}, true},
          {"f", true, {}, true},
          {"x", true, {}, true},
          {"y", false, {}, true},
          {"x", false, {}, true},
          {"f", false, {"end"}, false},
          {"f", true, {"begin*"}, true}}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        CSumSurface surface;
        CRangeParam x;
        CRangeParam y;
        CCaptureSurfaceValueParam param(&surface, &x, &y);
        // Every input is reached through ICapture, so each step names its input by key.
        std::map<std::string, Core::ICapture*> inputs = {{"f", &surface}, {"x", &x}, {"y", &y}};
        CEventJournal journal;
        // Passed to the journal listeners so that each entry can reflect the capture state at the
        // moment of the notice.
        auto captured = [&] { return param.IsCaptured(); };
        param.GetBeginCaptureEvent().AddListener(journal.Listener("begin", captured));
        param.GetEndCaptureEvent().AddListener(journal.Listener("end", captured));
        for (const CCaptureStep& step : steps) {
            SCOPED_TRACE(std::string(step.input) + (step.begin ? " begins" : " ends"));
            if (step.begin)
                inputs[step.input]->BeginCapture();
            else
                inputs[step.input]->EndCapture();
            // Take returns the journal entries and clears them, so each step is compared only with
            // what it caused itself.
            EXPECT_EQ(journal.Take(), step.published);
            EXPECT_EQ(param.IsCaptured(), step.capturedAfter);
        }
    }
    // The same through a curve value parameter.
    CLevelCurve curve;
    CRangeParam x;
    CCaptureCurveValueParam param(&curve, &x);
    CChangeCounter begins;
    CChangeCounter ends;
    param.GetBeginCaptureEvent().AddListener(&begins);
    param.GetEndCaptureEvent().AddListener(&ends);
    // The curve begins, which counts one begin. x then begins with no notice, and the curve ends
    // with x still held, so no end is announced. The end comes only when x ends.
    curve.BeginCapture();
    x.BeginCapture();
    curve.EndCapture();
    EXPECT_EQ(ends.GetCount(), 0);
    x.EndCapture();
    EXPECT_EQ(begins.GetCount(), 1);
    EXPECT_EQ(ends.GetCount(), 1);
}

TEST(CaptureSurfaceValueParamTest, ReadsTheSurfaceAtBothParametersOrElseTheDefault)
{
    CSumSurface surface;
    CRangeParam x;
    CRangeParam y;
    x.Set(3.0f);
    y.Set(4.0f);
    CCaptureSurfaceValueParam param(&surface, &x, &y);
    // 3 + 4 = 7.
    EXPECT_EQ(param.Get(), 7.0f);
    EXPECT_STREQ(param.GetInfo().GetName(), "Sum");
    x.Set(10.0f);
    // 10 + 4 = 14.
    EXPECT_EQ(param.Get(), 14.0f);

    // Without y, the z default of 7 is returned, not a sum.
    param.SetYParam(nullptr);
    EXPECT_EQ(param.Get(), 7.0f) << "the z default";
    y.Set(-40.0f);
    param.SetYParam(&y);
    // After y is reconnected the surface is read again: 10 + (-40) = -30.
    EXPECT_EQ(param.Get(), -30.0f);
}

TEST(CaptureSurfaceValueParamTest, OneParameterAsBothXAndYStaysHeardWhenOneSideIsDropped)
{
    CSumSurface surface;
    CRangeParam xy;
    // One parameter is bound as both x and y, so xy = 2 gives 2 + 2 = 4.
    CCaptureSurfaceValueParam param(&surface, &xy, &xy);
    CChangeCounter changes;
    param.GetValueChangedEvent().AddListener(&changes);
    xy.Set(2.0f);
    EXPECT_EQ(param.Get(), 4.0f);
    const int both = changes.GetCount();
    // Only at least one notice is required; whether each side announces separately is left open.
    EXPECT_GE(both, 1);

    // Dropping the y side must not remove the listener the x side keeps on the same parameter.
    param.SetYParam(nullptr);
    xy.Set(3.0f);
    EXPECT_EQ(changes.GetCount(), both + 1) << "x still listens";
}

TEST(CaptureFunctionValueParamTest, DestroyedParametersLeaveNoListenerOnTheirInputs)
{
    CLevelCurve curve;
    CSumSurface surface;
    CRangeParam x;
    CRangeParam y;
    {
        // Both value parameters subscribe to x, and both are destroyed at the end of this block.
        CCaptureCurveValueParam curveParam(&curve, &x);
        CCaptureSurfaceValueParam surfaceParam(&surface, &x, &y);
    }
    // A listener left behind would run on freed memory (AddressSanitizer).
    x.BeginCapture();
    x.Set(1.0f);
    x.EndCapture();
    // The changes below fire every event the destroyed parameters had subscribed to: the curve's
    // value and description, the surface's function and description, and y.
    curve.Set(Math::CConstantFunction(1.0f));
    curve.GetCurveInfo().SetYInfo(CParamInfo());
    surface.Set(*Math::GetSumFunction());
    surface.GetSurfaceInfo().SetZInfo(CParamInfo());
    y.Set(2.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
