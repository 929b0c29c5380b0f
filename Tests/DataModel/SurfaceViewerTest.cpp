/*
 * Checks how CSurfaceViewer maps a point through a capture surface and how it relays the surface's
 * events. A normalized (x, y) from 0 to 1 is placed within the X and Y descriptions, the surface's
 * function is evaluated there, and the result is placed within the Z description. The viewer keeps
 * one configuration per axis. A zoom on any configuration is announced as zoom, then display, then
 * surface. Connect moves the viewer onto another surface and stops it hearing the old one.
 */
#include "DataModel/SurfaceViewer.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/ParamInfo.h"
#include "Math/FunctionModel.h"

#include "Support/EventRecorders.h"

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CSurfaceViewer;
using Zephal::TestSupport::CEventSequence;
using Zephal::TestSupport::Names;

// The product of the two arguments.
class CProductFunction : public virtual Zephal::Math::IBinaryFunction
{
public:
    float Evaluate(float x, float y) const override { return x * y; }
    IBinaryFunction* Clone() const override { return new CProductFunction; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return nullptr; }
};

// A surface over x and y from 0 to 10 whose value, their product, runs from 0 to 100.
struct CProductSurface
{
    CProductSurface()
    {
        // Each description is a real parameter over min to max: X and Y span 0 to 10, so 0.5 on
        // both stands for 5 and 5, and Z spans the product's full range of 0 to 100.
        surface.GetSurfaceInfo().SetXInfo(CParamInfo(kParamReal, 0, 10, 0, "X", "", nullptr, nullptr, 0));
        surface.GetSurfaceInfo().SetYInfo(CParamInfo(kParamReal, 0, 10, 0, "Y", "", nullptr, nullptr, 0));
        surface.GetSurfaceInfo().SetZInfo(CParamInfo(kParamReal, 0, 100, 0, "Z", "", nullptr, nullptr, 0));
        surface.Set(CProductFunction());
    }

    CCaptureSurface surface;
};

TEST(SurfaceViewerTest, MapsAPointThroughTheThreeAxes)
{
    // x and y run from 0 to 1 along the X and Y descriptions; expected is the function value
    // placed within Z's 0 to 100, cut to 0..1 when clamp is set.
    struct Case
    {
        float x, y;
        bool clamp;
        float expected;
    };
    // Worked through: 0.5, 0.5 is 5 × 5 = 25, a quarter of Z, so 0.25; 1.0, 0.3 is 10 × 3 = 30, so
    // 0.3; 1.5, 1.0 is 15 × 10 = 150, which is 1.5 unclamped and 1.0 clamped.
    const Case cases[] = {
        {0.5f, 0.5f, true, 0.25f}, {1.0f, 0.3f, true, 0.3f},
        {1.5f, 1.0f, false, 1.5f},  // beyond the display: a value of 150
        {1.5f, 1.0f, true, 1.0f},  {0.0f, 1.0f, true, 0.0f},
    };
    CProductSurface product;
    CSurfaceViewer viewer(product.surface);
    // The streamed coordinates name the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_NEAR(viewer.GetSurfacePosition(c.x, c.y, c.clamp), c.expected, 1e-6f) << c.x << ", " << c.y;

    // Reversing Z flips the place within its range, so the 0.25 of a value of 25 becomes 1 - 0.25
    // = 0.75.
    viewer.GetZViewerConfig().SetReverse(true);
    EXPECT_NEAR(viewer.GetSurfacePosition(0.5f, 0.5f, true), 0.75f, 1e-6f);
}

TEST(SurfaceViewerTest, AnnouncesChangesAndFollowsConnections)
{
    CProductSurface product;
    CCaptureSurface average;  // a new surface: the average over empty axes
    // Held by a unique_ptr so the viewer can be destroyed at the end while average still exists.
    auto viewer = std::make_unique<CSurfaceViewer>(product.surface);
    {
        CEventSequence events;
        events.Listen(viewer->GetSurfaceChangedEvent(), "surface");
        events.Listen(viewer->GetDisplayChangedEvent(), "display");
        events.Listen(viewer->GetZoomChangedEvent(), "zoom");
        events.Listen(viewer->GetBeginCaptureEvent(), "begin");

        // Replacing the function announces only a surface change, with no zoom or display change.
        product.surface.Set(CProductFunction());
        EXPECT_EQ(events.GetNames(), Names{"surface"});
        events.Clear();
        // A zoom on one axis reaches listeners in a fixed order: zoom, then display, then surface.
        viewer->GetYViewerConfig().SetZoom(3);
        EXPECT_EQ(events.GetNames(), (Names{"zoom", "display", "surface"}));
        events.Clear();
        // The surface's capture shows through the viewer both as IsCaptured and as a begin event;
        // EndCapture follows so the surface is not left captured.
        product.surface.BeginCapture();
        EXPECT_TRUE(viewer->IsCaptured());
        EXPECT_EQ(events.GetNames(), Names{"begin"});
        product.surface.EndCapture();

        // A connection is announced by the three configurations and nothing else.
        events.Clear();
        viewer->Connect(average);
        EXPECT_EQ(&viewer->GetSurface(), &average);
        EXPECT_EQ(events.GetNames(), (Names{"display", "surface", "display", "surface", "display", "surface"}));
        // A fresh CCaptureSurface keeps its default descriptions, so the Z configuration now
        // reports a maximum of 0 rather than the product surface's 100.
        EXPECT_FLOAT_EQ(viewer->GetZViewerConfigConst().GetParamInfo().GetMax(), 0.0f);

        events.Clear();
        // Once connected elsewhere, the viewer no longer hears the product surface: neither a new
        // function nor a new Z description on it produces an event.
        product.surface.Set(CProductFunction());
        product.surface.GetSurfaceInfo().SetZInfo(CParamInfo());
        EXPECT_TRUE(events.GetNames().empty());

        viewer->GetXViewerConfig().SetSteps(4);
        // ResetPositions drops the 4 steps set on X, and -1 is what GetDisplaySteps then reports.
        viewer->ResetPositions();
        EXPECT_EQ(viewer->GetXViewerConfigConst().GetDisplaySteps(), -1);
    }
    // Under AddressSanitizer: the viewer goes before the surface it was connected to.
    viewer.reset();
    // Both calls make average announce changes after the viewer is gone, so any listener the
    // viewer left on it would touch freed memory.
    average.Set(average.Get());
    average.GetSurfaceInfo().SetXInfo(CParamInfo());
}

