/*
 * Plots one curve against another. The constructor subscribes the drawer to both viewers' zoom and
 * curve events and to its own size event; zoom and size changes are forwarded to the extra-pixels
 * event, and curve changes redraw. The destructor removes the same listeners. Draw bounds the
 * number of positions, records the formula work, then samples both viewers at shared display
 * positions through DrawPoints, with float or integer points chosen by the anti-alias setting.
 * CXYCurvesViewer owns both viewers and the drawer and connects it.
 */
#include "Widgets/Curves/XYCurvesGraphics.h"

#include "Graphics/DrawSurface.h"
#include "Widgets/Common/DrawWork.h"
#include "Widgets/Curves/PixelMapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Graphics::C2DFloatPoint;

namespace {

// The point of display positions u (across) and v (up) on a w x h drawer: float coordinates for
// anti-aliased drawing, pixels (rounded half up, toward zero below 0) otherwise.
bool MakePoint(float u, float v, float w, float h, C2DFloatPoint& point)
{
    double x = 0.0;
    double y = 0.0;
    // The vertical coordinate is flipped so v = 0 lands on the bottom row: with h = 101 and v =
    // 0.25, y = 101 - 25 - 1 = 75; with w = 201 and u = 0.5, x = 100.
    if (!KeepNear(u * (w - 1.0f), x) || !KeepNear(h - v * (h - 1.0f) - 1.0f, y))
        return false;
    point = C2DFloatPoint(float(x), float(y));
    return true;
}

bool MakePoint(float u, float v, float w, float h, C2DPoint& point)
{
    double x = 0.0;
    double y = 0.0;
    // Rounds before flipping, so both versions agree on whole pixels: with h = 101 and v = 0.25, y
    // = 100 - trunc(25.5) = 75; with u * (w - 1) = 99.5, x = trunc(100.0) = 100.
    if (!KeepNear(std::trunc(double(u * (w - 1.0f)) + 0.5), x) ||
        !KeepNear(double(h - 1.0f) - std::trunc(double(v * (h - 1.0f)) + 0.5), y))
        return false;
    point = C2DPoint(int(x), int(y));
    return true;
}

void DrawLine(Graphics::IDrawSurface& surface, bool joined, const std::vector<C2DPoint>& points)
{
    // A polyline joins the kept points in order, so a point left out makes its neighbours join
    // directly.
    if (joined)
        surface.DrawPolyline(points.data(), int(points.size()));
    else
        surface.DrawPoints(points.data(), int(points.size()));
}

void DrawLine(Graphics::IDrawSurface& surface, bool joined, const std::vector<C2DFloatPoint>& points)
{
    if (joined)
        surface.DrawPolylineF(points.data(), int(points.size()));
    else
        surface.DrawPointsF(points.data(), int(points.size()));
}

}  // namespace

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer)
    : m_XViewer(xViewer), m_YViewer(yViewer)
{
    m_XViewer.GetZoomChangedEvent().AddListener(&m_ExtraPixelsListener);
    m_YViewer.GetZoomChangedEvent().AddListener(&m_ExtraPixelsListener);
    GetSizeChangedEvent().AddListener(&m_ExtraPixelsListener);
    m_XViewer.GetCurveChangedEvent().AddListener(&m_CurveListener);
    m_YViewer.GetCurveChangedEvent().AddListener(&m_CurveListener);
}

CXYCurvesGraphics::~CXYCurvesGraphics()
{
    m_XViewer.GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    m_YViewer.GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    GetSizeChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    m_XViewer.GetCurveChangedEvent().RemoveListener(&m_CurveListener);
    m_YViewer.GetCurveChangedEvent().RemoveListener(&m_CurveListener);
}

void CXYCurvesGraphics::SetColor(const Graphics::CColor& colour)
{
    if (colour == m_Color)
        return;
    m_Color = colour;
    NotifyRedrawAll();
}

