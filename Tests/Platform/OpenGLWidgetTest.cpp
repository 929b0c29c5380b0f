/*
 * Exercises the OpenGL widget: opening its context offscreen or inside a hosted desktop view, the
 * GL state its set-up leaves, the scene it renders, and how its accessors, wheel, right-press and
 * drag handlers change the view and fire change events. CPointerEvent feeds the mouse target
 * made-up input, CProbeWidget counts repaint requests, set-ups and frames through the widget's
 * overridable hooks, and CEventCounts keeps one counter on each of the six change events while a
 * test runs. Many tests check that no GL context stays current after an operation, so the widget
 * has to release its context itself.
 */
#include "Platform/OpenGLWidget.h"

#include "Support/EventRecorders.h"
#include "Support/GLFeedback.h"
#include "support/PlatformDesktop.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Zephal::GUI::OpenGL {
namespace {
namespace ZEPHAL_UNITY_ID {

using TestSupport::CChangeCounter;

// A mouse or wheel event at a point with the given modifiers and buttons held.
class CPointerEvent : public virtual IMouseEvent, public virtual IMouseWheelEvent
{
public:
    // The delta is read only through GetDelta by wheel handlers; both makes the right button read
    // as held as well as the left.
    CPointerEvent(Core::C2DPoint point, int delta = 0, bool shift = false, bool control = false, bool both = false)
        : m_Point(point), m_Delta(delta), m_Shift(shift), m_Control(control), m_BothButtons(both)
    {
    }
    // These events have no native event behind them, so the widget's handlers must work without
    // one.
    INativeEvent* GetNativeEvent() const override { return nullptr; }
    Core::C2DPoint GetPosition() const override { return m_Point; }
    bool IsModifierDown(int key) const override
    {
        // Only Shift and Control can read as down; any other modifier key always reads as up.
        return (key == kModifierShift && m_Shift) || (key == kModifierControl && m_Control);
    }
    bool IsButtonDown(int button) const override
    {
        // The left button always reads as down, so every drag is a left drag; the right one joins
        // it only with both set, which DragsTurnOrPan uses for its two-button pan.
        return button == kButtonLeft || (button == kButtonRight && m_BothButtons);
    }
    bool IsAnyButtonDown() const override { return true; }
    int GetDelta() const override { return m_Delta; }

private:
    Core::C2DPoint m_Point;
    int m_Delta;
    bool m_Shift;
    bool m_Control;
    bool m_BothButtons;
};

// The widget with its frame hooks open to the test, counting redraws, set-ups and frames.
class CProbeWidget : public COpenGLWidget
{
public:
    // Public counters read directly by the tests; none is ever reset, so tests compare against
    // values taken earlier.
    int redraws = 0;
    int setups = 0;
    int frames = 0;

    // Replaces the repaint request with a count, so redraws shows how often a setter asked for a
    // repaint; the accessor test expects none for an unchanged value.
    void InvalidateAll() override { ++redraws; }
    // Public wrappers of the protected hooks, so a test can make the context current for glGet
    // queries or render into a feedback buffer itself.
    bool MakeCurrent() { return MakeOpenGLContextCurrent(); }
    void RenderFrame() { Render(); }

protected:
    void SetupGL() override
    {
        // Counts before calling the base, so the widget's real set-up still runs and the GL state
        // tests can inspect it.
        ++setups;
        COpenGLWidget::SetupGL();
    }
    void Render() override
    {
        // Counted only when the widget actually renders; the no-context tests expect this to stay
        // unchanged.
        ++frames;
        COpenGLWidget::Render();
    }
};

// Counts of the six change events, position x, y, z then rotation x, y, z.
struct CEventCounts
{
    // Each counter is attached here and detached in the destructor, which goes back through the
    // widget reference, so every test declares the counts after the widget to have them destroyed
    // first.
    explicit CEventCounts(COpenGLWidget& widget) : m_Widget(widget)
    {
        for (int i = 0; i < 6; ++i)
            Event(i).AddListener(&counters[i]);
    }
    ~CEventCounts()
    {
        for (int i = 0; i < 6; ++i)
            Event(i).RemoveListener(&counters[i]);
    }
    Core::IEventProvider& Event(int i)
    {
        // The table is rebuilt on each call; i must be 0 to 5, in the same order as counters.
        Core::IEventProvider* events[6] = {&m_Widget.GetPositionXChangedEvent(), &m_Widget.GetPositionYChangedEvent(),
                                           &m_Widget.GetPositionZChangedEvent(), &m_Widget.GetRotationXChangedEvent(),
                                           &m_Widget.GetRotationYChangedEvent(), &m_Widget.GetRotationZChangedEvent()};
        return *events[i];
    }
    std::vector<int> Counts() const
    {
        std::vector<int> counts;
        // Counts come out in counter order, so tests compare them with a six-element vector laid
        // out as position x, y, z, then rotation x, y, z.
        for (const auto& counter : counters)
            counts.push_back(counter.GetCount());
        return counts;
    }

