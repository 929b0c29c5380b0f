#pragma once

#include "Core/Color.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CurveViewer.h"
#include "Widgets/3D/3DObjectBase.h"
#include "Widgets/Common/DrawWork.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Zephal::DataModel::GUIWidgets {

// A line through the points (x curve, y curve, mean of the two arguments) sampled at N positions
// across both argument ranges, with a translucent ribbon (half the opacity) between the line and
// the vertical through the two curves' default values.
class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase
{
public:
    // Positions counts above this are drawn with this many points.
    static constexpr int kMaxPositionsCount = 65536;

    // The curves are not owned and must outlive the object (or be replaced first).
    C3DXYZCurves(Objects::IConstCaptureCurve& xCurve, Objects::IConstCaptureCurve& yCurve);
    ~C3DXYZCurves() override;

    // Each stores a different value and redraws; an equal one does nothing.
    void SetColor(const Graphics::CColor& colour);
    const Graphics::CColor& GetColor() const { return m_Color; }
    // Drawing takes at most kMaxPositionsCount, and fewer when the curves cost too much to evaluate
    // at all of them (DrawWork.h).
    void SetPositionsCount(int count);
    int GetPositionsCount() const { return m_PositionsCount; }
    // The formula work of the last frame: its evaluations of both curves times what they cost; 0
    // before the first.
    std::uint64_t GetDrawWork() const { return m_DrawWork; }
    // The window's share of formula work this view takes part in (DrawWork.h); none: it alone.
    void SetDrawWorkShare(std::shared_ptr<CDrawWorkShare> share) { m_DrawWorkPart.SetShare(std::move(share)); }

    Controls::CCurveViewer& GetXCurveViewer() { return m_XViewer; }
    Controls::CCurveViewer& GetYCurveViewer() { return m_YViewer; }

protected:
    void Draw() override;

private:
    Controls::CCurveViewer m_XViewer;
    Controls::CCurveViewer m_YViewer;
    Graphics::CColor m_Color{0, 0, 0};
    int m_PositionsCount = 1024;
    std::uint64_t m_DrawWork = 0;
    CDrawWorkPart m_DrawWorkPart;
};

}  // namespace Zephal::DataModel::GUIWidgets
