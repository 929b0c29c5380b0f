#include "Widgets/Pads/GUIXYZoomSelectorMouseControl.h"

#include "GUI/LayoutArithmetic.h"
#include "Widgets/Pads/GUIXYZoomSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

namespace {

using Layout::Arithmetic::Truncate;

// Zoom and offset parameters are written only with numbers: a zoom or offset that came out
// infinite or NaN (from extreme ranges) leaves the parameter as it was.
void WriteFinite(Controls::IParamControl& control, float value)
{
    if (std::isfinite(value))
        control.GetParam().Set(value);
}

// trunc(double(product) + 0.5): the pixel of a display position.
int PixelOf(float product)
{
    return Truncate(double(product) + 0.5);
}

// The offset that puts the normalised value n at the centre of a view of zoom Z.
float CentringOffset(float n, float Z)
{
    return float((double(n * Z) - 0.5) / (double(Z) - 1.0));
}

}  // namespace

Core::C2DRectangle CGUIXYZoomSelectorMouseControl::SpanCorners(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    Core::C2DRectangle r;
    r.InitFromCorners(Core::C2DPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                      Core::C2DPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
    return r;
}

void CGUIXYZoomSelectorMouseControl::BeginEdits()
{
    m_Widget.GetXZoomControl().BeginEdit();
    m_Widget.GetYZoomControl().BeginEdit();
    m_Widget.GetXOffsetControl().BeginEdit();
    m_Widget.GetYOffsetControl().BeginEdit();
}

void CGUIXYZoomSelectorMouseControl::ResetAll()
{
    m_Widget.GetXZoomControl().ResetToDefault();
    m_Widget.GetYZoomControl().ResetToDefault();
    m_Widget.GetXOffsetControl().ResetToDefault();
    m_Widget.GetYOffsetControl().ResetToDefault();
}

void CGUIXYZoomSelectorMouseControl::EndEdits()
{
    m_Widget.GetXZoomControl().EndEdit();
    m_Widget.GetYZoomControl().EndEdit();
    m_Widget.GetXOffsetControl().EndEdit();
    m_Widget.GetYOffsetControl().EndEdit();
}

void CGUIXYZoomSelectorMouseControl::OnLButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::kModifierAlt)) {
        BeginEdits();
        ResetAll();
        EndEdits();
    } else {
        m_Selecting = true;
        m_Anchor = event.GetPosition();
        m_Widget.GetGraphics()->SetSelection(SpanCorners(m_Anchor, m_Anchor));
        BeginEdits();
    }
    CMouseTarget::OnLButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (m_Selecting)
        m_Widget.GetGraphics()->SetSelection(SpanCorners(m_Anchor, event.GetPosition()));
    CMouseCoordinatesMouseControl::OnMouseMove(event);
}

// The release point is limited to the pixels the whole range covers in the current view; the
// anchor is not.
void CGUIXYZoomSelectorMouseControl::ApplySelection(const Core::C2DPoint& release)
{
    const Core::C2DSize size = GetAreaSize();
    const int W = size.width, H = size.height;
    Controls::IParamControl& xControl = GetXControl();
    Controls::IParamControl& yControl = GetYControl();
    const float w1 = float(W - 1), h1 = float(H - 1);

    Core::C2DPoint p = release;
    float z = xControl.GetZoom(), o = xControl.GetOffset();
    float zy = yControl.GetZoom(), oy = yControl.GetOffset();
    const float sx = (1.0f - z) * o;
    p.x = std::min(std::max(p.x, PixelOf(w1 * sx)), PixelOf(w1 * (sx + z)));
    const float t = (1.0f - zy) * (1.0f - oy);
    p.y = std::min(std::max(p.y, PixelOf(h1 * t)), PixelOf(h1 * (t + zy)));
    const Core::C2DRectangle r = SpanCorners(m_Anchor, p);
    m_Widget.GetGraphics()->SetSelection(r);

    const float x0 = float(r.x), x1 = float(std::int64_t(r.x) + r.width);
    const float y0 = float(r.y), y1 = float(std::int64_t(r.y) + r.height);
    const float rw = x1 - x0, rh = y1 - y0;
    z = xControl.GetZoom(), o = xControl.GetOffset();
    zy = yControl.GetZoom(), oy = yControl.GetOffset();
    const float fx = rw > 1.0f ? float(W) / rw : 1.0f;
    const float fy = rh > 1.0f ? float(H) / rh : 1.0f;
    WriteFinite(m_Widget.GetXZoomControl(), z * fx);
    WriteFinite(m_Widget.GetYZoomControl(), zy * fy);
    const float Z = m_Widget.GetXZoomControl().GetParam().Get();
    const float Zy = m_Widget.GetYZoomControl().GetParam().Get();
    if (Z != 1.0f && std::isfinite(Z)) {
        const float cx = float(double(x0 + x1) * 0.5 / double(W - 1));
        WriteFinite(m_Widget.GetXOffsetControl(), CentringOffset(((z - 1.0f) * o + cx) / z, Z));
    }
    if (Zy != 1.0f && std::isfinite(Zy)) {
        const float cy = float(1.0 + double(y0 + y1) * 0.5 / double(1 - H));
        WriteFinite(m_Widget.GetYOffsetControl(), CentringOffset(((zy - 1.0f) * oy + cy) / zy, Zy));
    }
}

void CGUIXYZoomSelectorMouseControl::OnLButtonUp(const GUI::IMouseEvent& event)
{
    if (!m_Selecting) {
        CMouseTarget::OnLButtonUp(event);
        return;
    }
    m_Selecting = false;
    const Core::C2DSize size = GetAreaSize();
    if (size.width > 1 && size.height > 1)
        ApplySelection(event.GetPosition());
    EndEdits();
    AbandonSelection(event.GetPosition());
    CMouseTarget::OnLButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::AbandonSelection(const Core::C2DPoint& at)
{
    m_Selecting = false;
    m_Widget.GetGraphics()->SetSelection(Core::C2DRectangle(at.x, at.y, 0, 0));
}

// A right press or release during a selection ends the selection: the right button's reset then
// owns the gestures, and the left release that follows writes nothing outside them.
void CGUIXYZoomSelectorMouseControl::OnRButtonDown(const GUI::IMouseEvent& event)
{
    if (m_Selecting)
        AbandonSelection(event.GetPosition());
    BeginEdits();
}

void CGUIXYZoomSelectorMouseControl::OnRButtonUp(const GUI::IMouseEvent& event)
{
    if (m_Selecting)
        AbandonSelection(event.GetPosition());
    ResetAll();
    EndEdits();
}

}  // namespace Zephal::DataModel::GUIWidgets
