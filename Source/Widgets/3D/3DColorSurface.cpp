/*
 * Draws a data-model surface as a quad mesh in OpenGL and keeps it in step with its colours, draw
 * style and surface. SampleAxis turns one axis's viewer configuration into a sample count and a
 * step. SampleAxes then thins both axes so the evaluations fit the work the draw-work share
 * allows. Draw walks that grid column by column and evaluates each sample once, using two buffers
 * that hold the previous column. It records the work it spent, which the next frame's thinning
 * draws on.
 */
#include "Widgets/3D/3DColorSurface.h"

#include "Drawing/GLFunctions.h"
#include "Widgets/Common/DrawWork.h"

#include <algorithm>
#include <cmath>

namespace Zephal::DataModel::GUIWidgets {

using Drawing::GL;
namespace {

// The samples along one axis and the step between them, in display positions; false when the axis
// draws nothing (fewer than two samples, or no finite step).
bool SampleAxis(const Controls::IParamViewerConfig& config, int& count, float& step)
{
    // A negative step count marks a continuous axis: 128 samples over the unit range, so each step
    // is 1/127.
    const int steps = config.GetDisplaySteps();
    if (steps < 0) {
        count = C3DColorSurface::kContinuousSamples;
        step = 1.0f / float(C3DColorSurface::kContinuousSamples - 1);
    } else {
        const float rounded = float(steps) + 0.5f;
        // The count is rounded to the nearest integer and capped at 2^30 so the conversion to int
        // cannot overflow; for example, 5 steps give count 5 and step 0.25.
        count = rounded >= float(1 << 30) ? 1 << 30 : int(rounded);
        step = 1.0f / float(count - 1);
    }
    const float visible = config.GetVisibleSteps();
    // Visible steps above 1 replace the step width but not the count; for example, 11 visible
    // steps give a step of 0.1.
    if (visible > 1.0f)
        step = 1.0f / (visible - 1.0f);
    // A count of 1 divides by zero and gives an infinite step, and a count of 0 gives step -1;
    // both are rejected here.
    if (count <= 1 || !std::isfinite(step))
        return false;
    if (count > C3DColorSurface::kMaxSamplesPerAxis) {
        // The span, step × (count - 1), is kept: 2049 samples at 1/2048 become 1024 samples at
        // 1/1023.
        step = float(double(step) * double(count - 1) / double(C3DColorSurface::kMaxSamplesPerAxis - 1));
        count = C3DColorSurface::kMaxSamplesPerAxis;
    }
    return true;
}

void Vertex(double x, double y, float z, const VMath::Vector3<float>& colour, float alpha)
{
    GL().Color4f(colour.x, colour.y, colour.z, alpha);
    GL().Vertex3f(float(x), float(y), z);
}

}  // namespace

// The colour range starts with the default colours, and the listener redraws when the surface
// changes.
C3DColorSurface::C3DColorSurface(Objects::IConstCaptureSurface& surface) : m_Viewer(surface)
{
    m_Colors.SetHighColor(m_HighColor);
    m_Colors.SetLowColor(m_LowColor);
    m_Viewer.GetSurfaceChangedEvent().AddListener(&GetChangeListener());
}

C3DColorSurface::~C3DColorSurface()
{
    m_Viewer.GetSurfaceChangedEvent().RemoveListener(&GetChangeListener());
}

void C3DColorSurface::SetLowColor(const Graphics::CColor& colour)
{
    if (colour == m_LowColor)
        return;
    m_LowColor = colour;
    m_Colors.SetLowColor(colour);
    NotifyChanged();
}

void C3DColorSurface::SetHighColor(const Graphics::CColor& colour)
{
    if (colour == m_HighColor)
        return;
    m_HighColor = colour;
    m_Colors.SetHighColor(colour);
    NotifyChanged();
}

void C3DColorSurface::SetDrawStyle(E3DDrawStyle style)
{
    if (style == m_DrawStyle)
        return;
    m_DrawStyle = style;
    NotifyChanged();
}

// The value is clamped to 0 to 1 before the colour range looks it up.
VMath::Vector3<float> C3DColorSurface::ColorOf(float value) const
{
    VMath::Vector3<float> colour;
    m_Colors.GetColorRGBFloat(std::min(std::max(value, 0.0f), 1.0f), colour.x, colour.y, colour.z);
    return colour;
}

// Both axes' samples, thinned evenly when the drawing could not afford to evaluate the surface at
// all of them: each axis keeps its span with fewer, wider steps.
bool C3DColorSurface::SampleAxes(std::uint64_t work, int& nx, float& dx, int& ny, float& dy)
{
    // If either axis draws nothing, the frame draws nothing.
    if (!SampleAxis(m_Viewer.GetXViewerConfig(), nx, dx) || !SampleAxis(m_Viewer.GetYViewerConfig(), ny, dy))
        return false;
    const Core::C2DSize thinned =
        ThinGrid(Core::C2DSize(nx, ny), double(AffordableEvaluations(work, m_DrawWorkPart.GetBound())));
    // Fewer than two samples on an axis cannot form a quad.
    if (thinned.width < 2 || thinned.height < 2)
        return false;
    // The span is kept as well: 1024 samples at 1/1023 thinned to 512 give 1/1023 × 1023 / 511 =
    // 1/511.
    dx = float(double(dx) * double(nx - 1) / double(thinned.width - 1));
    dy = float(double(dy) * double(ny - 1) / double(thinned.height - 1));
    nx = thinned.width;
    ny = thinned.height;
    return true;
}

// Uses the same path as Draw with the surface's current evaluation cost; (0, 0) when nothing would
// be drawn.
Core::C2DSize C3DColorSurface::GetSampleCounts()
{
    int nx = 0;
    int ny = 0;
    float dx = 0.0f;
    float dy = 0.0f;
    if (!SampleAxes(EvaluationWork(m_Viewer.GetSurface()), nx, dx, ny, dy))
        return Core::C2DSize(0, 0);
    return Core::C2DSize(nx, ny);
}

void C3DColorSurface::Draw()
{
    const Controls::IParamViewerConfig& xConfig = m_Viewer.GetXViewerConfig();
    const Controls::IParamViewerConfig& yConfig = m_Viewer.GetYViewerConfig();
    const std::uint64_t work = EvaluationWork(m_Viewer.GetSurface());
    int nx = 0;
    int ny = 0;
    float dx = 0.0f;
    float dy = 0.0f;
    if (!SampleAxes(work, nx, dx, ny, dy))
        return;
    const float xStart = xConfig.GetRangeStartPosition(false);
    const float yStart = yConfig.GetRangeStartPosition(false);
    if (!std::isfinite(xStart) || !std::isfinite(yStart))
        return;

    // Style 0 draws points, 1 draws lines and any other value fills the quads.
    GL().PolygonMode(GL_FRONT_AND_BACK, m_DrawStyle == 0 ? GL_POINT : m_DrawStyle == 1 ? GL_LINE : GL_FILL);
    GL().Begin(GL_QUADS);
    m_Values.Resize(ny, false);
    m_ColorColumn.Resize(ny, false);
    const float alpha = GetOpacity();
    // Positions build up in double precision, which keeps the drift from repeated float adds
    // small.
    double x = xStart;
    double y = yStart;
    // Fills the buffers with the first column, at x = xStart.
    for (int j = 0; j < ny; ++j) {
        const float v = m_Viewer.GetSurfacePosition(float(x), float(y), false);
        m_Values[j] = v;
        m_ColorColumn[j] = ColorOf(v);
        y += dy;
    }
    // Each pass joins column x to column x1. The buffers hold x's values on entry, and slot by
    // slot they are overwritten with x1's, so the next pass reuses them without evaluating again.
    for (int i = 0; i + 1 < nx; ++i) {
        const double x1 = x + dx;
        y = yStart;
        float vb = m_Viewer.GetSurfacePosition(float(x1), float(y), false);
        VMath::Vector3<float> cb = ColorOf(vb);
        // Slot 0's old value is saved before it is replaced with the bottom of the new column.
        float va = m_Values[0];
        VMath::Vector3<float> ca = m_ColorColumn[0];
        m_Values[0] = vb;
        m_ColorColumn[0] = cb;
        for (int j = 0; j + 1 < ny; ++j) {
            const double y1 = y + dy;
            // The corners are emitted in the order (x, y), (x1, y), (x1, y1), (x, y1).
            Vertex(x, y, va, ca, alpha);
            Vertex(x1, y, vb, cb, alpha);
            const float vc = m_Viewer.GetSurfacePosition(float(x1), float(y1), false);
            const VMath::Vector3<float> cc = ColorOf(vc);
            Vertex(x1, y1, vc, cc, alpha);
            // Slot j + 1 still holds column x here; it is read before it is overwritten with vc.
            const float vd = m_Values[j + 1];
            const VMath::Vector3<float> cd = m_ColorColumn[j + 1];
            Vertex(x, y1, vd, cd, alpha);
            m_Values[j + 1] = vc;
            m_ColorColumn[j + 1] = cc;
            va = vd;
            ca = cd;
            vb = vc;
            cb = cc;
            y = y1;
        }
        x = x1;
    }
    GL().End();
    // The frame evaluated ny + (nx - 1) × ny = nx × ny samples; for example, a 3 × 3 grid
    // evaluates 3 + 6 = 9.
    m_DrawWork = std::uint64_t(nx) * std::uint64_t(ny) * work;
}

}  // namespace Zephal::DataModel::GUIWidgets
