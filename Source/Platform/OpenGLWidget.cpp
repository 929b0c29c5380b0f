#include "Platform/OpenGLWidget.h"

#include "Platform/EventInterfaces.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace Zephal::GUI::OpenGL {
namespace {

// Below this length a trackball vector or axis counts as no movement.
constexpr double kShortestVector = 0.0000437114;
constexpr float kNearestZoom = 0.0f;
constexpr float kFarthestZoom = -10.0f;

struct CVector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    double Length() const { return std::sqrt(double(x) * x + double(y) * y + double(z) * z); }
};

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The point of the virtual sphere under a widget point, for the trackball centre (cx, cy).
CVector SpherePoint(const Core::C2DPoint& p, float cx, float cy, int width, int height)
{
    CVector v;
    v.x = 2.0f * (float(p.x) - cx) / float(width - 1);
    v.y = -2.0f * (float(p.y) - cy) / float(height - 1);
    const float rest = 1.0f - v.x * v.x - v.y * v.y;
    v.z = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    const double length = v.Length();
    if (!(length > kShortestVector))
        return CVector{};
    return CVector{float(v.x / length), float(v.y / length), float(v.z / length)};
}

// The point under a widget point in the plane z = depth (the model-view is the identity).
CVector PlanePoint(const Core::C2DPoint& p, float depth, const int viewport[4], const double projection[16])
{
    double n[3] = {0, 0, 0};
    double f[3] = {0, 0, 0};
    gluUnProject(p.x, p.y, 0.0, kIdentity, projection, viewport, &n[0], &n[1], &n[2]);
    gluUnProject(p.x, p.y, 1.0, kIdentity, projection, viewport, &f[0], &f[1], &f[2]);
    if (n[2] == f[2])
        return CVector{0.0f, 0.0f, depth};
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

constexpr CBaseCorner kPyramidFaces[4][2] = {
    {{{0, 1, 0}, {-1, -1, 1}}, {{0, 0, 1}, {1, -1, 1}}},
    {{{0, 0, 1}, {1, -1, 1}}, {{0, 1, 0}, {1, -1, -1}}},
    {{{0, 1, 0}, {1, -1, -1}}, {{0, 0, 1}, {-1, -1, -1}}},
    {{{0, 0, 1}, {-1, -1, -1}}, {{0, 1, 0}, {-1, -1, 1}}},
};

}  // namespace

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
    const float s = matrix[8];
    if (s == 1.0f || s == -1.0f) {
        // Looking straight along the turned axis, only the sum of the other two turns shows: it
        // is given to the x angle and the z angle is 0.
        ry = -std::asin(s);
        rx = std::atan2(-s * matrix[1], -s * matrix[2]);
        rz = 0.0f;
        return;
    }
    ry = -std::asin(s);
    const float k = std::cos(double(ry)) >= 0.0 ? 1.0f : -1.0f;
    rx = std::atan2(k * matrix[9], k * matrix[10]);
    rz = std::atan2(k * matrix[4], k * matrix[0]);
}

void COpenGLWidget::SetupGL()
{
    glViewport(0, 0, GetWidth(), GetHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A view of no height keeps the aspect of one pixel row.
    const float aspect = float(GetWidth()) / float(std::max(GetHeight(), 1));
    gluPerspective(45.0, aspect, double(0.1f), 100.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_MULTISAMPLE);
}

void COpenGLWidget::Render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(m_Position[0], m_Position[1], m_Position[2]);
    float rotation[16];
    MakeRotationMatrix(m_Rotation[0], m_Rotation[1], m_Rotation[2], rotation);
    glMultMatrixf(rotation);
    glScalef(m_Ratio[0], m_Ratio[1], m_Ratio[2]);
    DrawScene();
    glPopMatrix();
}

void COpenGLWidget::DrawScene()
{
    glTranslatef(-1.5f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    for (const auto& face : kPyramidFaces) {
        glColor3f(1.0f, 0.0f, 0.0f);
        glVertex3f(0.0f, 1.0f, 0.0f);
        for (const auto& corner : face) {
            glColor3fv(corner.colour);
            glVertex3fv(corner.corner);
        }
    }
    glEnd();
    glTranslatef(3.0f, 0.0f, 0.0f);
    glColor3f(0.5f, 0.5f, 1.0f);
    glBegin(GL_QUADS);
    for (const auto& face : kCubeFaces) {
        glColor3fv(face.colour);
        for (const auto& corner : face.corners)
            glVertex3fv(corner);
    }
    glEnd();
}

void COpenGLWidget::StoreRatio(float& held, float ratio)
{
    if (ratio == held)
        return;
    held = ratio;
    InvalidateAll();
}

void COpenGLWidget::StorePosition(int axis, float value)
{
    if (value == m_Position[axis])
        return;
    m_Position[axis] = value;
    InvalidateAll();
    m_Events[axis].Notify();
}

void COpenGLWidget::StoreRotation(int axis, float degrees)
{
    const float radians = ToRadians(degrees);
    if (radians == m_Rotation[axis])
        return;
    m_Rotation[axis] = radians;
    InvalidateAll();
    m_Events[3 + axis].Notify();
}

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
    if (GetWidth() <= 1 || GetHeight() <= 1 || !MakeOpenGLContextCurrent())
        return;
    int viewport[4] = {0, 0, 0, 0};
    double projection[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    ClearCurrentOpenGLContext();
    if (event.IsModifierDown(kModifierControl) || (event.IsButtonDown(kButtonLeft) && event.IsButtonDown(kButtonRight)))
        Pan(from, to, viewport, projection);
    else
        Turn(from, to, viewport, projection);
}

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
    gluProject(m_Position[0], m_Position[1], m_Position[2], kIdentity, projection, viewport, &wx, &wy, &wz);
    const auto cx = float(wx);
    const auto cy = float(GetHeight() - wy);
    const CVector u = SpherePoint(from, cx, cy, GetWidth(), GetHeight());
    const CVector w = SpherePoint(to, cx, cy, GetWidth(), GetHeight());
    const float d = std::max(std::min(w.y * u.y + w.x * u.x + w.z * u.z, 1.0f), -1.0f);
    const auto angle = float(double(std::acos(d)) * 180.0 * 0.3183098861837907);
    const CVector axis{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double length = axis.Length();
    if (!(length > kShortestVector) || !MakeOpenGLContextCurrent())
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(angle, float(axis.x / length), float(axis.y / length), float(axis.z / length));
    float rotation[16];
    MakeRotationMatrix(m_Rotation[0], m_Rotation[1], m_Rotation[2], rotation);
    glMultMatrixf(rotation);
    float turned[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, turned);
    AnglesFromMatrix(turned, m_Rotation[0], m_Rotation[1], m_Rotation[2]);
    glPopMatrix();
    ClearCurrentOpenGLContext();
    InvalidateAll();
    for (int i = 3; i < 6; ++i)
        m_Events[i].Notify();
}

void COpenGLWidget::OnWheel(const IMouseWheelEvent& event)
{
    m_Capture.BeginCapture();
    const float step = event.IsModifierDown(kModifierShift) ? 0.03f : 0.3f;
    float z = m_Position[2] - float(event.GetDelta()) * step;
    z = std::max(z, kFarthestZoom);
    z = std::min(z, kNearestZoom);
    StorePosition(2, z);
    m_Capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnLButtonDown(const IMouseEvent& event)
{
    m_Widget.m_Capture.BeginCapture();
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
    m_Widget.m_Capture.BeginCapture();
    m_Widget.ResetView();
    m_Widget.m_Capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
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
