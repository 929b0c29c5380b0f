#pragma once

#include "Core/2DPoint.h"
#include "Core/EventProvider.h"
#include "DataModel/Capture.h"
#include "Platform/InputTarget.h"
#include "Platform/OpenGLWidgetBase.h"

namespace Zephal::GUI::OpenGL {

// A small 3-D viewport: a 45-degree perspective, a view transform made of a position (z is the
// zoom), three rotation angles and three scale ratios, a virtual trackball on left drags (a pan
// with Control or both buttons), wheel zoom within [-10, 0] and a reset on a right press, each
// inside the view's capture. Angles cross the interface in degrees and are kept in radians. A
// derived class draws the scene; this one draws a demonstration scene. Main thread.
class COpenGLWidget : public COpenGLWidgetBase
{
public:
    class CMouseTarget : public GUI::CMouseTarget
    {
    public:
        explicit CMouseTarget(COpenGLWidget& widget, IMouseTarget* inner = nullptr)
            : GUI::CMouseTarget(inner), m_Widget(widget)
        {
        }

        void OnLButtonDown(const IMouseEvent& event) override;
        void OnLButtonUp(const IMouseEvent& event) override;
        void OnRButtonDown(const IMouseEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        bool m_Dragging = false;
        Core::C2DPoint m_LastPoint{0, 0};
        COpenGLWidget& m_Widget;
    };

    COpenGLWidget() = default;
    ~COpenGLWidget() override = default;

    // Each stores a different value and redraws; no event.
    void SetXRatio(float ratio) { StoreRatio(m_Ratio[0], ratio); }
    void SetYRatio(float ratio) { StoreRatio(m_Ratio[1], ratio); }
    void SetZRatio(float ratio) { StoreRatio(m_Ratio[2], ratio); }
    float GetXRatio() const { return m_Ratio[0]; }
    float GetYRatio() const { return m_Ratio[1]; }
    float GetZRatio() const { return m_Ratio[2]; }
    // Each stores a different value, redraws and notifies that coordinate's event.
    void SetPositionX(float x) { StorePosition(0, x); }
    void SetPositionY(float y) { StorePosition(1, y); }
    void SetPositionZ(float z) { StorePosition(2, z); }
    float GetPositionX() const { return m_Position[0]; }
    float GetPositionY() const { return m_Position[1]; }
    float GetPositionZ() const { return m_Position[2]; }
    // Degrees; as the position setters.
    void SetRotationX(float degrees) { StoreRotation(0, degrees); }
    void SetRotationY(float degrees) { StoreRotation(1, degrees); }
    void SetRotationZ(float degrees) { StoreRotation(2, degrees); }
    float GetRotationX() const { return ToDegrees(m_Rotation[0]); }
    float GetRotationY() const { return ToDegrees(m_Rotation[1]); }
    float GetRotationZ() const { return ToDegrees(m_Rotation[2]); }
    // The values a reset restores; nothing else.
    void SetDefaultPositionX(float x) { m_DefaultPosition[0] = x; }
    void SetDefaultPositionY(float y) { m_DefaultPosition[1] = y; }
    void SetDefaultPositionZ(float z) { m_DefaultPosition[2] = z; }
    void SetDefaultRotationX(float degrees) { m_DefaultRotation[0] = ToRadians(degrees); }
    void SetDefaultRotationY(float degrees) { m_DefaultRotation[1] = ToRadians(degrees); }
    void SetDefaultRotationZ(float degrees) { m_DefaultRotation[2] = ToRadians(degrees); }
    // Restores the defaults, redraws and notifies all six events, changed or not.
    void ResetView();

    Core::IEventProvider& GetPositionXChangedEvent() { return m_Events[0]; }
    Core::IEventProvider& GetPositionYChangedEvent() { return m_Events[1]; }
    Core::IEventProvider& GetPositionZChangedEvent() { return m_Events[2]; }
    Core::IEventProvider& GetRotationXChangedEvent() { return m_Events[3]; }
    Core::IEventProvider& GetRotationYChangedEvent() { return m_Events[4]; }
    Core::IEventProvider& GetRotationZChangedEvent() { return m_Events[5]; }
    Core::CCapture& GetCapture() { return m_Capture; }
    IMouseTarget* GetMouseTarget() override { return &m_MouseTarget; }

    // The 16 floats handed to glMultMatrixf for the angles (radians): Rz * Ry * Rx row after row.
    static void MakeRotationMatrix(float rx, float ry, float rz, float matrix[16]);
    // The angles (radians) of a model-view matrix made from such a rotation.
    static void AnglesFromMatrix(const float matrix[16], float& rx, float& ry, float& rz);

protected:
    void SetupGL() override;
    void Render() override;
    // The scene in model coordinates, inside the view transform.
    virtual void DrawScene();

private:
    static float ToRadians(float degrees) { return float(double(degrees) * 0.017453292519943295); }
    static float ToDegrees(float radians) { return float(double(radians) * 180.0 * 0.3183098861837907); }
    void StoreRatio(float& held, float ratio);
    void StorePosition(int axis, float value);
    void StoreRotation(int axis, float degrees);
    // Drags: a pan in the plane of the scene's depth, or a trackball turn.
    void Pan(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4], const double projection[16]);
    void Turn(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4], const double projection[16]);
    void OnDrag(const Core::C2DPoint& from, const IMouseEvent& event);
    void OnWheel(const IMouseWheelEvent& event);

    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_DefaultPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_Ratio[3] = {1.0f, 1.0f, 1.0f};
    float m_Rotation[3] = {0.0f, 0.0f, 0.0f};
    float m_DefaultRotation[3] = {0.0f, 0.0f, 0.0f};
    // Over the native widget's own target, which passes what it does not handle on.
    CMouseTarget m_MouseTarget{*this, CWidget::GetMouseTarget()};
    // Position x, y, z, then rotation x, y, z changed.
    Core::CEventProvider m_Events[6];
    Core::CCapture m_Capture;
};

}  // namespace Zephal::GUI::OpenGL
