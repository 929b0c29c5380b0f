#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CurveViewer.h"
#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Widgets/Common/DrawWork.h"
#include "Widgets/Curves/PixelMapping.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Zephal::DataModel::GUIWidgets {

// Plots one curve against another: for a display position t running from 0 to 1 it takes the x
// curve's value display position as the horizontal coordinate and the y curve's as the vertical
// one (0 at the bottom row), and draws the points as dots or joins them. The background is not
// painted. Main thread only.
class CXYCurvesGraphics : public Graphics::C2DGraphicsBase
{
public:
    enum EGraphStyle : int
    {
        kDots = 0,
        kCurve = 1,
    };
    // The value texts of the graph style.
    static constexpr const char* kGraphStyleTexts = "Dots;Curve";
    // Counts above this are drawn with this many points.
    static constexpr int kMaxPositionsCount = 65536;
    // Coordinates are kept within this distance of the drawer, so that no conversion overflows.
    static constexpr float kFarOutside = GUIWidgets::kFarOutside;

    // The viewers are not owned and must outlive the drawer.
    CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer);
    ~CXYCurvesGraphics() override;

    // Each stores a different value and redraws; an equal value changes nothing.
    void SetColor(const Graphics::CColor& colour);
    void SetPenStyle(int style);
    void SetGraphStyle(EGraphStyle style);
    void SetAntiAlias(bool antiAlias);
    // Any count is stored; drawing takes nothing below 2 and at most kMaxPositionsCount, and fewer
    // when the curves cost too much to evaluate at all of them (DrawWork.h).
    void SetPositionsCount(int count);
    const Graphics::CColor& GetColor() const { return m_Color; }
    int GetPenStyle() const { return m_PenStyle; }
    EGraphStyle GetGraphStyle() const { return m_GraphStyle; }
    bool IsAntiAliased() const { return m_AntiAlias; }
    int GetPositionsCount() const { return m_PositionsCount; }

    // The pixels a zoomed value axis would need beyond the drawer: (zoom - 1) x its length, the x
    // curve's along the width, the y curve's along the height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    Core::CEventProvider& GetExtraPixelsChangedEventProvider() { return m_ExtraPixelsChangedEvent; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // The formula work of the last drawing: its positions times what evaluating both curves once
    // cost; 0 before the first.
    std::uint64_t GetDrawWork() const { return m_DrawWork; }
    // The window's share of formula work this view takes part in (DrawWork.h); none: it alone.
    void SetDrawWorkShare(std::shared_ptr<CDrawWorkShare> share) { m_DrawWorkPart.SetShare(std::move(share)); }
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    void OnCurveChanged() { NotifyRedrawAll(); }
    void OnExtraPixelsChanged() { m_ExtraPixelsChangedEvent.Notify(); }

private:
    template <class TPoint>
    void DrawPoints(Graphics::IDrawSurface& surface, int count);

    Controls::ICurveViewer& m_XViewer;
    Controls::ICurveViewer& m_YViewer;
    Graphics::CColor m_Color{0, 0, 0};
    int m_PenStyle = 0;
    EGraphStyle m_GraphStyle = kDots;
    Core::CEventProvider m_ExtraPixelsChangedEvent;
    bool m_AntiAlias = false;
    int m_PositionsCount = 1024;
    std::uint64_t m_DrawWork = 0;
    CDrawWorkPart m_DrawWorkPart;
    Core::TCommand<CXYCurvesGraphics> m_ExtraPixelsListener{this, &CXYCurvesGraphics::OnExtraPixelsChanged};
    Core::TCommand<CXYCurvesGraphics> m_CurveListener{this, &CXYCurvesGraphics::OnCurveChanged};
};

// The XY curves graph of skins: a light widget with a curve viewer for each curve (built over the
// skin's default curves until the skin connects the named ones) and the drawer over them. Not
// mouse-sensitive.
class CXYCurvesViewer : public GUI::CLightWidget
{
public:
    // The curves are not owned and must outlive the widget (or be replaced first).
    CXYCurvesViewer(Objects::IConstCaptureCurve& xCurve, Objects::IConstCaptureCurve& yCurve);
    ~CXYCurvesViewer() override;

    CXYCurvesGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CCurveViewer& GetXViewer() { return m_XViewer; }
    Controls::CCurveViewer& GetYViewer() { return m_YViewer; }

private:
    Controls::CCurveViewer m_XViewer;
    Controls::CCurveViewer m_YViewer;
    CXYCurvesGraphics m_Graphics;
};

}  // namespace Zephal::DataModel::GUIWidgets
