/*
 * Tests for the 3D object tree and the three drawables built on it: change notices, visibility,
 * ownership and render order of C3DObjectBase, then sampling, colours and polygon mode of
 * C3DColorSurface, line placement of C3DGrid, segments and ribbons of C3DXYZCurves, and bounded
 * drawing under hostile numbers. Most tests render inside a CGLTestContext and inspect the
 * primitives that gl.Record captures, either by counting tokens or by comparing vertex coordinates
 * and colours. Other tests attach a CChangeCounter to an object's changed event and count the
 * notices, then remove it before the counter leaves scope. CSurfaceFixture and CCurvesFixture
 * build the data objects a drawable reads, and CProbeObject is a composite whose destruction and
 * drawing can be observed.
 */
#include "Widgets/3D/3DColorSurface.h"
#include "Widgets/3D/3DGrid.h"
#include "Widgets/3D/3DObjectBase.h"
#include "Widgets/3D/3DXYZCurves.h"

#include "Support/EventRecorders.h"
#include "Support/GLFeedback.h"
#include "support/PlotFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::C3DObjectBase;
using TestSupport::CChangeCounter;
using TestSupport::CFeedbackPrimitive;
using TestSupport::CGLTestContext;
using WidgetsTest::CLambdaSurface;
using WidgetsTest::MakeUnitCurve;
using WidgetsTest::RealAxis;
using WidgetsTest::StepAxis;

// Tolerance for coordinates read back from feedback; colour and alpha checks use 0.01 instead.
constexpr float kTolerance = 1e-3f;

// A composite that counts its destructions, and draws one point at its origin when asked to.
class CProbeObject : public C3DCompositeObject
{
public:
    // With destroyed null the destruction is not counted; with drawsPoint false Draw emits
    // nothing, so only children add primitives.
    explicit CProbeObject(int* destroyed = nullptr, bool drawsPoint = false)
        : m_Destroyed(destroyed), m_DrawsPoint(drawsPoint)
    {
    }
    ~CProbeObject() override
    {
        // Counting every deletion lets a test compare the count with the number of probes it
        // placed in a tree.
        if (m_Destroyed != nullptr)
            ++*m_Destroyed;
    }

protected:
    // One point at the local origin: because rendering applies each object's translation, the
    // recorded vertex shows the position summed down the tree.
    void Draw() override
    {
        if (!m_DrawsPoint)
            return;
        glBegin(GL_POINTS);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glEnd();
    }

private:
    // Not owned; the int must outlive the probe, since the destructor writes through it.
    int* m_Destroyed;
    bool m_DrawsPoint;
};

// A unit surface given by f, with its colour surface; the surface counts its evaluations.
struct CSurfaceFixture
{
    // All three axes are set before the function and the drawable are attached. The lambda
    // captures this, so the fixture must stay where it was built; a copy's surface would still
    // count into the original.
    explicit CSurfaceFixture(std::function<float(float, float)> f,
                             const Objects::CParamInfo& x = RealAxis(0.0f, 1.0f, "x"),
                             const Objects::CParamInfo& y = RealAxis(0.0f, 1.0f, "y"))
    {
        surface.GetSurfaceInfo().SetXInfo(x);
        surface.GetSurfaceInfo().SetYInfo(y);
        // z is fixed to 0..1, which is why values above 1 are coloured with the high colour in the
        // colour test.
        surface.GetSurfaceInfo().SetZInfo(RealAxis(0.0f, 1.0f, "z"));
        // Every evaluation of the surface goes through this lambda, so evaluations counts each
        // sample the drawable asks for.
        surface.Set(CLambdaSurface([this, f](float u, float v) {
            ++*evaluations;
            return f(u, v);
        }));
        // Built last, from the configured surface, so the drawable sees the final axes and
        // function.
        object = std::make_unique<C3DColorSurface>(surface);
    }

    std::shared_ptr<int> evaluations = std::make_shared<int>(0);
    Objects::CCaptureSurface surface;
    std::unique_ptr<C3DColorSurface> object;
};

