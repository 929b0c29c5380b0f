#include "Widgets/Curves/CurveGraphics.h"

#include "Graphics/2DFloatPoint.h"
#include "Graphics/DrawSurface.h"
#include "Widgets/Common/DrawWork.h"
#include "Widgets/Curves/PixelMapping.h"

#include "Math/FunctionModel.h"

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
    m_Viewer.GetDisplayChangedEvent().AddListener(&m_DisplayListener);
}

CCurveGraphics::~CCurveGraphics()
{
    m_Viewer.GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    GetSizeChangedEvent().RemoveListener(&m_ExtraPixelsListener);
    m_Viewer.GetCurveChangedEvent().RemoveListener(&m_CurveListener);
    m_Viewer.GetDisplayChangedEvent().RemoveListener(&m_DisplayListener);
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
    // A curve too costly to evaluate at every sample is drawn from fewer, one evaluation kept for
    // the closing segment.
    const Math::IFunction& curve = m_Viewer.GetCurve().Get();
    const std::uint64_t work = EvaluationWork(m_Viewer.GetCurve());
    const std::int64_t maxSamples =
        std::min(MaxSamples(length), AffordableEvaluations(work, m_DrawWorkPart.GetBound()) - 1);
    if (maxSamples < 2)
        return;
    const float rate = std::min(m_SampleRate, float(maxSamples) / float(length));
    const float step = rate != 0.0f ? 1.0f / rate : 0.0f;
    float sx = step;
    float sy = step;
    std::int64_t count = 0;
    const float visible = m_Viewer.GetXViewerConfigConst().GetVisibleSteps();
    if (!std::isfinite(visible))
        return;
    const bool continuous = std::trunc(visible) == -1.0f;
    if (continuous) {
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

    CSampling key;
    key.size = size;
    key.vertical = vertical;
    key.bars = m_GraphStyle != 0;
    key.antiAlias = m_AntiAlias;
    // Bars run on the pixel length, at most maxSamples of them; the line has count points.
    key.count = key.bars ? maxSamples : count;
    key.step = vertical ? sy : sx;
    const CSampling& kept = m_Sampling;
    if (!kept.mapped || kept.size != key.size || kept.vertical != key.vertical || kept.bars != key.bars ||
        kept.antiAlias != key.antiAlias || kept.count != key.count || kept.step != key.step)
        MapSampling(key);
    CSampleGrid grid;
    const bool binned = continuous && ReadCurveSamples(curve, grid, m_Samples);
    if (binned && !(m_Sampling.binned && m_Sampling.grid == grid)) {
        m_Sampling.grid = grid;
        MapBins();
    }
    if (!key.bars) {
        if (m_AntiAlias)
            DrawPolyline<float>(surface, curve, binned);
        else
            DrawPolyline<int>(surface, curve, binned);
    } else {
        if (m_AntiAlias)
            DrawBars<float>(surface, curve, binned);
        else
            DrawBars<int>(surface, curve, binned);
    }
    const CMappedArguments& mapped = *m_Sampling.points;
    m_DrawWork = (mapped.arguments.size() + (!key.bars && mapped.closing ? 1 : 0)) * work;
}

void CCurveGraphics::MapSampling(const CSampling& key)
{
    CSampling& sampling = m_Sampling;
    sampling.size = key.size;
    sampling.vertical = key.vertical;
    sampling.bars = key.bars;
    sampling.antiAlias = key.antiAlias;
    sampling.count = key.count;
    sampling.step = key.step;
    sampling.binned = false;
    CArgumentSampling points;
    points.length = key.vertical ? key.size.height : key.size.width;
    points.count = key.count;
    points.step = key.step;
    points.bars = key.bars;
    points.antiAlias = key.antiAlias;
    sampling.points = MapArguments(m_Viewer.GetXViewerConfigConst(), points);
    sampling.mapped = true;
}

// Each point covers the samples between the midpoints of its argument and its neighbours' (half
// the distance to its neighbour beyond the first and the last point); the bounds are sample
// indexes, so that neighbouring points share one and every sample is covered once, whichever way
// the argument axis runs.
void CCurveGraphics::MapBins()
{
    CSampling& sampling = m_Sampling;
    const std::vector<float>& arguments = sampling.points->arguments;
    const std::size_t n = arguments.size();
    sampling.bounds.resize(n + 1);
    const CSampleGrid& grid = sampling.grid;
    const double scale = double(grid.count - 1) / (double(grid.last) - double(grid.first));
    const auto bound = [&](double value) {
        const double index = (value - double(grid.first)) * scale;
        return std::isnan(index) ? -1 : int(std::clamp(std::ceil(index), 0.0, double(grid.count)));
    };
    const auto at = [&](std::size_t i) { return double(arguments[i]); };
    const double outside = n > 1 ? 0.5 * (at(1) - at(0)) : 0.0;
    sampling.bounds[0] = bound(at(0) - outside);
    for (std::size_t i = 1; i < n; ++i)
        sampling.bounds[i] = bound(0.5 * (at(i - 1) + at(i)));
    const double beyond = n > 1 ? 0.5 * (at(n - 1) - at(n - 2)) : 0.0;
    sampling.bounds[n] = bound(at(n - 1) + beyond);
    sampling.binned = true;
}

// The curve at the point, and with the samples it covers the lowest and highest of them all;
// samples that are not numbers are passed over.
CCurveGraphics::CLevels CCurveGraphics::LevelsAt(const Math::IFunction& curve, std::size_t i, bool binned) const
{
    const float value = curve.Evaluate(m_Sampling.points->arguments[i]);
    CLevels levels{value, value};
    if (!binned)
        return levels;
    int from = m_Sampling.bounds[i];
    int to = m_Sampling.bounds[i + 1];
    if (from < 0 || to < 0)
        return levels;
    if (from > to)
        std::swap(from, to);
    for (int s = from; s < to; ++s) {
        const float sample = m_Samples[std::size_t(s)];
        if (std::isnan(sample))
            continue;
        // A level that is not a number gives way to the first sample.
        if (!(sample >= levels.low))
            levels.low = sample;
        if (!(sample <= levels.high))
            levels.high = sample;
    }
    return levels;
}

// The highest level every point shows (as LevelsAt gives it), into m_Levels.
void CCurveGraphics::ReadHighLevels(const Math::IFunction& curve, bool binned)
{
    const std::vector<float>& arguments = m_Sampling.points->arguments;
    const std::size_t n = arguments.size();
    m_Levels.resize(n);
    const int* bounds = m_Sampling.bounds.data();
    const float* samples = m_Samples.data();
    for (std::size_t i = 0; i < n; ++i) {
        float high = curve.Evaluate(arguments[i]);
        if (binned && bounds[i] >= 0 && bounds[i + 1] >= 0) {
            const int from = std::min(bounds[i], bounds[i + 1]);
            const int to = std::max(bounds[i], bounds[i + 1]);
            for (int s = from; s < to; ++s) {
                // A level that is not a number gives way to the first sample that is one.
                if (!(samples[s] <= high) && !std::isnan(samples[s]))
                    high = samples[s];
            }
        }
        m_Levels[i] = high;
    }
}

// The integer drawing evaluates the curve at the unrounded running sum and only places the point
// at the pixel it rounds to. Points whose value is not a number are left out.
template <class TCoord>
void CCurveGraphics::DrawPolyline(IDrawSurface& surface, const Math::IFunction& curve, bool binned)
{
    const bool vertical = m_Sampling.vertical;
    const int length = vertical ? m_Sampling.size.height : m_Sampling.size.width;
    const int across = vertical ? m_Sampling.size.width : m_Sampling.size.height;
    const CMappedArguments& mapped = *m_Sampling.points;
    ReadHighLevels(curve, binned);
    // The levels become their positions across the value axis, all in one call.
    m_Viewer.GetYViewerConfigConst().ValuesToPositions(m_Levels, m_Levels, false);
    using TPoint = decltype(MakePoint(vertical, TCoord(), TCoord()));
    std::vector<TPoint> points;
    points.reserve(mapped.pixels.size());
    for (std::size_t i = 0; i < mapped.pixels.size(); ++i) {
        TCoord value{};
        if (ValueCoordinate(m_Levels[i], across, !vertical, value))
            points.push_back(MakePoint(vertical, ArgumentCoordinate(mapped.pixels[i], TCoord()), value));
    }
    if (points.empty())
        return;
    DrawPolylineOn(surface, points);
    TCoord end{};
    if (mapped.closing && ValueCoordinate(ValuePosition(curve.Evaluate(mapped.endArgument)), across, !vertical, end))
        DrawLineOn(surface, points.back(), MakePoint(vertical, TCoord(length - 1), end));
}

// One bar per step along the pixel length, from the base line at the y default to the curve; a bar
// of no length is a point. A bar over several samples spans them all: from the base to the level
// farthest from it, or to both ends when they lie on both sides of the base.
template <class TCoord>
void CCurveGraphics::DrawBars(IDrawSurface& surface, const Math::IFunction& curve, bool binned)
{
    const bool vertical = m_Sampling.vertical;
    const int across = vertical ? m_Sampling.size.width : m_Sampling.size.height;
    TCoord base{};
    if (!ValueCoordinate(m_Viewer.GetYViewerConfigConst().GetDefaultPosition(false), across, !vertical, base))
        return;
    const std::vector<float>& pixels = m_Sampling.points->pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const TCoord argument = ArgumentCoordinate(pixels[i], TCoord());
        const CLevels levels = LevelsAt(curve, i, binned);
        TCoord high{};
        if (!ValueCoordinate(ValuePosition(levels.high), across, !vertical, high))
            continue;
        TCoord low = high;
        if (levels.low != levels.high)
            ValueCoordinate(ValuePosition(levels.low), across, !vertical, low);
        if (high == base && low == base) {
            DrawPointOn(surface, MakePoint(vertical, argument, base));
            continue;
        }
        const auto drawTo = [&](TCoord end) {
            DrawLineOn(surface, MakePoint(vertical, argument, base), MakePoint(vertical, argument, end));
        };
        if ((high < base && low > base) || (high > base && low < base)) {
            drawTo(high);
            drawTo(low);
        } else {
            drawTo(std::abs(high - base) >= std::abs(low - base) ? high : low);
        }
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
