/*
 * Draws and steers a 3-D view with fixed-function OpenGL, doing its own matrix work (products,
 * inversion, perspective, projection and unprojection) on column-major arrays. Render sets the
 * view transform, translation times rotation times scale, then calls DrawScene. Left drags reach
 * OnDrag through CMouseTarget. OnDrag reads the viewport and projection that SetupGL left in the
 * context, then either pans in the plane at the scene's depth or turns a virtual trackball. A turn
 * is composed with the current rotation in GL and split back into three angles. The context is
 * made current only around each GL use and cleared right after.
 */
#include "Platform/OpenGLWidget.h"

#include "Platform/EventInterfaces.h"

#include "Drawing/GLFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Zephal::GUI::OpenGL {

using Drawing::GL;
namespace {

// Below this length a trackball vector or axis counts as no movement.
constexpr double kShortestVector = 0.0000437114;
// Zoom is position z: OnWheel clamps it into [kFarthestZoom, kNearestZoom], so the scene never
// comes nearer than 0.
constexpr float kNearestZoom = 0.0f;
constexpr float kFarthestZoom = -10.0f;

struct CVector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Summed in double, so the small float components used against kShortestVector keep their
    // precision.
    double Length() const { return std::sqrt(double(x) * x + double(y) * y + double(z) * z); }
};

// Column-major identity, passed as the model-view to Project and UnProject: outside Render the
// model-view that SetupGL loads is the identity.
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Matrices as OpenGL keeps them: column after column.
using CMatrix = std::array<double, 16>;

// Column-major a times b: element (row, column) at column * 4 + row sums a(row, k) * b(k, column)
// over k. The product starts zeroed, so += is safe.
CMatrix Multiply(const double a[16], const double b[16])
{
    CMatrix product{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                product[size_t(column * 4 + row)] += a[k * 4 + row] * b[column * 4 + k];
    return product;
}

// Column-major m times v: entry (row, column) of m sits at m[column * 4 + row].
std::array<double, 4> Transform(const double m[16], const std::array<double, 4>& v)
{
    std::array<double, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[size_t(row)] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    return out;
}

// The inverse by Gauss-Jordan elimination with partial pivoting; false for a singular matrix.
bool Invert(const double m[16], CMatrix& inverse)
{
    // Builds the augmented matrix [M | I] row by row, reading M out of column-major storage.
    double rows[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            rows[row][column] = m[column * 4 + row];
            rows[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(rows[row][column]) > std::fabs(rows[pivot][column]))
                pivot = row;
        // Only an exact zero pivot is taken as singular; because the largest entry was chosen, the
        // whole column below is then zero too.
        if (rows[pivot][column] == 0.0)
            return false;
        std::swap(rows[pivot], rows[column]);
        const double scale = 1.0 / rows[column][column];
        for (double& value : rows[column])
            value *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = rows[row][column];
            for (int k = 0; k < 8; ++k)
                rows[row][k] -= factor * rows[column][k];
        }
    }
    // Writes the right half back out in column-major order.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            inverse[size_t(column * 4 + row)] = rows[row][column + 4];
    return true;
}

// Multiplies the current matrix by a perspective projection: fovy degrees of view up and down, the
// aspect width over height, and the near and far planes' distances.
void MultPerspective(double fovy, double aspect, double zNear, double zFar)
{
    // Half the vertical field of view in radians: 45 degrees gives 22.5 degrees, about 0.3927.
    const double half = fovy * 0.5 * 3.14159265358979323846 / 180.0;
    const double depth = zFar - zNear;
    const double sine = std::sin(half);
    // With a degenerate input the current matrix is left as it is.
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0)
        return;
    const double cotangent = std::cos(half) / sine;
    // Column-major: m[11] (row 3, column 2) sets w to -z for the perspective divide. With 45
    // degrees, near 0.1 and far 100, the cotangent is about 2.414, m[10] about -1.002 and m[14]
    // about -0.2002.
    CMatrix m{};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / depth;
    m[11] = -1.0;
    m[14] = -2.0 * zNear * zFar / depth;
    GL().MultMatrixd(m.data());
}