// The value equals x and ignores y, giving a surface that rises from 0 at x = 0 to 1 at x = 1.
float Ramp(float x, float)
{
    return x;
}

// Each change is applied to a fresh probe, once visible and once hidden, and the notices are
// compared with the table. Setting the same position still notifies once, while the same opacity
// or the same visibility notifies nothing. A hidden object stays silent except when a child is
// added or its visibility flips.
TEST(C3DObjectBase, ChangesAreReportedAsTheirRulesSay)
{
    const struct
    {
        const char* what;
        std::function<void(C3DObjectBase&)> change;
        int visibleNotices;
        int hiddenNotices;
    } cases[] = {
        {"same opacity", [](C3DObjectBase& o) { o.SetOpacity(1.0f); }, 0, 0},
        {"new opacity", [](C3DObjectBase& o) { o.SetOpacity(0.5f); }, 1, 0},
        {"same position", [](C3DObjectBase& o) { o.SetPosition({}); }, 1, 0},
        {"new position",
         [](C3DObjectBase& o) {
             o.SetPosition({1.0f, 2.0f, 3.0f});
         },
         1, 0},
        {"child added", [](C3DObjectBase& o) { o.AddChild(new CProbeObject); }, 1, 1},
        {"same visibility", [](C3DObjectBase& o) { o.SetVisible(o.IsVisible()); }, 0, 0},
        {"visibility flipped", [](C3DObjectBase& o) { o.SetVisible(!o.IsVisible()); }, 1, 1},
        {"notified", [](C3DObjectBase& o) { o.NotifyChanged(); }, 1, 0},
    };
    for (const auto& c : cases) {
        for (const bool visible : {true, false}) {
            // A fresh probe per pass keeps one case's state out of the next.
            CProbeObject object;
            object.SetVisible(visible);
            CChangeCounter counter;
            object.GetChangedEvent().AddListener(&counter);
            c.change(object);
            // The case name and the visibility are streamed so a failure names its row.
            EXPECT_EQ(counter.GetCount(), visible ? c.visibleNotices : c.hiddenNotices) << c.what << " " << visible;
            object.GetChangedEvent().RemoveListener(&counter);
        }
    }
}

TEST(C3DObjectBase, DefaultsAreVisibleOpaqueAtTheOrigin)
{
    CProbeObject object;
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(object.GetOpacity(), 1.0f);
    EXPECT_EQ(object.GetPosition(), VMath::Vector3<float>(0.0f, 0.0f, 0.0f));
}

// Hiding a child redraws once; changes inside the hidden part then reach nobody, and showing it
// again redraws once more.
TEST(C3DObjectBase, AHiddenObjectStopsTheChangesBelowIt)
{
    // The root lives on the stack; middle and leaf become owned by the tree through AddChild, and
    // the counter listens only at the root.
    C3DCompositeObject root;
    auto* middle = new CProbeObject;
    auto* leaf = new CProbeObject;
    root.AddChild(middle);
    middle->AddChild(leaf);
    CChangeCounter counter;
    root.GetChangedEvent().AddListener(&counter);

    // The leaf's change passes up through the visible middle: one notice.
    leaf->SetOpacity(0.5f);
    EXPECT_EQ(counter.GetCount(), 1);
    // Hiding middle is itself reported: two.
    middle->SetVisible(false);
    EXPECT_EQ(counter.GetCount(), 2);
    // These changes happen at or below the hidden middle, including middle's own opacity, so none
    // of them reach the root.
    leaf->SetOpacity(0.25f);
    leaf->SetPosition({1.0f, 0.0f, 0.0f});
    middle->SetOpacity(0.1f);
    EXPECT_EQ(counter.GetCount(), 2);
    // Showing middle again is reported once: three.
    middle->SetVisible(true);
    EXPECT_EQ(counter.GetCount(), 3);
    root.GetChangedEvent().RemoveListener(&counter);
}

