/*
 * Draws a 3-D line whose x and y are two curves, each evaluated along its own argument range, and
 * whose z is the mean of the two arguments, plus a half-opacity ribbon down to the curves' default
 * values. Draw caps the point count, then walks both curves twice with CPointWalk: once for the
 * line segments and once for the ribbon quads. Changes of either curve reach the base change
 * listener and so redraw the view.
 */
#include "Widgets/3D/3DXYZCurves.h"

#include "Core/Vector3.h"

#include "Drawing/GLFunctions.h"
#include "Widgets/Common/DrawWork.h"

#include <algorithm>
#include <cmath>

namespace Zephal::DataModel::GUIWidgets {

using Drawing::GL;
namespace {

// The points of the line, one after another: each viewer's argument runs from the start to the
// end of its range in count - 1 accumulated steps.
class CPointWalk
{
public:
    CPointWalk(const Controls::ICurveViewer& x, const Controls::ICurveViewer& y, int count) : m_X(x), m_Y(y)
    {
        const Controls::IParamViewerConfig& xArgument = x.GetXViewerConfigConst();
        const Controls::IParamViewerConfig& yArgument = y.GetXViewerConfigConst();
        m_Tx = xArgument.GetRangeStartPosition(false);
        m_Ty = yArgument.GetRangeStartPosition(false);
        // With count 5 and a range of 0..1 the step is 0.25, giving the arguments 0, 0.25, 0.5,
        // 0.75 and 1; Draw makes sure count is at least 2.
        m_StepX = (xArgument.GetRangeEndPosition(false) - m_Tx) / float(count - 1);
        m_StepY = (yArgument.GetRangeEndPosition(false) - m_Ty) / float(count - 1);
    }

    bool IsFinite() const
    {
        // A non-finite start or step would give unusable vertices, so Draw skips the whole frame.
        return std::isfinite(m_Tx) && std::isfinite(m_Ty) && std::isfinite(m_StepX) && std::isfinite(m_StepY);
    }

    VMath::Vector3<float> Next()
    {
        const VMath::Vector3<float> point(m_X.GetCurvePosition(m_Tx, false), m_Y.GetCurvePosition(m_Ty, false),
                                          (m_Ty + m_Tx) * 0.5f);
        m_Tx += m_StepX;
        m_Ty += m_StepY;
        return point;
    }

private:
    const Controls::ICurveViewer& m_X;
    const Controls::ICurveViewer& m_Y;
    float m_Tx = 0.0f;
    float m_Ty = 0.0f;
    float m_StepX = 0.0f;
    float m_StepY = 0.0f;
};

void Vertex(const VMath::Vector3<float>& p)
{
    GL().Vertex3f(p.x, p.y, p.z);
}

}  // namespace

C3DXYZCurves::C3DXYZCurves(Objects::IConstCaptureCurve& xCurve, Objects::IConstCaptureCurve& yCurve)
    : m_XViewer(xCurve), m_YViewer(yCurve)
{
    m_XViewer.GetCurveChangedEvent().AddListener(&GetChangeListener());
    m_YViewer.GetCurveChangedEvent().AddListener(&GetChangeListener());
}

C3DXYZCurves::~C3DXYZCurves()
{
    m_XViewer.GetCurveChangedEvent().RemoveListener(&GetChangeListener());
    m_YViewer.GetCurveChangedEvent().RemoveListener(&GetChangeListener());
}

void C3DXYZCurves::SetColor(const Graphics::CColor& colour)
{
    if (colour == m_Color)
        return;
    m_Color = colour;
    NotifyChanged();
}

void C3DXYZCurves::SetPositionsCount(int count)
{
    if (count == m_PositionsCount)
        return;
    m_PositionsCount = count;
    NotifyChanged();
}

void C3DXYZCurves::Draw()
{
    // The line and the ribbon each walk both curves.
    const std::uint64_t work = 2 * (EvaluationWork(m_XViewer.GetCurve()) + EvaluationWork(m_YViewer.GetCurve()));
    // Takes the least of the requested count, kMaxPositionsCount and what the budget affords: 1024
    // requested with 300 affordable gives 300.
    const int count = int(std::min<std::int64_t>(std::min(m_PositionsCount, kMaxPositionsCount),
                                                 AffordableEvaluations(work, m_DrawWorkPart.GetBound())));
    // A throwaway walk checks finiteness before Begin, so the frame never leaves a Begin without
    // its End.
    if (count < 2 || !CPointWalk(m_XViewer, m_YViewer, count).IsFinite())
        return;
    // Only frames that draw record their work: the point count times the cost of both walks.
    m_DrawWork = std::uint64_t(count) * work;

    GL().Begin(GL_LINES);
    GLColor(m_Color, GetOpacity());
    CPointWalk line(m_XViewer, m_YViewer, count);
    VMath::Vector3<float> previous = line.Next();
    for (int k = 1; k < count; ++k) {
        const VMath::Vector3<float> point = line.Next();
        Vertex(previous);
        Vertex(point);
        previous = point;
    }
    GL().End();

    GL().Begin(GL_QUADS);
    GLColor(m_Color, 0.5f * GetOpacity());
    const float bx = m_XViewer.GetYViewerConfigConst().GetDefaultPosition(false);
    const float by = m_YViewer.GetYViewerConfigConst().GetDefaultPosition(false);
    // A fresh walk restarts from the range starts, since the line's walk has already advanced to
    // the end.
    CPointWalk ribbon(m_XViewer, m_YViewer, count);
    previous = ribbon.Next();
    for (int k = 1; k < count; ++k) {
        const VMath::Vector3<float> point = ribbon.Next();
        // Each quad runs from the default-value vertical at the previous point's z up to the
        // previous point, along the segment, and back down at the new point's z.
        Vertex({bx, by, previous.z});
        Vertex(previous);
        Vertex(point);
        Vertex({bx, by, point.z});
        previous = point;
    }
    GL().End();
}

}  // namespace Zephal::DataModel::GUIWidgets