// The first argument less the second: it tells the two arguments apart.
class CDifferenceFunction : public virtual Zephal::Math::IBinaryFunction
{
public:
    float Evaluate(float x, float y) const override { return x - y; }
    IBinaryFunction* Clone() const override { return new CDifferenceFunction; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return nullptr; }
};

// Each axis of a surface with distinct descriptions (x from 0 to 10, y from 0 to 20, the value
// x - y from -20 to 10): its configuration is built over the matching description and maps the
// matching argument, its zoom is heard, and a reset gives it its natural positions count again.
TEST(SurfaceViewerTest, EveryAxisHasItsOwnConfiguration)
{
    using Zephal::DataModel::Controls::IParamViewerConfig;
    CCaptureSurface surface;
    surface.GetSurfaceInfo().SetXInfo(CParamInfo(kParamReal, 0, 10, 0, "X", "", nullptr, nullptr, 0));
    surface.GetSurfaceInfo().SetYInfo(CParamInfo(kParamReal, 0, 20, 0, "Y", "", nullptr, nullptr, 0));
    surface.GetSurfaceInfo().SetZInfo(CParamInfo(kParamReal, -20, 10, 0, "Z", "", nullptr, nullptr, 0));
    surface.Set(CDifferenceFunction());
    CSurfaceViewer viewer(surface);

    struct Position
    {
        // expected is (x - y + 20) / 30, the value's place within Z's -20 to 10; for example 0.5,
        // 0.25 stands for 5 and 5, giving 0, so 20 / 30.
        float x, y, expected;
    };
    const Position positions[] = {{1.0f, 0.0f, 1.0f},             // 10 - 0, the top
                                  {0.0f, 1.0f, 0.0f},             // 0 - 20, the bottom
                                  {0.5f, 0.25f, 20.0f / 30.0f},   // 5 - 5
                                  {0.0f, 0.25f, 15.0f / 30.0f}};  // 0 - 5
    for (const Position& p : positions)
        EXPECT_NEAR(viewer.GetSurfacePosition(p.x, p.y, false), p.expected, 1e-6f) << p.x << ", " << p.y;

    struct Axis
    {
        const char* name;
        float max;
        // A pointer to the non-const getter, so one loop reaches each axis's configuration through
        // viewer.*config.
        IParamViewerConfig& (CSurfaceViewer::*config)();
    };
    // Names and maxima together tell the descriptions apart: X and Z share a maximum of 10 but not
    // a name.
    const Axis axes[] = {
        {"X", 10.0f, &CSurfaceViewer::GetXViewerConfig},
        {"Y", 20.0f, &CSurfaceViewer::GetYViewerConfig},
        {"Z", 10.0f, &CSurfaceViewer::GetZViewerConfig},
    };
    CEventSequence events;
    events.Listen(viewer.GetSurfaceChangedEvent(), "surface");
    events.Listen(viewer.GetDisplayChangedEvent(), "display");
    events.Listen(viewer.GetZoomChangedEvent(), "zoom");
    for (const Axis& axis : axes) {
        SCOPED_TRACE(axis.name);
        IParamViewerConfig& config = (viewer.*axis.config)();
        EXPECT_STREQ(config.GetParamInfo().GetName(), axis.name);
        EXPECT_FLOAT_EQ(config.GetParamInfo().GetMax(), axis.max);

        events.Clear();
        // Each axis announces its zoom in the same order as Y in the previous test.
        config.SetZoom(2);
        EXPECT_EQ(events.GetNames(), (Names{"zoom", "display", "surface"}));
        // Steps are set on every axis so the reset below has something to undo on all three.
        config.SetSteps(4);
    }
    viewer.ResetPositions();
    for (const Axis& axis : axes)
        EXPECT_EQ((viewer.*axis.config)().GetDisplaySteps(), -1) << axis.name;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
