/*
 * Draws a graph's grid lines from two axis configurations. The constructor subscribes to their
 * change events (which trigger a redraw) and to size and zoom changes (which raise the
 * extra-pixels event); the destructor removes the same five subscriptions. Setters go through
 * Store, so only a real change redraws. Draw resolves each axis's visible positions and origin and
 * hands DrawAxisLines a lambda that turns an offset along the axis into a column or row. Rows are
 * flipped so the offset counts up from the bottom.
 */
#include "Widgets/Curves/GridGraphics.h"

#include "Graphics/DrawSurface.h"
#include "Widgets/Curves/PixelMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Graphics::IDrawSurface;

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig)
    : m_XConfig(xConfig), m_YConfig(yConfig)
{
    m_XConfig.GetChangedEvent().AddListener(&m_ConfigListener);
    m_YConfig.GetChangedEvent().AddListener(&m_ConfigListener);
    GetSizeChangedEvent().AddListener(&m_ExtraPixelsListener);
    m_XConfig.GetZoomChangedEvent().AddListener(&m_ExtraPixelsListener);
    m_YConfig.GetZoomChangedEvent().AddListener(&m_ExtraPixelsListener);
}

CGridGraphics::~CGridGraphics()
{
    m_XConfig.GetChangedEvent().RemoveListener(&m_ConfigListener);
    m_YConfig.GetChangedEvent().RemoveListener(&m_ConfigListener);
    GetSizeChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    m_XConfig.GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    m_YConfig.GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsListener);
}

// Compared before storing, so setting an equal value triggers no redraw.
template <class TValue>
void CGridGraphics::Store(TValue& field, const TValue& value)
{
    if (field == value)
        return;
    field = value;
    NotifyRedrawAll();
}

void CGridGraphics::SetXLinesVisible(bool visible)
{
    Store(m_XLinesVisible, visible);
}

void CGridGraphics::SetYLinesVisible(bool visible)
{
    Store(m_YLinesVisible, visible);
}

void CGridGraphics::SetColor(const Graphics::CColor& colour)
{
    Store(m_Color, colour);
}

void CGridGraphics::SetOriginColor(const Graphics::CColor& colour)
{
    Store(m_OriginColor, colour);
}

void CGridGraphics::SetSubdivColor(const Graphics::CColor& colour)
{
    Store(m_SubdivColor, colour);
}

void CGridGraphics::SetPenStyle(int style)
{
    Store(m_PenStyle, style);
}

void CGridGraphics::SetOriginPenStyle(int style)
{
    Store(m_OriginPenStyle, style);
}

void CGridGraphics::SetSubdivPenStyle(int style)
{
    Store(m_SubdivPenStyle, style);
}

void CGridGraphics::SetXSubdivCount(int count)
{
    Store(m_XSubdivCount, count);
}

void CGridGraphics::SetYSubdivCount(int count)
{
    Store(m_YSubdivCount, count);
}

// For example, a zoom of 1.5 on a 200-pixel-wide drawer gives 100 extra pixels; a zoom below 1
// gives a negative value.
float CGridGraphics::GetXExtraPixels() const
{
    return (m_XConfig.GetZoom() - 1.0f) * float(GetSize().width);
}

float CGridGraphics::GetYExtraPixels() const
{
    return (m_YConfig.GetZoom() - 1.0f) * float(GetSize().height);
}

void CGridGraphics::UseStyle(IDrawSurface& surface, const Graphics::CColor& colour, int penStyle) const
{
    surface.SetColor(colour);
    surface.SetPenStyle(penStyle);
}

void CGridGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    surface.SaveState();
    surface.SetTransparentText(true);
    // A value of -1 takes one position per pixel of the axis.
    float nx = m_XConfig.GetVisibleSteps();
    if (nx == -1.0f)
        nx = float(size.width);
    float ny = m_YConfig.GetVisibleSteps();
    if (ny == -1.0f)
        ny = float(size.height);
    const float ox = m_XConfig.GetDefaultPosition(false);
    const auto column = [&](int u) { surface.DrawLine(C2DPoint(u, 0), C2DPoint(u, size.height)); };
    const auto row = [&](int u) {
        // Offset 0 is the bottom row: with a height of 100, u = 0 gives y = 99 and u = 99 gives y
        // = 0.
        const int y = ToInt(std::int64_t(size.height - 1) - u);
        surface.DrawLine(C2DPoint(0, y), C2DPoint(size.width, y));
    };
    // More than one position is needed because DrawAxisLines divides by positions - 1.
    if (nx > 1.0f && m_XLinesVisible)
        DrawAxisLines(surface, CAxisLines{size.width, nx, ox, m_XSubdivCount, true}, column);
    if (ny > 1.0f && m_YLinesVisible) {
        const float oy = m_YConfig.GetDefaultPosition(false);
        int origin = 0;
        // The y origin row comes before the y lines, so those lines are painted over it. The x
        // origin column comes last of all, so it lies on top.
        if (RoundHalfUp(oy * float(size.height - 1), origin)) {
            UseStyle(surface, m_OriginColor, m_OriginPenStyle);
            row(origin);
        }
        DrawAxisLines(surface, CAxisLines{size.height, ny, oy, m_YSubdivCount, false}, row);
    }
    int xOrigin = 0;
    if (nx > 0.0f && m_XLinesVisible && RoundHalfUp(float(size.width - 1) * ox, xOrigin)) {
        UseStyle(surface, m_OriginColor, m_OriginPenStyle);
        column(xOrigin);
    }
    surface.RestoreState();
}