// The window point (x, y from the viewport's bottom, depth 0 to 1) of an object point.
bool Project(double x, double y, double z, const double model[16], const double projection[16], const int viewport[4],
             double& wx, double& wy, double& wz)
{
    // Clip coordinates are projection times model times the point, with w = 1.
    const std::array<double, 4> clip = Transform(projection, Transform(model, {x, y, z, 1.0}));
    if (clip[3] == 0.0)
        return false;
    // Divides by w into [-1, 1] and maps that onto the viewport. A clip x of 0 lands at
    // viewport[0] + half the viewport width. Depth is mapped to [0, 1].
    wx = viewport[0] + (clip[0] / clip[3] * 0.5 + 0.5) * viewport[2];
    wy = viewport[1] + (clip[1] / clip[3] * 0.5 + 0.5) * viewport[3];
    wz = clip[2] / clip[3] * 0.5 + 0.5;
    return true;
}

// The object point at a window point (the inverse of Project).
bool UnProject(double wx, double wy, double wz, const double model[16], const double projection[16],
               const int viewport[4], double& x, double& y, double& z)
{
    CMatrix inverse{};
    // Fails on a zero-size viewport or a singular projection times model-view. The outputs are
    // then left untouched.
    if (viewport[2] == 0 || viewport[3] == 0 || !Invert(Multiply(projection, model).data(), inverse))
        return false;
    // Turns the window point back into normalized device coordinates, undoing Project's mapping.
    const std::array<double, 4> device{(wx - viewport[0]) / viewport[2] * 2.0 - 1.0,
                                       (wy - viewport[1]) / viewport[3] * 2.0 - 1.0, wz * 2.0 - 1.0, 1.0};
    const std::array<double, 4> object = Transform(inverse.data(), device);
    if (object[3] == 0.0)
        return false;
    x = object[0] / object[3];
    y = object[1] / object[3];
    z = object[2] / object[3];
    return true;
}

// The point of the virtual sphere under a widget point, for the trackball centre (cx, cy).
CVector SpherePoint(const Core::C2DPoint& p, float cx, float cy, int width, int height)
{
    CVector v;
    // Scales the offset from the centre so that half the widget maps to about 1. With width 101,
    // cx 50 and p.x 100, v.x is 2 * 50 / 100 = 1. The y value is negated because widget y grows
    // downward. OnDrag keeps width and height above 1, so the divisors are never 0.
    v.x = 2.0f * (float(p.x) - cx) / float(width - 1);
    v.y = -2.0f * (float(p.y) - cy) / float(height - 1);
    const float rest = 1.0f - v.x * v.x - v.y * v.y;
    // Points outside the unit disc get z 0, so they lie on the sphere's rim.
    v.z = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    const double length = v.Length();
    if (!(length > kShortestVector))
        return CVector{};
    return CVector{float(v.x / length), float(v.y / length), float(v.z / length)};
}

// The point under a widget point in the plane z = depth (the model-view is the identity).
CVector PlanePoint(const Core::C2DPoint& p, float depth, const int viewport[4], const double projection[16])
{
    // Unprojects the point at depth 0 and depth 1 to get the near and far ends of its ray. If
    // UnProject fails, the ends stay at the origin.
    double n[3] = {0, 0, 0};
    double f[3] = {0, 0, 0};
    UnProject(p.x, p.y, 0.0, kIdentity, projection, viewport, n[0], n[1], n[2]);
    UnProject(p.x, p.y, 1.0, kIdentity, projection, viewport, f[0], f[1], f[2]);
    // A ray parallel to the plane, or two failed unprojections, gives the plane's centre.
    if (n[2] == f[2])
        return CVector{0.0f, 0.0f, depth};
    // Where the ray meets the plane. With near z -0.1, far z -100 and depth -5, t is 4.9 / 99.9,
    // about 0.049.
    const auto t = float((n[2] - depth) / (n[2] - f[2]));
    return CVector{float(n[0] + t * (f[0] - n[0])), float(n[1] + t * (f[1] - n[1])), depth};
}

// One face of the demonstration cube: its colour and its corners in drawing order.
struct CFace
{
    float colour[3];
    float corners[4][3];
};