void CXYCurvesGraphics::SetPenStyle(int style)
{
    if (style == m_PenStyle)
        return;
    m_PenStyle = style;
    NotifyRedrawAll();
}

void CXYCurvesGraphics::SetGraphStyle(EGraphStyle style)
{
    if (style == m_GraphStyle)
        return;
    m_GraphStyle = style;
    NotifyRedrawAll();
}

void CXYCurvesGraphics::SetAntiAlias(bool antiAlias)
{
    if (antiAlias == m_AntiAlias)
        return;
    m_AntiAlias = antiAlias;
    NotifyRedrawAll();
}

void CXYCurvesGraphics::SetPositionsCount(int count)
{
    if (count == m_PositionsCount)
        return;
    m_PositionsCount = count;
    NotifyRedrawAll();
}

float CXYCurvesGraphics::GetXExtraPixels() const
{
    // The x curve's value axis (its Y viewer config) spans the width: zoom 1.5 on a 200-pixel
    // width gives 100 extra pixels.
    return (m_XViewer.GetYViewerConfigConst().GetZoom() - 1.0f) * float(GetSize().width);
}

float CXYCurvesGraphics::GetYExtraPixels() const
{
    return (m_YViewer.GetYViewerConfigConst().GetZoom() - 1.0f) * float(GetSize().height);
}

// Both curves are sampled at the same display position t of their own argument axes, t growing by
// repeated addition. Points that are not numbers are left out; far ones are kept near the drawer.
template <class TPoint>
void CXYCurvesGraphics::DrawPoints(Graphics::IDrawSurface& surface, int count)
{
    const Core::C2DSize size = GetSize();
    const auto w = float(size.width);
    const auto h = float(size.height);
    std::vector<TPoint> points;
    points.reserve(std::size_t(count));
    // Draw passes only counts of 2 or more, so the divisor is never zero. Because t is a running
    // sum, the last t may differ slightly from 1.
    const float step = 1.0f / float(count - 1);
    float t = 0.0f;
    for (int k = 0; k < count; ++k) {
        TPoint point;
        if (MakePoint(m_XViewer.GetCurvePosition(t, false), m_YViewer.GetCurvePosition(t, false), w, h, point))
            points.push_back(point);
        t += step;
    }
    // kCurve joins the points; any other style draws them as separate dots.
    DrawLine(surface, m_GraphStyle == kCurve, points);
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    // An early return here leaves m_DrawWork at the last drawing's value.
    if (m_PositionsCount <= 1)
        return;
    const std::uint64_t work = EvaluationWork(m_XViewer.GetCurve()) + EvaluationWork(m_YViewer.GetCurve());
    // The count is the smallest of the stored count, kMaxPositionsCount and what the share's bound
    // affords for this work. For example, a stored 100000 becomes at most 65536.
    const int count = int(std::min<std::int64_t>(std::min(m_PositionsCount, kMaxPositionsCount),
                                                 AffordableEvaluations(work, m_DrawWorkPart.GetBound())));
    if (count < 2)
        return;
    m_DrawWork = std::uint64_t(count) * work;
    // The colour and pen are set inside a saved state, so they do not carry over to later drawing
    // on the same surface.
    surface.SaveState();
    surface.SetTransparentText(true);
    surface.SetColor(m_Color);
    surface.SetPenStyle(m_PenStyle);
    if (m_AntiAlias)
        DrawPoints<C2DFloatPoint>(surface, count);
    else
        DrawPoints<C2DPoint>(surface, count);
    surface.RestoreState();
}

// The viewers are declared before m_Graphics, so they are built before the drawer subscribes to
// their events.
CXYCurvesViewer::CXYCurvesViewer(Objects::IConstCaptureCurve& xCurve, Objects::IConstCaptureCurve& yCurve)
    : m_XViewer(xCurve), m_YViewer(yCurve), m_Graphics(m_XViewer, m_YViewer)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CXYCurvesViewer::~CXYCurvesViewer()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
