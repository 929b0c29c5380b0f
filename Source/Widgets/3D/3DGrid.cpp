/*
 * Draws reference lines for a 3D view in three planes that meet at the axes' default positions.
 * ReadAxis turns each axis configuration into a finite range, origin and step, and makes the step
 * coarser when the range would need too many lines. ForEachLine visits the line positions outward
 * from the origin, in both directions. Draw emits them as GL line pairs in the grid colour at the
 * object's opacity, and draws nothing unless all three axes read.
 */
#include "Widgets/3D/3DGrid.h"

#include "Drawing/GLFunctions.h"

#include <cmath>

namespace Zephal::DataModel::GUIWidgets {

using Drawing::GL;
namespace {

// One axis of the grid: its range, origin and the step between lines, all finite.
struct CGridAxis
{
    double start = 0.0;
    double end = 0.0;
    double origin = 0.0;
    double step = 0.0;
};

bool ReadAxis(const Controls::IParamViewerConfig& config, CGridAxis& axis)
{
    const int steps = config.GetDisplaySteps();
    // A continuous axis counts 11 positions, so its step is a tenth of the unit range.
    const double count = steps < 0 ? C3DGrid::kContinuousPositions : double(steps);
    // Zero or one display step would give a step that is infinite or not positive.
    if (!(count > 1.0))
        return false;
    const float visible = config.GetVisibleSteps();
    axis.step = visible > 1.0f ? double(1.0f / (visible - 1.0f)) : 1.0 / (count - 1.0);
    axis.start = config.GetRangeStartPosition(false);
    axis.end = config.GetRangeEndPosition(false);
    axis.origin = config.GetDefaultPosition(false);
    // The step must be positive, or ForEachLine would never move away from the origin.
    if (!std::isfinite(axis.step) || !(axis.step > 0.0) || !std::isfinite(axis.start) || !std::isfinite(axis.end) ||
        !std::isfinite(axis.origin))
        return false;
    // A grid finer than the line budget keeps every k-th line from the origin.
    const double span =
        std::fabs(axis.end - axis.start) + std::fabs(axis.origin - axis.start) + std::fabs(axis.end - axis.origin);
    // With the origin between start and end, the span is twice the range. For start 0, end 1,
    // origin 0.5 and step 1/4095: lines = 8190, ceil(8190 / 1024) = 8, so the step becomes 8/4095.
    const double lines = span / axis.step;
    if (lines > double(C3DGrid::kMaxLinesPerSide))
        axis.step *= std::ceil(lines / double(C3DGrid::kMaxLinesPerSide));
    return true;
}

// Calls line(v) for v = origin, origin + step, ... up to the end and origin - step, ... down to the
// start, each with a quarter-step tolerance.
template <class F>
void ForEachLine(const CGridAxis& axis, F line)
{
    // The quarter-step tolerance lets a line that lands on the end despite rounding still be
    // drawn. The counter caps each direction at kMaxLinesPerSide + 1 lines.
    int count = 0;
    for (double v = axis.origin; v < axis.end + axis.step * 0.25 && count <= C3DGrid::kMaxLinesPerSide;
         v += axis.step, ++count)
        line(float(v));
    count = 0;
    // Starting one step below the origin keeps the origin line from being drawn twice.
    for (double v = axis.origin - axis.step; v > axis.start - axis.step * 0.25 && count <= C3DGrid::kMaxLinesPerSide;
         v -= axis.step, ++count)
        line(float(v));
}

// Inside GL_LINES, each pair of vertices makes one segment.
void Line(float x0, float y0, float z0, float x1, float y1, float z1)
{
    GL().Vertex3f(x0, y0, z0);
    GL().Vertex3f(x1, y1, z1);
}

}  // namespace

C3DGrid::C3DGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo,
                 const Objects::IConstParamInfo& zInfo)
    : m_X(xInfo), m_Y(yInfo), m_Z(zInfo)
{
    // A change to any axis configuration redraws the grid.
    m_X.GetChangedEvent().AddListener(&GetChangeListener());
    m_Y.GetChangedEvent().AddListener(&GetChangeListener());
    m_Z.GetChangedEvent().AddListener(&GetChangeListener());
}

C3DGrid::~C3DGrid()
{
    m_X.GetChangedEvent().RemoveListener(&GetChangeListener());
    m_Y.GetChangedEvent().RemoveListener(&GetChangeListener());
    m_Z.GetChangedEvent().RemoveListener(&GetChangeListener());
}

void C3DGrid::Draw()
{
    CGridAxis x;
    CGridAxis y;
    CGridAxis z;
    if (!ReadAxis(m_X, x) || !ReadAxis(m_Y, y) || !ReadAxis(m_Z, z))
        return;
    const float xs = float(x.start), xe = float(x.end), xd = float(x.origin);
    const float ys = float(y.start), ye = float(y.end), yd = float(y.origin);
    const float zs = float(z.start), ze = float(z.end), zd = float(z.origin);
    GLColor(m_Color, GetOpacity());
    GL().Begin(GL_LINES);
    // At each x position, one line runs along y in the plane through the z origin and one runs
    // along z in the plane through the y origin; the y and z loops do the same for their axes.
    ForEachLine(x, [&](float v) {
        Line(v, ys, zd, v, ye, zd);
        Line(v, yd, zs, v, yd, ze);
    });
    ForEachLine(y, [&](float v) {
        Line(xs, v, zd, xe, v, zd);
        Line(xd, v, zs, xd, v, ze);
    });
    ForEachLine(z, [&](float v) {
        Line(xd, ys, v, xd, ye, v);
        Line(xs, yd, v, xe, yd, v);
    });
    GL().End();
}

}  // namespace Zephal::DataModel::GUIWidgets