constexpr CFace kCubeFaces[] = {
    {{0, 1, 0}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
    {{1, 0.5f, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},
    {{1, 0, 0}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
    {{1, 1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
    {{0, 0, 1}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{1, 0, 1}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
};

// The pyramid's faces: after the red apex, two base corners with their colours.
struct CBaseCorner
{
    float colour[3];
    float corner[3];
};

// Neighbouring faces share base corners, and each corner keeps its colour, so green and blue
// alternate around the base.
constexpr CBaseCorner kPyramidFaces[4][2] = {
    {{{0, 1, 0}, {-1, -1, 1}}, {{0, 0, 1}, {1, -1, 1}}},
    {{{0, 0, 1}, {1, -1, 1}}, {{0, 1, 0}, {1, -1, -1}}},
    {{{0, 1, 0}, {1, -1, -1}}, {{0, 0, 1}, {-1, -1, -1}}},
    {{{0, 0, 1}, {-1, -1, -1}}, {{0, 1, 0}, {-1, -1, 1}}},
};

}  // namespace

// AnglesFromMatrix reads the same index layout back: [8] is -sin ry, [9] and [10] carry rx, [4]
// and [0] carry rz.
void COpenGLWidget::MakeRotationMatrix(float rx, float ry, float rz, float matrix[16])
{
    const float cx = std::cos(rx), sx = std::sin(rx);
    const float cy = std::cos(ry), sy = std::sin(ry);
    const float cz = std::cos(rz), sz = std::sin(rz);
    // Rz * Ry * Rx, row after row.
    const float rows[16] = {cz * cy,
                            cz * sy * sx - sz * cx,
                            cz * sy * cx + sz * sx,
                            0.0f,
                            sz * cy,
                            sz * sy * sx + cz * cx,
                            sz * sy * cx - cz * sx,
                            0.0f,
                            -sy,
                            cy * sx,
                            cy * cx,
                            0.0f,
                            0.0f,
                            0.0f,
                            0.0f,
                            1.0f};
    std::copy(rows, rows + 16, matrix);
}

void COpenGLWidget::AnglesFromMatrix(const float matrix[16], float& rx, float& ry, float& rz)
{
    // s is -sin ry. Only an exact plus or minus 1 takes the branch below.
    const float s = matrix[8];
    if (s == 1.0f || s == -1.0f) {
        // Looking straight along the turned axis, only the sum of the other two turns shows: it
        // is given to the x angle and the z angle is 0.
        ry = -std::asin(s);
        rx = std::atan2(-s * matrix[1], -s * matrix[2]);
        rz = 0.0f;
        return;
    }
    // Example: ry of 30 degrees gives s = -0.5, and -asin(-0.5) gives 30 degrees back.
    ry = -std::asin(s);
    const float k = std::cos(double(ry)) >= 0.0 ? 1.0f : -1.0f;
    // Entries [9] and [10] are cos ry times sin rx and cos rx; [4] and [0] are cos ry times sin rz
    // and cos rz. Their atan2 recovers each angle.
    rx = std::atan2(k * matrix[9], k * matrix[10]);
    rz = std::atan2(k * matrix[4], k * matrix[0]);
}

void COpenGLWidget::SetupGL()
{
    // Runs only while the context is current: the base calls it from OpenContext and FollowSize,
    // and OnDrag later reads back the viewport and projection it sets here.
    GL().Viewport(0, 0, GetWidth(), GetHeight());
    GL().MatrixMode(GL_PROJECTION);
    GL().LoadIdentity();
    // A view of no height keeps the aspect of one pixel row.
    const float aspect = float(GetWidth()) / float(std::max(GetHeight(), 1));
    // Example: a 400 by 300 widget gives an aspect of about 1.333. The near and far planes are 0.1
    // and 100.
    MultPerspective(45.0, aspect, double(0.1f), 100.0);
    GL().Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    GL().MatrixMode(GL_MODELVIEW);
    GL().LoadIdentity();
    GL().ClearDepth(1.0);
    GL().Enable(GL_DEPTH_TEST);
    GL().DepthFunc(GL_LEQUAL);
    GL().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    GL().Enable(GL_BLEND);
    GL().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL().ShadeModel(GL_SMOOTH);
    GL().Enable(GL_LINE_SMOOTH);
    GL().Enable(GL_POINT_SMOOTH);
    GL().Enable(GL_POLYGON_SMOOTH);
    GL().Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    GL().Hint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    GL().Hint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    GL().Enable(GL_MULTISAMPLE);
}

void COpenGLWidget::Render()
{
    GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL().MatrixMode(GL_MODELVIEW);
    // Pushing keeps the identity model-view from SetupGL for the next frame and for Project in
    // Turn.
    GL().PushMatrix();
    GL().LoadIdentity();
    // Scale applies first in model space, then the rotation, then the translation by the position.
    GL().Translatef(m_Position[0], m_Position[1], m_Position[2]);
    float rotation[16];
    MakeRotationMatrix(m_Rotation[0], m_Rotation[1], m_Rotation[2], rotation);
    GL().MultMatrixf(rotation);
    GL().Scalef(m_Ratio[0], m_Ratio[1], m_Ratio[2]);
    DrawScene();
    GL().PopMatrix();
}

void COpenGLWidget::DrawScene()
{
    // The pyramid is drawn at x -1.5. The cube follows at +1.5, three units on.
    GL().Translatef(-1.5f, 0.0f, 0.0f);
    GL().Begin(GL_TRIANGLES);
    for (const auto& face : kPyramidFaces) {
        GL().Color3f(1.0f, 0.0f, 0.0f);
        GL().Vertex3f(0.0f, 1.0f, 0.0f);
        for (const auto& corner : face) {
            GL().Color3fv(corner.colour);
            GL().Vertex3fv(corner.corner);
        }
    }
    GL().End();
    GL().Translatef(3.0f, 0.0f, 0.0f);
    GL().Color3f(0.5f, 0.5f, 1.0f);
    GL().Begin(GL_QUADS);
    for (const auto& face : kCubeFaces) {
        GL().Color3fv(face.colour);
        for (const auto& corner : face.corners)
            GL().Vertex3fv(corner);
    }
    GL().End();
}

// An unchanged value neither redraws nor notifies. Ratios have no event.
void COpenGLWidget::StoreRatio(float& held, float ratio)
{
    if (ratio == held)
        return;
    held = ratio;
    InvalidateAll();
}

void COpenGLWidget::StorePosition(int axis, float value)
{
    // Exact float comparison: only a different value redraws and notifies m_Events[axis].
    if (value == m_Position[axis])
        return;
    m_Position[axis] = value;
    InvalidateAll();
    m_Events[axis].Notify();
}

void COpenGLWidget::StoreRotation(int axis, float degrees)
{
    // Compared after conversion, so two degree values that round to the same radians count as
    // unchanged.
    const float radians = ToRadians(degrees);
    if (radians == m_Rotation[axis])
        return;
    m_Rotation[axis] = radians;
    InvalidateAll();
    m_Events[3 + axis].Notify();
}

// Copies without comparing, so the redraw and every event always happen.
void COpenGLWidget::ResetView()
{
    std::copy(m_DefaultRotation, m_DefaultRotation + 3, m_Rotation);
    std::copy(m_DefaultPosition, m_DefaultPosition + 3, m_Position);
    InvalidateAll();
    for (const auto& event : m_Events)
        event.Notify();
}

void COpenGLWidget::OnDrag(const Core::C2DPoint& from, const IMouseEvent& event)
{
    const Core::C2DPoint to = event.GetPosition();
    // Widgets of one pixel or less are ignored because SpherePoint divides by width - 1 and height
    // - 1.
    if (GetWidth() <= 1 || GetHeight() <= 1 || !MakeOpenGLContextCurrent())
        return;
    int viewport[4] = {0, 0, 0, 0};
    double projection[16] = {};
    GL().GetIntegerv(GL_VIEWPORT, viewport);
    GL().GetDoublev(GL_PROJECTION_MATRIX, projection);
    // Cleared before the pan or turn: Turn makes the context current again itself, and Pan needs
    // no GL.
    ClearCurrentOpenGLContext();
    // Control, or the left and right buttons held together, pans; a plain left drag turns. Drags
    // arrive only while the left button is held.
    if (event.IsModifierDown(kModifierControl) || (event.IsButtonDown(kButtonLeft) && event.IsButtonDown(kButtonRight)))
        Pan(from, to, viewport, projection);
    else
        Turn(from, to, viewport, projection);
}

// Moves the position by the shift between the two mouse points in the plane at the scene's depth.
// The y shift is reversed because widget y grows downward while unprojected y grows upward. x and
// y each notify on their own.
void COpenGLWidget::Pan(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4],
                        const double projection[16])
{
    const CVector a = PlanePoint(from, m_Position[2], viewport, projection);
    const CVector b = PlanePoint(to, m_Position[2], viewport, projection);
    const float x = m_Position[0] + b.x - a.x;
    const float y = m_Position[1] + a.y - b.y;
    StorePosition(0, x);
    StorePosition(1, y);
}

void COpenGLWidget::Turn(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4],
                         const double projection[16])
{
    double wx = 0.0, wy = 0.0, wz = 0.0;
    Project(m_Position[0], m_Position[1], m_Position[2], kIdentity, projection, viewport, wx, wy, wz);
    const auto cx = float(wx);
    // The trackball centre is the scene position on screen. wy counts from the viewport's bottom,
    // so it is flipped into widget y.
    const auto cy = float(GetHeight() - wy);
    const CVector u = SpherePoint(from, cx, cy, GetWidth(), GetHeight());
    const CVector w = SpherePoint(to, cx, cy, GetWidth(), GetHeight());
    // The dot product is clamped into [-1, 1] so that rounding never gives acos a value it cannot
    // take.
    const float d = std::max(std::min(w.y * u.y + w.x * u.x + w.z * u.z, 1.0f), -1.0f);
    const auto angle = float(double(std::acos(d)) * 180.0 * 0.3183098861837907);
    // The axis is u cross w. Example: u (0, 0, 1) and w (1, 0, 0) give d 0, an angle of 90 degrees
    // (0.318... is 1/pi) and the axis (0, 1, 0).
    const CVector axis{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double length = axis.Length();
    // No movement, parallel points or no current context leave the rotation as it was.
    if (!(length > kShortestVector) || !MakeOpenGLContextCurrent())
        return;
    GL().MatrixMode(GL_MODELVIEW);
    GL().PushMatrix();
    GL().LoadIdentity();
    // The new turn is applied to the left of the current rotation, so it works in view space.
    GL().Rotatef(angle, float(axis.x / length), float(axis.y / length), float(axis.z / length));
    float rotation[16];
    MakeRotationMatrix(m_Rotation[0], m_Rotation[1], m_Rotation[2], rotation);
    GL().MultMatrixf(rotation);
    float turned[16];
    GL().GetFloatv(GL_MODELVIEW_MATRIX, turned);
    // Replaces the three angles with those of the combined rotation. Position events are not
    // raised.
    AnglesFromMatrix(turned, m_Rotation[0], m_Rotation[1], m_Rotation[2]);
    GL().PopMatrix();
    ClearCurrentOpenGLContext();
    InvalidateAll();
    for (int i = 3; i < 6; ++i)
        m_Events[i].Notify();
}

void COpenGLWidget::OnWheel(const IMouseWheelEvent& event)
{
    m_Capture.BeginCapture();
    // Each wheel unit moves z by 0.3, or by 0.03 with Shift. A positive delta moves the scene
    // farther away.
    const float step = event.IsModifierDown(kModifierShift) ? 0.03f : 0.3f;
    float z = m_Position[2] - float(event.GetDelta()) * step;
    // Example: z -9.8 with a delta of 1 becomes -10.1, which is clamped to -10.
    z = std::max(z, kFarthestZoom);
    z = std::min(z, kNearestZoom);
    StorePosition(2, z);
    m_Capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnLButtonDown(const IMouseEvent& event)
{
    // The capture begun here ends at the left button's release, so the whole drag falls inside one
    // capture.
    m_Widget.m_Capture.BeginCapture();
    // Each drag step then runs from the previous event's point to the new one.
    m_LastPoint = event.GetPosition();
    m_Dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLButtonUp(const IMouseEvent&)
{
    m_Dragging = false;
    m_Widget.m_Capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRButtonDown(const IMouseEvent&)
{
    // The reset has its own capture.
    m_Widget.m_Capture.BeginCapture();
    m_Widget.ResetView();
    m_Widget.m_Capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    // Only between a left press and its release.
    if (!m_Dragging)
        return;
    m_Widget.OnDrag(m_LastPoint, event);
    m_LastPoint = event.GetPosition();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    m_Widget.OnWheel(event);
}

}  // namespace Zephal::GUI::OpenGL