    CChangeCounter counters[6];

private:
    COpenGLWidget& m_Widget;
};

// The three texts are empty before any context exists, filled once OpenContext succeeds, and
// resizing an open widget runs the set-up again.
TEST(COpenGLWidgetBase, OpeningMakesTheContextWithoutMultisamplingAndReadsTheTexts)
{
    CProbeWidget widget;
    EXPECT_STREQ(widget.GetVendor(), "");
    EXPECT_STREQ(widget.GetRenderer(), "");
    EXPECT_STREQ(widget.GetVersion(), "");
    widget.SetSize(Core::C2DSize(200, 100));
    ASSERT_TRUE(widget.OpenContext());
    EXPECT_GT(std::strlen(widget.GetVendor()), 0u);
    EXPECT_GT(std::strlen(widget.GetRenderer()), 0u);
    EXPECT_GT(std::strlen(widget.GetVersion()), 0u);
    EXPECT_FALSE(Drawing::CGLContext::IsAnyContextCurrent()) << "no context stays current";
    EXPECT_EQ(widget.setups, 1);
    widget.SetSize(Core::C2DSize(300, 150));
    EXPECT_EQ(widget.setups, 2) << "a resize sets up again";
    EXPECT_FALSE(Drawing::CGLContext::IsAnyContextCurrent());
}

// Hosted in a desktop window: the view's opening makes the context, the display pass draws the
// demonstration scene into the window where the view lies, and a resize sets up again.
TEST(COpenGLWidgetBase, AHostedViewOpensTheContextAndDrawsIntoItsWindow)
{
    // The desktop supplies the window and content view the widget is hosted in.
    PlatformTest::CPlatformDesktop desk;
    CProbeWidget widget;
    widget.SetPosition({100, 50});
    widget.SetSize(Core::C2DSize(120, 80));
    EXPECT_STREQ(widget.GetVersion(), "");
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    EXPECT_TRUE(widget.HasContext());
    EXPECT_GT(std::strlen(widget.GetVersion()), 0u);
    // Moving the camera back to z -8 keeps the whole scene in view, so both coloured and cleared
    // pixels show.
    widget.SetPositionZ(-8.0f);
    widget.InvalidateView();
    desk.window->Display();
    EXPECT_GE(widget.frames, 1);
    cairo_surface_t* pixels = desk.window->GetSurface();
    ASSERT_NE(pixels, nullptr);
    cairo_surface_flush(pixels);
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    // The frame's cleared background is transparent black; the scene's pixels have colour.
    auto countIn = [&](int x0, int y0, int x1, int y1, bool coloured) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Each pixel is read as one 32-bit word; the 0xFFFFFF mask drops the top byte
                // (alpha in cairo's ARGB32), so coloured means any nonzero RGB and cleared means
                // the whole word is zero.
                const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                count += (coloured ? (pixel & 0xFFFFFFu) != 0 : pixel == 0) ? 1 : 0;
            }
        return count;
    };
    // The view covers x 100 to 220 and y 50 to 130 (9600 pixels); over 500 coloured and over 500
    // cleared pixels there show that both the scene and the cleared background landed inside it.
    EXPECT_GT(countIn(100, 50, 220, 130, true), 500);
    EXPECT_GT(countIn(100, 50, 220, 130, false), 500);
    EXPECT_EQ(countIn(0, 0, 300, 50, false), 0) << "nothing of the frame above the view";
    EXPECT_EQ(countIn(0, 130, 300, 200, false), 0) << "nor below it";
    // Taken after hosting so the resize check counts only the set-up the resize causes.
    const int setups = widget.setups;
    widget.SetSize(Core::C2DSize(60, 40));
    EXPECT_GT(widget.setups, setups);
    EXPECT_FALSE(Drawing::CGLContext::IsAnyContextCurrent());
    // Closing the view frees the context while the desktop that hosts it still exists.
    widget.DestroyNativeView();
}