TEST(C3DObjectBase, DestroyingTheRootDestroysTheWholeTree)
{
    int destroyed = 0;
    {
        C3DCompositeObject root;
        // All four probes are handed to the tree with AddChild; the plain composite root is not
        // counted.
        auto* a = new CProbeObject(&destroyed);
        auto* b = new CProbeObject(&destroyed);
        root.AddChild(a);
        root.AddChild(b);
        auto* c = new CProbeObject(&destroyed);
        a->AddChild(c);
        c->AddChild(new CProbeObject(&destroyed));
        // Hiding b must not keep its subtree from being deleted.
        b->SetVisible(false);
    }
    // a, b, c and c's child, so the hidden branch and the grandchild are deleted too.
    EXPECT_EQ(destroyed, 4);
}

// A removed child is handed back: the tree neither deletes it nor hears its changes; removing
// what is no child changes nothing.
TEST(C3DObjectBase, ARemovedChildLeavesTheTree)
{
    int destroyed = 0;
    // kept will be owned by the root, removed stays owned by the unique_ptr, and stranger is never
    // added.
    auto* kept = new CProbeObject(&destroyed);
    auto removed = std::make_unique<CProbeObject>(&destroyed);
    CProbeObject stranger(&destroyed);
    {
        C3DCompositeObject root;
        root.AddChild(kept);
        root.AddChild(removed.get());
        CChangeCounter counter;
        root.GetChangedEvent().AddListener(&counter);
        // The first removal succeeds and notifies once; removing it again, removing a non-child,
        // or removing null returns false.
        EXPECT_TRUE(root.RemoveChild(removed.get()));
        EXPECT_EQ(counter.GetCount(), 1);
        EXPECT_FALSE(root.RemoveChild(removed.get()));
        EXPECT_FALSE(root.RemoveChild(&stranger));
        EXPECT_FALSE(root.RemoveChild(nullptr));
        // Once removed, the child's changes no longer reach the root's listeners.
        removed->SetOpacity(0.5f);
        EXPECT_EQ(counter.GetCount(), 1);
        root.GetChangedEvent().RemoveListener(&counter);
    }
    // The root deleted kept only; removed survived the root's destruction.
    EXPECT_EQ(destroyed, 1);
    removed.reset();
    EXPECT_EQ(destroyed, 2);
}