// Walks from the origin towards the high end, main line by main line, each drawn after the
// subdivisions of the interval on its origin side; then the subdivisions of the partial interval
// at the high end; then the same towards the low end. No main line is drawn at the origin.
template <class TDrawAt>
void CGridGraphics::DrawAxisLines(IDrawSurface& surface, const CAxisLines& axis, const TDrawAt& drawAt)
{
    // Written as a negated comparison so that a NaN origin is rejected as well.
    if (!(std::fabs(axis.origin) <= kFarthestOrigin))
        return;
    const auto maxLines = double(MaxSamples(axis.length));
    // Positions are capped at maxLines + 1. For example, a length of 100 gives maxLines = 400, and
    // 11 positions give step = 0.1.
    const float step = 1.0f / (std::min(axis.positions, float(maxLines + 1.0)) - 1.0f);
    const auto span = float(axis.length - 1);
    // Subdivisions no denser than main lines may be: at most maxLines along the axis.
    const int maxSubdivisions = int(std::clamp(std::floor(maxLines * double(step)) - 1.0, 0.0, maxLines));
    const int subdivisions = std::clamp(axis.subdivisions, 0, maxSubdivisions);
    std::vector<int> offsets(std::size_t(subdivisions), 0);
    for (int i = 1; i <= subdivisions; ++i)
        offsets[std::size_t(i - 1)] = RoundHalfUpKept(float(i) * step / float(subdivisions + 1) * span);
    const auto at = [&](std::int64_t k, double direction) {
        // The pixel of the k-th main line from the origin in the given direction.
        return RoundHalfUpKept(float(double(axis.origin) + direction * double(k) * double(step)) * span);
    };
    const auto drawMain = [&](int u, int side) {
        UseStyle(surface, m_SubdivColor, m_SubdivPenStyle);
        for (const int offset : offsets)
            drawAt(u + side * offset);
        UseStyle(surface, m_Color, m_PenStyle);
        drawAt(u);
    };
    // Each walk is bounded by maxLines + 2 main lines, whatever the origin.
    const auto limit = std::int64_t(maxLines) + 2;

    // Lines more than one axis length below are skipped. With origin -2.5 and step 0.1, k starts
    // at 15, at position -1; with origin 0.3, it starts at 1.
    std::int64_t k = FirstStep(-1.0 - double(axis.origin), step);
    int u = at(k, 1.0);
    for (const std::int64_t last = k + limit; u < axis.length && k < last; u = at(++k, 1.0))
        drawMain(u, -1);
    // u is now the first main line at or beyond the high end; only its subdivisions that fall
    // inside the axis are drawn.
    UseStyle(surface, m_SubdivColor, m_SubdivPenStyle);
    for (const int offset : offsets)
        if (u - offset < axis.length)
            drawAt(u - offset);

    // The same skip for the low walk: with origin 3.5 and step 0.1, k starts at 15, at position 2.
    k = FirstStep(double(axis.origin) - 2.0, step);
    u = at(k, -1.0);
    for (const std::int64_t last = k + limit; u >= 0 && k < last; u = at(++k, -1.0))
        drawMain(u, 1);
    UseStyle(surface, m_SubdivColor, m_SubdivPenStyle);
    for (const int offset : offsets)
        if (!axis.checkLowEnd || u + offset >= 0)
            drawAt(u + offset);
}

CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : m_XConfig(xInfo), m_YConfig(yInfo), m_Graphics(m_XConfig, m_YConfig)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIGrid::~CGUIGrid()
{
    DisconnectGraphics();
}

CGUICurveGridViewer::CGUICurveGridViewer(Objects::IConstCaptureCurve& curve)
    : m_Viewer(curve), m_Graphics(m_Viewer.GetXViewerConfig(), m_Viewer.GetYViewerConfig())
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
