#include "Widgets/Curves/CurveGraphics.h"

#include "Graphics/2DFloatPoint.h"
#include "Graphics/DrawSurface.h"
#include "Widgets/Curves/PixelMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Graphics::C2DFloatPoint;
using Graphics::IDrawSurface;

namespace {

// The coordinate across the value axis of a value position p, on an axis of the given length:
// counted up from the bottom row (upwards) or right from the left column. False for a NaN.
bool ValueCoordinate(float p, int length, bool upwards, float& coordinate)
{
    const auto n = float(length);
    double kept = 0.0;
    if (!KeepNear(upwards ? (n - p * (n - 1.0f)) - 1.0f : p * (n - 1.0f), kept))
        return false;
    coordinate = float(kept);
    return true;
}

bool ValueCoordinate(float p, int length, bool upwards, int& coordinate)
{
    int rounded = 0;
    if (!RoundHalfUp(p * float(length - 1), rounded))
        return false;
    double kept = 0.0;
    KeepNear(upwards ? double(length - 1) - rounded : double(rounded), kept);
    coordinate = int(kept);
    return true;
}

// The coordinate along the argument axis of a sample at running position a.
float ArgumentCoordinate(float a, float)
{
    return a;
}

int ArgumentCoordinate(float a, int)
{
    return RoundHalfUpKept(a);
}

C2DFloatPoint MakePoint(bool vertical, float argument, float value)
{
    return vertical ? C2DFloatPoint(value, argument) : C2DFloatPoint(argument, value);
}

C2DPoint MakePoint(bool vertical, int argument, int value)
{
    return vertical ? C2DPoint(value, argument) : C2DPoint(argument, value);
}

void DrawPolylineOn(IDrawSurface& surface, const std::vector<C2DFloatPoint>& points)
{
    surface.DrawPolylineF(points.data(), int(points.size()));
}

void DrawPolylineOn(IDrawSurface& surface, const std::vector<C2DPoint>& points)
{
    surface.DrawPolyline(points.data(), int(points.size()));
}

void DrawLineOn(IDrawSurface& surface, const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    surface.DrawLineF(from, to);
}

void DrawLineOn(IDrawSurface& surface, const C2DPoint& from, const C2DPoint& to)
{
    surface.DrawLine(from, to);
}

void DrawPointOn(IDrawSurface& surface, const C2DFloatPoint& point)
{
    surface.DrawPointF(point);
}

void DrawPointOn(IDrawSurface& surface, const C2DPoint& point)
{
    surface.DrawPoint(point);
}

}  // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer) : m_Viewer(viewer)
{
    m_Viewer.GetZoomChangedEvent().AddListener(&m_ExtraPixelsListener);
    GetSizeChangedEvent().AddListener(&m_ExtraPixelsListener);
    m_Viewer.GetCurveChangedEvent().AddListener(&m_CurveListener);
}

CCurveGraphics::~CCurveGraphics()
{
    m_Viewer.GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    GetSizeChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    m_Viewer.GetCurveChangedEvent().RemoveListener(&m_CurveListener);
}

void CCurveGraphics::SetColor(const Graphics::CColor& colour)
{
    if (colour == m_Color)
        return;
    m_Color = colour;
    NotifyRedrawAll();
}

void CCurveGraphics::SetPenStyle(int style)
{
    if (style == m_PenStyle)
        return;
    m_PenStyle = style;
    NotifyRedrawAll();
}

void CCurveGraphics::SetBargraph(int graphStyle)
{
    if (graphStyle == m_GraphStyle)
        return;
    m_GraphStyle = graphStyle;
    NotifyRedrawAll();
}

void CCurveGraphics::SetAntiAlias(bool antiAlias)
{
    if (antiAlias == m_AntiAlias)
        return;
    m_AntiAlias = antiAlias;
    NotifyRedrawAll();
}

void CCurveGraphics::SetSampleRate(float rate)
{
    if (!(rate < m_SampleRate || rate > m_SampleRate))
        return;
    m_SampleRate = rate;
    NotifyRedrawAll();
}

float CCurveGraphics::GetXExtraPixels() const
{
    return (m_Viewer.GetXViewerConfigConst().GetZoom() - 1.0f) * float(GetSize().width);
}

float CCurveGraphics::GetYExtraPixels() const
{
    return (m_Viewer.GetYViewerConfigConst().GetZoom() - 1.0f) * float(GetSize().height);
}

void CCurveGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    const bool vertical = m_Viewer.IsVertical();
    const int length = vertical ? size.height : size.width;
    // A one-pixel argument axis has no second column (or row) to map position 1 to.
    if (size.width < 1 || size.height < 1 || length < 2 || !std::isfinite(m_SampleRate))
        return;
    const std::int64_t maxSamples = MaxSamples(length);
    const float rate = std::min(m_SampleRate, float(maxSamples) / float(length));
    const float step = rate != 0.0f ? 1.0f / rate : 0.0f;
    float sx = step;
    float sy = step;
    std::int64_t count = 0;
    const float visible = m_Viewer.GetXViewerConfigConst().GetVisibleSteps();
    if (!std::isfinite(visible))
        return;
    if (std::trunc(visible) == -1.0f) {
        count = std::int64_t(std::trunc(double(float(length) * rate) + 0.5));
    } else {
        if (std::trunc(visible) < 2.0f)
            return;
        // Positions denser than the samples allowed are drawn at that density.
        count = std::int64_t(std::min(double(std::trunc(visible)), double(maxSamples)));
        sx = float(size.width - 1) / float(count - 1);
        sy = float(size.height - 1) / float(count - 1);
    }
    if (!(sx > 0.0f && count > 1 && sy > 0.0f))
        return;
    surface.SetTransparentText(true);
    surface.SetColor(m_Color);
    surface.SetPenStyle(m_PenStyle);
    const float argumentStep = vertical ? sy : sx;
    if (m_GraphStyle == 0) {
        if (m_AntiAlias)
            DrawPolyline<float>(surface, int(count), argumentStep, vertical);
        else
            DrawPolyline<int>(surface, int(count), argumentStep, vertical);
    } else {
        if (m_AntiAlias)
            DrawBars<float>(surface, argumentStep, vertical, int(maxSamples));
        else
            DrawBars<int>(surface, argumentStep, vertical, int(maxSamples));
    }
}

// The argument runs as a single-precision running sum; the integer drawing evaluates the curve at
// the unrounded sum and only places the point at the pixel it rounds to. Points whose value is not
// a number are left out.
template <class TCoord>
void CCurveGraphics::DrawPolyline(IDrawSurface& surface, int count, float step, bool vertical)
{
    const Core::C2DSize size = GetSize();
    const int length = vertical ? size.height : size.width;
    const int across = vertical ? size.width : size.height;
    const float k = 1.0f / float(length - 1);
    using TPoint = decltype(MakePoint(vertical, TCoord(), TCoord()));
    std::vector<TPoint> points;
    points.reserve(std::size_t(count));
    float a = 0.0f;
    for (int i = 0; i < count; ++i, a += step) {
        TCoord value{};
        if (ValueCoordinate(CurvePosition(a * k), across, !vertical, value))
            points.push_back(MakePoint(vertical, ArgumentCoordinate(a, TCoord()), value));
    }
    if (points.empty())
        return;
    DrawPolylineOn(surface, points);
    const float last = a - step;
    TCoord end{};
    if (last < float(length - 1) && ValueCoordinate(CurvePosition(1.0f), across, !vertical, end))
        DrawLineOn(surface, points.back(), MakePoint(vertical, TCoord(length - 1), end));
}

// One bar per step along the pixel length, from the base line at the y default to the curve; a bar
// of no length is a point. The integer drawing evaluates the curve at the pixel it draws.
template <class TCoord>
void CCurveGraphics::DrawBars(IDrawSurface& surface, float step, bool vertical, int maxSamples)
{
    const Core::C2DSize size = GetSize();
    const int length = vertical ? size.height : size.width;
    const int across = vertical ? size.width : size.height;
    const float k = 1.0f / float(length - 1);
    TCoord base{};
    if (!ValueCoordinate(m_Viewer.GetYViewerConfigConst().GetDefaultPosition(false), across, !vertical, base))
        return;
    float a = 0.0f;
    for (int i = 0; a < float(length) && i <= maxSamples; ++i, a += step) {
        const TCoord argument = ArgumentCoordinate(a, TCoord());
        TCoord value{};
        if (!ValueCoordinate(CurvePosition(float(argument) * k), across, !vertical, value))
            continue;
        if (value == base)
            DrawPointOn(surface, MakePoint(vertical, argument, value));
        else
            DrawLineOn(surface, MakePoint(vertical, argument, base), MakePoint(vertical, argument, value));
    }
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point)
{
    const Core::C2DSize size = GetSize();
    if (size.width < 2 || size.height < 1)
        return false;
    const float rows = float(size.height - 1);
    int curve = 0;
    if (!RoundHalfUp((1.0f - CurvePosition(float(point.x) / float(size.width - 1))) * rows, curve))
        return false;
    if (m_GraphStyle == 0)
        return curve - 2 <= point.y && point.y <= curve + 1;
    int base = 0;
    if (!RoundHalfUp((1.0f - m_Viewer.GetYViewerConfigConst().GetDefaultPosition(false)) * rows, base))
        return false;
    return point.y < base ? point.y >= curve : point.y <= curve;
}

CGUICurveViewer::CGUICurveViewer(Objects::IConstCaptureCurve& curve) : m_Viewer(curve), m_Graphics(m_Viewer)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