// Children render after their parent, in insertion order, inside its translation; hidden ones
// not at all.
TEST(C3DObjectBase, RenderTranslatesAndSkipsHiddenChildren)
{
    // The root is at (1, 0, 0) and draws nothing itself. first is at (0, 2, 0) inside it, giving
    // (1, 2, 0), and first's child draws at first's origin, also (1, 2, 0). The hidden probe is
    // skipped, and last gives (1, 0, -1.5). That is three points in the order first, its child,
    // last.
    CGLTestContext gl;
    C3DCompositeObject root;
    root.SetPosition({1.0f, 0.0f, 0.0f});
    auto* first = new CProbeObject(nullptr, true);
    first->SetPosition({0.0f, 2.0f, 0.0f});
    auto* hidden = new CProbeObject(nullptr, true);
    hidden->SetVisible(false);
    auto* last = new CProbeObject(nullptr, true);
    last->SetPosition({0.0f, 0.0f, -1.5f});
    root.AddChild(first);
    root.AddChild(hidden);
    root.AddChild(last);
    first->AddChild(new CProbeObject(nullptr, true));

    const auto primitives = gl.Record([&] { root.Render(); });
    ASSERT_EQ(primitives.size(), 3u);
    const float expected[3][3] = {{1.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, {1.0f, 0.0f, -1.5f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(primitives[i].vertices[0].x, expected[i][0], kTolerance) << i;
        EXPECT_NEAR(primitives[i].vertices[0].y, expected[i][1], kTolerance) << i;
        EXPECT_NEAR(primitives[i].vertices[0].z, expected[i][2], kTolerance) << i;
    }
    // Starts at -1 so a failed query cannot pass. A depth of 1 means every matrix pushed during
    // Render was popped again.
    GLint depth = -1;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST(C3DObjectBase, WithoutACurrentContextNothingIsDrawnOrEvaluated)
{
    CSurfaceFixture fixture(Ramp);
    // No current GL context: Render must return before evaluating the surface at all.
    Drawing::CGLContext::ClearCurrent();
    fixture.object->Render();
    EXPECT_EQ(*fixture.evaluations, 0);
}

// A continuous x axis gives 128 samples and 127 quads along it, and StepAxis(11) gives 10 quads. A
// single step gives no quad and no evaluation. y stays continuous, so there are always 127 quads
// along y.
TEST(C3DColorSurface, SamplesFollowTheAxesSteps)
{
    const struct
    {
        const char* what;
        Objects::CParamInfo x;
        int quads;
    } cases[] = {
        {"continuous", RealAxis(0.0f, 1.0f, "x"), 127 * 127},
        {"11 x steps", StepAxis(11, "x"), 10 * 127},
        {"1 x step", StepAxis(1, "x"), 0},
    };
    CGLTestContext gl;
    for (const auto& c : cases) {
        CSurfaceFixture fixture([](float, float) { return 0.5f; }, c.x);
        const auto primitives = gl.Record([&] { fixture.object->Render(); });
        // Each filled quad comes back as two triangles.
        EXPECT_EQ(CGLTestContext::Count(primitives, GL_POLYGON_TOKEN), 2 * c.quads) << c.what;
        // Sample columns along x. For continuous x, 127 * 127 / 127 + 1 = 128; for 11 steps, 10 *
        // 127 / 127 + 1 = 11. Each column has 128 samples along y, so 11 steps gives 1408
        // evaluations, one per sample and not one per quad corner.
        const int columns = c.quads / 127 + 1;
        EXPECT_EQ(*fixture.evaluations, c.quads == 0 ? 0 : columns * 128) << c.what << ": each sample once";
    }
}

// The first quad of a continuous surface, counter-clockwise from (0, 0), at the unclamped value
// heights, coloured by the clamped value between blue and red.
TEST(C3DColorSurface, QuadsRunCounterClockwiseAtTheValueHeights)
{
    CGLTestContext gl;
    // 2x + y reaches 3 at (1, 1), well beyond the z range of 0..1, so heights and colours can be
    // told apart.
    CSurfaceFixture fixture([](float x, float y) { return 2.0f * x + y; });
    fixture.object->SetLowColor({0, 0, 255});
    fixture.object->SetHighColor({255, 0, 0});
    fixture.object->SetOpacity(0.5f);
    const auto primitives = gl.Record([&] { fixture.object->Render(); });
    ASSERT_GE(primitives.size(), 2u);
    // Grid spacing: 128 samples over 0..1 are 1/127 apart.
    const float d = 1.0f / 127.0f;
    const float corners[4][2] = {{0.0f, 0.0f}, {d, 0.0f}, {d, d}, {0.0f, d}};
    // The first cell is drawn as two triangles; the first triangle's three vertices plus the
    // second triangle's middle vertex give the four corners.
    std::vector<TestSupport::CFeedbackVertex> quad = primitives[0].vertices;
    quad.push_back(primitives[1].vertices[1]);
    ASSERT_EQ(quad.size(), 4u);
    std::set<std::pair<int, int>> seen;
    for (const auto& v : quad) {
        // Rounding coordinates to grid indices lets the corners be compared as integers, whatever
        // the order.
        seen.insert({int(std::lround(v.x / d)), int(std::lround(v.y / d))});
        // Height is the raw value, not clamped to the z range.
        EXPECT_NEAR(v.z, 2.0f * v.x + v.y, kTolerance);
        // Alpha carries the 0.5 opacity set above.
        EXPECT_NEAR(v.a, 0.5f, 0.01f);
    }
    for (const auto& corner : corners)
        EXPECT_TRUE(seen.count({int(std::lround(corner[0] / d)), int(std::lround(corner[1] / d))}));
    // The value at (0, 0) is 0, the low end, so the colour is the low colour blue.
    const auto& origin = primitives[0].vertices[0];
    EXPECT_NEAR(origin.b, 1.0f, 0.01f);
    EXPECT_NEAR(origin.r, 0.0f, 0.01f);

    // Past the top of the value range: the vertex stays high, its colour is the high colour.
    const auto& last = primitives.back().vertices;
    // The last primitive lies near (1, 1), where the value is about 3. Its height stays unclamped
    // above 2.9, but its colour is clamped to the high colour red.
    ASSERT_FALSE(last.empty());
    for (const auto& v : last) {
        EXPECT_NEAR(v.z, 2.0f * v.x + v.y, kTolerance);
        EXPECT_GT(v.z, 2.9f);
        EXPECT_NEAR(v.r, 1.0f, 0.01f);
        EXPECT_NEAR(v.b, 0.0f, 0.01f);
    }
}

// Points, wireframe and solid; the mode stays set, so a later object's quads follow it.
TEST(C3DColorSurface, TheDrawStyleSetsThePolygonModeForWhatFollows)
{
    const struct
    {
        // Style 0 gives points, 1 lines, 2 fill, and the unknown style 7 falls back to fill. With
        // two steps per axis the surface is one quad: four point or line tokens, or two triangles.
        int style;
        GLint mode;
        GLenum token;
        int perQuad;
    } cases[] = {{0, GL_POINT, GL_POINT_TOKEN, 4},
                 {1, GL_LINE, GL_LINE_TOKEN, 4},
                 {2, GL_FILL, GL_POLYGON_TOKEN, 2},
                 {7, GL_FILL, GL_POLYGON_TOKEN, 2}};
    CGLTestContext gl;
    for (const auto& c : cases) {
        // Resetting keeps the previous case's polygon mode from leaking into this one.
        gl.ResetState();
        CSurfaceFixture fixture(Ramp, StepAxis(2, "x"), StepAxis(2, "y"));
        fixture.object->SetDrawStyle(c.style);
        Objects::CCaptureCurve x;
        Objects::CCaptureCurve y;
        MakeUnitCurve(x, [](float t) { return t; });
        MakeUnitCurve(y, [](float t) { return t; });
        // Built with two positions, so the curves draw one line segment and one ribbon quad, after
        // the surface has set the mode.
        C3DXYZCurves after(x, y);
        after.SetPositionsCount(2);
        // The first render sets the mode, which is read back next; the second render's primitives
        // are counted under it.
        gl.Record([&] { fixture.object->Render(); });
        EXPECT_EQ(CGLTestContext::GetPolygonMode(), std::make_pair(c.mode, c.mode)) << c.style;
        const auto surface = gl.Record([&] { fixture.object->Render(); });
        EXPECT_EQ(CGLTestContext::Count(surface, c.token), c.perQuad) << c.style;
        const auto curves = gl.Record([&] { after.Render(); });
        // The curve's segment is a line whatever the mode; its one ribbon quad follows the mode.
        EXPECT_EQ(CGLTestContext::Count(curves, c.token), c.perQuad + (c.token == GL_LINE_TOKEN ? 1 : 0)) << c.style;
    }
}

TEST(C3DColorSurface, SettersRedrawOnlyOnChange)
{
    CSurfaceFixture fixture(Ramp);
    CChangeCounter counter;
    fixture.object->GetChangedEvent().AddListener(&counter);
    // These three setters pass values the object already holds, as the zero count shows, so none
    // of them notify.
    fixture.object->SetLowColor({0, 0, 0});
    fixture.object->SetHighColor({255, 255, 255});
    fixture.object->SetDrawStyle(2);
    EXPECT_EQ(counter.GetCount(), 0);
    fixture.object->SetLowColor({1, 0, 0});
    fixture.object->SetHighColor({255, 0, 255});
    fixture.object->SetDrawStyle(1);
    EXPECT_EQ(counter.GetCount(), 3);
    EXPECT_EQ(fixture.object->GetDrawStyle(), 1);
    // A change to the surface viewer's axis configuration also redraws; the check is GE because it
    // may notify more than once.
    fixture.object->GetSurfaceViewer().GetXViewerConfig().SetZoom(2.0f);
    EXPECT_GE(counter.GetCount(), 4) << "a display change of the surface redraws";
    fixture.object->GetChangedEvent().RemoveListener(&counter);
}

// The x family of grid lines comes first, two lines at each x step: (v, ys, zd)-(v, ye, zd) and
// (v, yd, zs)-(v, yd, ze); their x positions in order.
std::vector<float> XLinePositions(const std::vector<CFeedbackPrimitive>& primitives)
{
    // Primitives are read in pairs. A pair counts as an x line if its first line keeps x and spans
    // more than 0.5 in y, and its second stays at that x and spans more than 0.5 in z.
    std::vector<float> xs;
    for (std::size_t i = 0; i + 1 < primitives.size(); i += 2) {
        const auto& along = primitives[i].vertices;
        const auto& across = primitives[i + 1].vertices;
        const bool acrossY =
            std::fabs(along[0].x - along[1].x) < kTolerance && std::fabs(along[1].y - along[0].y) > 0.5f;
        const bool acrossZ = std::fabs(across[0].x - along[0].x) < kTolerance &&
                             std::fabs(across[1].x - along[0].x) < kTolerance &&
                             std::fabs(across[1].z - across[0].z) > 0.5f;
        // The first pair that fails ends the x family; later primitives belong to the y and z
        // families.
        if (!acrossY || !acrossZ)
            break;
        xs.push_back(along[0].x);
    }
    return xs;
}

// A continuous 0..1 axis steps by 0.1 from its origin, first up to the maximum and then down below
// the origin. With origin 0.35 that gives 0.35 to 0.95, which is 7 lines, then 0.25, 0.15 and
// 0.05, 10 in all; with origin 0 it gives 11.
TEST(C3DGrid, LinesStepFromTheOriginByATenthOfAContinuousRange)
{
    const struct
    {
        float origin;
        std::vector<float> lines;
    } cases[] = {
        {0.0f, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
        {0.35f, {0.35f, 0.45f, 0.55f, 0.65f, 0.75f, 0.85f, 0.95f, 0.25f, 0.15f, 0.05f}},
    };
    CGLTestContext gl;
    for (const auto& c : cases) {
        // The origin is passed as the parameter's default value, which is how the grid learns
        // where to start.
        const Objects::CParamInfo x(Objects::kParamReal, 0.0f, 1.0f, c.origin, "x", "", nullptr, nullptr, 0);
        const Objects::CParamInfo yz = RealAxis(0.0f, 1.0f, "yz");
        C3DGrid grid(x, yz, yz);
        const auto primitives = gl.Record([&] { grid.Render(); });
        const auto lines = XLinePositions(primitives);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.origin;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i], c.lines[i], kTolerance) << c.origin << " line " << i;
        // Two lines per x position, plus two lines for each of the 11 positions of the y and z
        // families.
        const int perAxis = 2 * int(c.lines.size());
        EXPECT_EQ(int(primitives.size()), perAxis + 2 * 11 + 2 * 11) << c.origin;
        // The grid's red channel is 225 of 255.
        EXPECT_NEAR(primitives[0].vertices[0].r, 225.0f / 255.0f, 0.01f);
    }
}

TEST(C3DGrid, AnAxisWithOnePositionDrawsNothingAndConfigurationsRedraw)
{
    CGLTestContext gl;
    const Objects::CParamInfo real = RealAxis(0.0f, 1.0f);
    const Objects::CParamInfo single = StepAxis(1);
    C3DGrid grid(real, single, real);
    // A one-position y axis suppresses the whole grid, even though x and z are continuous.
    EXPECT_TRUE(gl.Record([&] { grid.Render(); }).empty());
    CChangeCounter counter;
    grid.GetChangedEvent().AddListener(&counter);
    // A change to an axis configuration must notify the grid's listeners.
    grid.GetZConfig().SetZoom(2.0f);
    EXPECT_GE(counter.GetCount(), 1);
    grid.GetChangedEvent().RemoveListener(&counter);
}

struct CCurvesFixture
{
    // x(t) = 1 - t and y(t) = t * t, so the first position is (1, 0, 0) and the last (0, 1, 1).
    // The drawable is built after the curves are filled.
    CCurvesFixture()
    {
        MakeUnitCurve(x, [](float t) { return 1.0f - t; });
        MakeUnitCurve(y, [](float t) { return t * t; });
        object = std::make_unique<C3DXYZCurves>(x, y);
    }
    Objects::CCaptureCurve x;
    Objects::CCaptureCurve y;
    std::unique_ptr<C3DXYZCurves> object;
};

// Counts of 1 or less draw nothing, negative included. n positions give n - 1 segments, each one
// line plus a ribbon quad drawn as two triangles.
TEST(C3DXYZCurves, NPositionsDrawNMinusOneSegmentsAndQuads)
{
    const struct
    {
        int count;
        int segments;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {1024, 1023}};
    CGLTestContext gl;
    for (const auto& c : cases) {
        CCurvesFixture fixture;
        fixture.object->SetPositionsCount(c.count);
        const auto primitives = gl.Record([&] { fixture.object->Render(); });
        EXPECT_EQ(CGLTestContext::Count(primitives, GL_LINE_TOKEN), c.segments) << c.count;
        EXPECT_EQ(CGLTestContext::Count(primitives, GL_POLYGON_TOKEN), 2 * c.segments) << c.count;
    }
}

// With two positions: the segment from P0 = (1, 0, 0) to P1 = (0, 1, 1) at full opacity, and the
// ribbon quad down to the vertical through the default values (0, 0) at half of it.
TEST(C3DXYZCurves, TheLineJoinsTheCurvesAndTheRibbonHangsFromTheDefaults)
{
    CGLTestContext gl;
    CCurvesFixture fixture;
    fixture.object->SetPositionsCount(2);
    // Red at opacity 0.8. The three primitives are the segment and the two triangles of its ribbon
    // quad.
    fixture.object->SetColor({255, 0, 0});
    fixture.object->SetOpacity(0.8f);
    const auto primitives = gl.Record([&] { fixture.object->Render(); });
    ASSERT_EQ(primitives.size(), 3u);
    const auto& line = primitives[0].vertices;
    EXPECT_NEAR(line[0].x, 1.0f, kTolerance);
    EXPECT_NEAR(line[0].y, 0.0f, kTolerance);
    EXPECT_NEAR(line[0].z, 0.0f, kTolerance);
    EXPECT_NEAR(line[1].x, 0.0f, kTolerance);
    EXPECT_NEAR(line[1].y, 1.0f, kTolerance);
    EXPECT_NEAR(line[1].z, 1.0f, kTolerance);
    EXPECT_NEAR(line[0].a, 0.8f, 0.01f);
    EXPECT_NEAR(line[0].r, 1.0f, 0.01f);
    // The ribbon's first triangle starts on the vertical through the default values (0, 0), at
    // half the line's alpha: 0.8 / 2 = 0.4.
    const auto& base = primitives[1].vertices[0];
    EXPECT_NEAR(base.x, 0.0f, kTolerance);
    EXPECT_NEAR(base.y, 0.0f, kTolerance);
    EXPECT_NEAR(base.a, 0.4f, 0.01f);

    CChangeCounter counter;
    fixture.object->GetChangedEvent().AddListener(&counter);
    // The same colour and the same count notify nothing.
    fixture.object->SetColor({255, 0, 0});
    fixture.object->SetPositionsCount(2);
    EXPECT_EQ(counter.GetCount(), 0);
    // A new count and a change of the y curve's data notify once each: two.
    fixture.object->SetPositionsCount(3);
    fixture.y.Set(WidgetsTest::CLambdaCurve([](float t) { return t; }));
    EXPECT_EQ(counter.GetCount(), 2);
    fixture.object->GetChangedEvent().RemoveListener(&counter);
}

// Skin-set numbers far out of range: bounded drawing, nothing undefined.
TEST(C3DObjectsHostile, HugeCountsAndNonFiniteNumbersStayBounded)
{
    // Each case builds its own object, renders it, and must stay within maxPrimitives.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CGLTestContext gl;
    const struct
    {
        const char* what;
        std::function<std::vector<CFeedbackPrimitive>()> draw;
        int maxPrimitives;
    } cases[] = {
        {"curves, 1e9 positions",
         [&] {
             CCurvesFixture f;
             f.object->SetPositionsCount(1000000000);
             return gl.Record([&] { f.object->Render(); });
         },
         3 * (C3DXYZCurves::kMaxPositionsCount - 1)},
        {"curves, NaN argument zoom",
         [&] {
             CCurvesFixture f;
             f.object->GetXCurveViewer().GetXViewerConfig().SetZoom(nan);
             f.object->GetXCurveViewer().GetXViewerConfig().SetOffset(inf);
             return gl.Record([&] { f.object->Render(); });
         },
         3 * 1023},
        {"surface, 1e9 x steps",
         [&] {
             CSurfaceFixture f(Ramp, StepAxis(1000000000, "x"));
             return gl.Record([&] { f.object->Render(); });
         },
         2 * (C3DColorSurface::kMaxSamplesPerAxis - 1) * 127},
        {"surface, NaN zoom and infinite offset",
         [&] {
             CSurfaceFixture f(Ramp);
             f.object->GetSurfaceViewer().GetXViewerConfig().SetZoom(nan);
             f.object->GetSurfaceViewer().GetYViewerConfig().SetOffset(inf);
             return gl.Record([&] { f.object->Render(); });
         },
         2 * 127 * 127},
        {"surface, NaN values",
         [&] {
             CSurfaceFixture f([nan](float, float) { return nan; });
             return gl.Record([&] { f.object->Render(); });
         },
         2 * 127 * 127},
        {"grid, 1e9 positions",
         [&] {
             const Objects::CParamInfo huge = StepAxis(1000000000);
             C3DGrid grid(huge, huge, huge);
             return gl.Record([&] { grid.Render(); });
         },
         3 * 2 * 2 * (C3DGrid::kMaxLinesPerSide + 1)},
        {"grid, NaN zoom and infinite offset",
         [&] {
             const Objects::CParamInfo real = RealAxis(0.0f, 1.0f);
             C3DGrid grid(real, real, real);
             grid.GetXConfig().SetZoom(nan);
             grid.GetYConfig().SetOffset(inf);
             // A near-zero zoom joins the NaN zoom and the infinite offset.
             grid.GetZConfig().SetZoom(1e-30f);
             return gl.Record([&] { grid.Render(); });
         },
         3 * 2 * 2 * (C3DGrid::kMaxLinesPerSide + 1)},
    };
    for (const auto& c : cases) {
        gl.ResetState();
        const auto primitives = c.draw();
        EXPECT_LE(int(primitives.size()), c.maxPrimitives) << c.what;
        // The huge-count cases are capped, not refused, so they must still draw something; the
        // non-finite cases may draw nothing.
        if (std::string(c.what).find("1e9") != std::string::npos) {
            EXPECT_GT(primitives.size(), 0u) << c.what << " still draws";
        }
    }
}

// An actual rendering: a solid surface rising from blue to red over the whole viewport leaves
// coloured pixels of both ends.
TEST(C3DColorSurface, AnOffScreenRenderingHasColouredPixels)
{
    // The 0..1 orthographic box maps the unit surface onto the whole 64-pixel viewport. The -4..4
    // depth range holds its 0..1 heights, and with Ramp the left edge is blue and the right edge
    // red.
    CGLTestContext gl(64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, -4.0, 4.0);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    CSurfaceFixture fixture(Ramp);
    fixture.object->SetLowColor({0, 0, 255});
    fixture.object->SetHighColor({255, 0, 0});
    fixture.object->Render();
    // Rendering is flushed before pixels are read back.
    gl.GetContext().FlushBuffer();
    const unsigned char* left = gl.GetContext().GetPixel(2, 32);
    const unsigned char* right = gl.GetContext().GetPixel(61, 32);
    // Bytes are read as red at index 0 and blue at index 2: strong blue on the left, strong red on
    // the right.
    EXPECT_GT(left[2], 200);
    EXPECT_LT(left[0], 60);
    EXPECT_GT(right[0], 200);
    EXPECT_LT(right[2], 60);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