// Closing the view frees its context at once (a closed view does no GL work, whatever is asked of
// it); opening it again makes a new context, set up for the size of the moment, and draws.
TEST(COpenGLWidgetBase, ClosingTheViewFreesItsContextAndReopeningMakesANewOne)
{
    PlatformTest::CPlatformDesktop desk;
    CProbeWidget widget;
    widget.SetSize(Core::C2DSize(120, 80));
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    ASSERT_TRUE(widget.HasContext());
    // Copied into a string so the comparison after closing checks the widget's own stored text.
    const std::string version = widget.GetVersion();

    widget.DestroyNativeView();
    EXPECT_FALSE(widget.HasContext());
    EXPECT_STREQ(widget.GetVersion(), version.c_str()) << "the texts stay readable";
    const int setups = widget.setups;
    const int frames = widget.frames;
    // Resized while closed: nothing is set up now, but the reopened context must be set up for 90
    // by 60, as the viewport check further down confirms.
    widget.SetSize(Core::C2DSize(90, 60));
    widget.DrawFrame();
    EXPECT_FALSE(widget.MakeCurrent());
    EXPECT_EQ(widget.setups, setups) << "no set-up without a context";
    EXPECT_EQ(widget.frames, frames) << "no frame without a context";
    EXPECT_FALSE(Drawing::CGLContext::IsAnyContextCurrent());

    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    EXPECT_TRUE(widget.HasContext());
    EXPECT_GT(widget.setups, setups);
    // Reading the viewport needs the context current; it is cleared straight after so the
    // no-current-context rule still holds.
    int viewport[4] = {0, 0, 0, 0};
    ASSERT_TRUE(widget.MakeCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    Drawing::CGLContext::ClearCurrent();
    EXPECT_EQ(viewport[2], 90);
    EXPECT_EQ(viewport[3], 60);
    widget.InvalidateView();
    desk.window->Display();
    EXPECT_GT(widget.frames, frames);
    widget.DestroyNativeView();
    EXPECT_FALSE(widget.HasContext());
}

// Without a context (the view never opened): no set-up, no frame, no drag; the accessors work.
TEST(COpenGLWidgetBase, WithoutAContextNoGLWorkIsDone)
{
    CProbeWidget widget;
    // A zero height, with no context, must still not trigger a set-up.
    widget.SetSize(Core::C2DSize(100, 0));
    widget.DrawFrame();
    CEventCounts events(widget);
    // A full press, drag and release with no context: the tests below expect no change events and
    // no capture left over.
    widget.GetMouseTarget()->OnLButtonDown(CPointerEvent({10, 10}));
    widget.GetMouseTarget()->OnMouseDrag(CPointerEvent({60, 10}));
    widget.GetMouseTarget()->OnLButtonUp(CPointerEvent({60, 10}));
    EXPECT_EQ(widget.setups, 0);
    EXPECT_EQ(widget.frames, 0);
    EXPECT_EQ(events.Counts(), std::vector<int>(6, 0));
    EXPECT_FALSE(widget.GetCapture().IsCaptured());
    // Setters still store values while the widget has no context.
    widget.SetRotationY(90.0f);
    EXPECT_NEAR(widget.GetRotationY(), 90.0f, 1e-4f);
}

// The set-up's state: viewport, a 45-degree perspective of the width over the height (at least
// one), depth test, blending.
TEST(COpenGLWidget, SetupGivesThePerspectiveOfTheViewsAspect)
{
    const struct
    {
        int width, height;
        double aspect;
    } cases[] = {{200, 100, 2.0}, {100, 0, 100.0}};
    for (const auto& c : cases) {
        CProbeWidget widget;
        widget.SetSize(Core::C2DSize(c.width, c.height));
        ASSERT_TRUE(widget.OpenContext());
        ASSERT_TRUE(widget.MakeCurrent());
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        double projection[16] = {};
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        // The 45-degree field of view has half-angle 22.5 degrees, so f is cot 22.5, about 2.4142;
        // the y scale is f and the x scale is f over the aspect, about 1.2071 for 200 by 100.
        const double f = 1.0 / std::tan(22.5 * 3.14159265358979 / 180.0);
        EXPECT_NEAR(projection[5], f, 1e-5);
        EXPECT_NEAR(projection[0], f / c.aspect, 1e-5);
        // Element 10 of the column-major matrix holds the depth term; only its finiteness is
        // checked.
        EXPECT_TRUE(std::isfinite(projection[10]));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        Drawing::CGLContext::ClearCurrent();
    }
}

TEST(COpenGLWidget, TheRotationMatrixAndItsAnglesGoBothWays)
{
    // The third case sits 1e-3 degrees short of a quarter turn about y, close to where x and z can
    // no longer be told apart.
    const float degrees[][3] = {{0, 0, 0},     {30, 0, 0},      {0, 90 - 1e-3f, 0},
                                {10, -40, 75}, {-170, 20, 160}, {45, 89, -30}};
    for (const auto& d : degrees) {
        // MakeRotationMatrix takes radians, and 0.017453292 is pi over 180.
        const float r[3] = {d[0] * 0.017453292f, d[1] * 0.017453292f, d[2] * 0.017453292f};
        float matrix[16];
        COpenGLWidget::MakeRotationMatrix(r[0], r[1], r[2], matrix);
        float back[3];
        COpenGLWidget::AnglesFromMatrix(matrix, back[0], back[1], back[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], r[i], 2e-3f) << d[0] << " " << d[1] << " " << d[2] << " axis " << i;
    }
    // Straight along y: the matrix made again from the angles found is the same.
    float matrix[16];
    // 1.5707964 is pi over 2, a quarter turn about y, where only certain sums or differences of
    // the x and z angles can be recovered.
    COpenGLWidget::MakeRotationMatrix(0.3f, 1.5707964f, 0.2f, matrix);
    // Element 8 is pinned to exactly -1 so the degenerate case is reached exactly, not through
    // rounding; the check below compares rebuilt matrices rather than angles.
    matrix[8] = -1.0f;
    float rx, ry, rz;
    COpenGLWidget::AnglesFromMatrix(matrix, rx, ry, rz);
    float again[16];
    COpenGLWidget::MakeRotationMatrix(rx, ry, rz, again);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(again[i], matrix[i], 1e-3f) << i;
}

TEST(COpenGLWidget, AccessorsStoreChangesRedrawAndNotifyTheirEvent)
{
    CProbeWidget widget;
    CEventCounts events(widget);
    // The second call of each pair repeats the same value; it fires no event and asks for no
    // repaint.
    widget.SetRotationY(90.0f);
    EXPECT_NEAR(widget.GetRotationY(), 90.0f, 1e-4f);
    widget.SetRotationY(90.0f);
    widget.SetPositionX(1.5f);
    widget.SetPositionX(1.5f);
    // The x ratio asks for a repaint but fires none of the six events, so three distinct changes
    // give three redraws and events only on position x and rotation y.
    widget.SetXRatio(0.5f);
    widget.SetXRatio(0.5f);
    EXPECT_EQ(events.Counts(), (std::vector<int>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(widget.redraws, 3);
    EXPECT_EQ(widget.GetXRatio(), 0.5f);
    widget.SetDefaultPositionZ(-2.0f);
    widget.SetDefaultRotationX(30.0f);
    EXPECT_EQ(widget.redraws, 3) << "defaults only store";
    // The reset loads the defaults (z -2, rotation x 30, the rest 0) and fires all six events once
    // each, even for values it leaves as they were, giving 2, 1, 1, 1, 2, 1.
    widget.ResetView();
    EXPECT_EQ(widget.GetPositionZ(), -2.0f);
    EXPECT_EQ(widget.GetPositionX(), 0.0f);
    EXPECT_NEAR(widget.GetRotationX(), 30.0f, 1e-4f);
    EXPECT_EQ(events.Counts(), (std::vector<int>{2, 1, 1, 1, 2, 1}));
}

TEST(COpenGLWidget, TheWheelZoomsWithinItsLimitsInsideTheCapture)
{
    const struct
    {
        float start;
        int delta;
        bool shift;
        float expected;
    } cases[] = {{0.0f, 1, false, -0.3f},      {0.0f, 1, true, -0.03f},   {-1.0f, -2, false, -0.4f},
                 {0.0f, -1, false, 0.0f},      {-9.9f, 3, false, -10.0f}, {-5.0f, 1000000, false, -10.0f},
                 {-5.0f, -1000000, true, 0.0f}};
    for (const auto& c : cases) {
        CProbeWidget widget;
        widget.SetPositionZ(c.start);
        CEventCounts events(widget);
        CChangeCounter begun;
        CChangeCounter ended;
        widget.GetCapture().GetBeginCaptureEvent().AddListener(&begun);
        widget.GetCapture().GetEndCaptureEvent().AddListener(&ended);
        widget.GetMouseTarget()->OnMouseWheel(CPointerEvent({0, 0}, c.delta, c.shift));
        EXPECT_NEAR(widget.GetPositionZ(), c.expected, 1e-5f) << c.start << " " << c.delta;
        // The z event fires only when the wheel actually changed z; the clamped case at 0 fires
        // none.
        EXPECT_EQ(events.counters[2].GetCount(), widget.GetPositionZ() != c.start ? 1 : 0);
        // Each wheel event begins and ends one capture of its own, even when z does not change.
        EXPECT_EQ(begun.GetCount(), 1);
        EXPECT_EQ(ended.GetCount(), 1);
        widget.GetCapture().GetBeginCaptureEvent().RemoveListener(&begun);
        widget.GetCapture().GetEndCaptureEvent().RemoveListener(&ended);
    }
}

TEST(COpenGLWidget, ARightPressResetsTheViewAndNotifiesAllSix)
{
    CProbeWidget widget;
    CEventCounts events(widget);
    widget.GetMouseTarget()->OnRButtonDown(CPointerEvent({5, 5}));
    // The reset fires every event once even though every value already was its default, and a
    // right press takes no capture.
    EXPECT_EQ(events.Counts(), std::vector<int>(6, 1));
    EXPECT_FALSE(widget.GetCapture().IsCaptured());
}

// A horizontal drag through the middle turns the scene about y; with Control, or both buttons,
// it pans along x instead; in a view one pixel wide nothing moves.
TEST(COpenGLWidget, DragsTurnOrPan)
{
    const struct
    {
        const char* what;
        int width;
        bool control;
        bool both;
        bool turns;
        bool pans;
    } cases[] = {{"turn", 200, false, false, true, false},
                 {"control pan", 200, true, false, false, true},
                 {"two-button pan", 200, false, true, false, true},
                 {"one pixel wide", 1, false, false, false, false}};
    for (const auto& c : cases) {
        CProbeWidget widget;
        // The press is at the centre of a 200-pixel-high view and the drag moves 30 pixels right
        // with no vertical movement, so rotation x and position y must stay unchanged.
        widget.SetSize(Core::C2DSize(c.width, 200));
        // Drags need a context; without one the widget ignores them.
        ASSERT_TRUE(widget.OpenContext());
        widget.SetPositionZ(-5.0f);
        CEventCounts events(widget);
        widget.GetMouseTarget()->OnLButtonDown(CPointerEvent({100, 100}));
        EXPECT_TRUE(widget.GetCapture().IsCaptured());
        widget.GetMouseTarget()->OnMouseDrag(CPointerEvent({130, 100}, 0, false, c.control, c.both));
        widget.GetMouseTarget()->OnLButtonUp(CPointerEvent({130, 100}));
        EXPECT_FALSE(widget.GetCapture().IsCaptured());
        EXPECT_EQ(std::fabs(widget.GetRotationY()) > 1.0f, c.turns) << c.what;
        EXPECT_NEAR(widget.GetRotationX(), 0.0f, 1e-3f) << c.what;
        EXPECT_EQ(events.counters[4].GetCount(), c.turns ? 1 : 0) << c.what;
        EXPECT_EQ(widget.GetPositionX() > 0.1f, c.pans) << c.what;
        EXPECT_NEAR(widget.GetPositionY(), 0.0f, 1e-4f) << c.what;
        EXPECT_FALSE(Drawing::CGLContext::IsAnyContextCurrent()) << c.what;
        // A drag after the release does nothing.
        widget.GetMouseTarget()->OnMouseDrag(CPointerEvent({10, 10}));
        EXPECT_EQ(events.counters[4].GetCount(), c.turns ? 1 : 0) << c.what;
    }
}

// Numbers from skins or drags far out of range: nothing undefined, the zoom stays bounded or NaN.
TEST(COpenGLWidget, HostileNumbersStayDefined)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        float value;
        int width;
        int height;
        int delta;
    } cases[] = {{"NaN", nan, 64, 64, 3},
                 {"infinity", inf, 1 << 30, 2, std::numeric_limits<int>::min()},
                 {"huge", 1e30f, 3, 1 << 30, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        CProbeWidget widget;
        widget.SetSize(Core::C2DSize(c.width, c.height));
        ASSERT_TRUE(widget.OpenContext()) << c.what;
        widget.SetRotationX(c.value);
        widget.SetPositionX(c.value);
        widget.SetXRatio(c.value);
        widget.DrawFrame();
        widget.GetMouseTarget()->OnMouseWheel(CPointerEvent({0, 0}, c.delta));
        widget.GetMouseTarget()->OnLButtonDown(CPointerEvent({1, 1}));
        widget.GetMouseTarget()->OnMouseDrag(CPointerEvent({2, 1}));
        widget.GetMouseTarget()->OnMouseDrag(CPointerEvent({2, 1}, 0, false, true));
        widget.GetMouseTarget()->OnLButtonUp(CPointerEvent({2, 1}));
        const float z = widget.GetPositionZ();
        // Whatever went in, z is either NaN or inside the wheel's -10 to 0 range.
        EXPECT_TRUE(std::isnan(z) || (z >= -10.0f && z <= 0.0f)) << c.what;
        EXPECT_FALSE(Drawing::CGLContext::IsAnyContextCurrent()) << c.what;
    }
}

// The demonstration scene: a pyramid of four triangles and a cube of six quads (two triangles
// each in feedback); a frame in front of the camera leaves coloured pixels.
TEST(COpenGLWidget, TheDemonstrationSceneIsAPyramidAndACube)
{
    CProbeWidget widget;
    widget.SetSize(Core::C2DSize(120, 80));
    ASSERT_TRUE(widget.OpenContext());
    widget.SetPositionZ(-8.0f);
    ASSERT_TRUE(widget.MakeCurrent());
    GLfloat buffer[4096];
    // In GL_3D feedback each vertex takes three floats, and each polygon is a token, a vertex
    // count, then its vertices.
    glFeedbackBuffer(4096, GL_3D, buffer);
    glRenderMode(GL_FEEDBACK);
    widget.RenderFrame();
    // Switching back to render mode returns the number of floats written to the buffer.
    const GLint used = glRenderMode(GL_RENDER);
    int polygons = 0;
    for (GLint at = 0; at < used;) {
        // Every record must be a polygon; a point or line token would break the 2 + 3n stride used
        // to walk the buffer.
        ASSERT_EQ(GLenum(buffer[at]), GLenum(GL_POLYGON_TOKEN));
        const int n = int(buffer[at + 1]);
        at += 2 + 3 * n;
        ++polygons;
    }
    // Four pyramid triangles plus six quads reported as two triangles each.
    EXPECT_EQ(polygons, 4 + 12);
    Drawing::CGLContext::ClearCurrent();

    widget.DrawFrame();
    // The feedback render was the first frame, so DrawFrame makes the second.
    EXPECT_EQ(widget.frames, 2);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 80);
    // The frame is copied into a 120 by 80 surface at its origin, matching the widget's size.
    widget.CopyFrameTo(surface, 0, 0);
    cairo_surface_flush(surface);
    int coloured = 0;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int i = 0; i < 120 * 80; ++i)
        coloured += (reinterpret_cast<const std::uint32_t*>(data)[i] & 0xFFFFFFu) != 0 ? 1 : 0;
    EXPECT_GT(coloured, 500);
    cairo_surface_destroy(surface);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI::OpenGL
