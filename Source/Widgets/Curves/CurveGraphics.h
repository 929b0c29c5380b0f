#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CurveViewer.h"
#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Widgets/Common/DrawWork.h"
#include "Widgets/Curves/ArgumentMapping.h"
#include "Widgets/Curves/CurveSamples.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {

// Draws a curve across the drawer as a polyline or as bars from the y axis's default value, with
// pixel or float coordinates, its argument along the width (horizontal) or down the height
// (vertical). The curve is sampled through the viewer's axis configurations, so zoom and offset are
// theirs; positions outside the visible range are drawn outside the drawer. The background is not
// painted. Main thread only.
//
// On a continuous argument axis, a curve known by samples (an analyser's bins) is drawn from every
// sample as well: each point of the line takes the highest of the curve at the point and of the
// samples between the midpoints to its neighbours, and each bar spans the lowest to the highest of
// them, so that a peak narrower than a pixel shows at its level. The argument of every point and
// the samples it covers are mapped once per size, sampling, axis setting and grid of samples, not
// at every drawing; drawers whose argument axes map alike share the arguments.
class CCurveGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The viewer is not owned and must outlive the drawer.
    explicit CCurveGraphics(Controls::ICurveViewer& viewer);
    ~CCurveGraphics() override;

    // Each stores a different value and redraws; an equal value (or a NaN rate) changes nothing.
    void SetColor(const Graphics::CColor& colour);
    void SetPenStyle(int style);
    // 0 draws a polyline, any other value bars.
    void SetBargraph(int graphStyle);
    void SetAntiAlias(bool antiAlias);
    // Samples per pixel along a continuous argument axis; drawing takes at most
    // kMaxSamplesPerPixel and nothing that is not a finite positive rate.
    void SetSampleRate(float rate);
    const Graphics::CColor& GetColor() const { return m_Color; }
    int GetPenStyle() const { return m_PenStyle; }
    int GetBargraph() const { return m_GraphStyle; }
    bool IsAntiAliased() const { return m_AntiAlias; }
    float GetSampleRate() const { return m_SampleRate; }

    // The pixels the zoomed axes extend beyond the drawer: (zoom - 1) x width, and x height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    Core::CEventProvider& GetExtraPixelsChangedEventProvider() { return m_ExtraPixelsChangedEvent; }

    // Draws the whole curve whatever the region, from fewer samples when the curve costs too much to
    // evaluate at all of them (DrawWork.h).
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // The formula work of the last drawing: its evaluations of the curve times what one cost; 0
    // before the first.
    std::uint64_t GetDrawWork() const { return m_DrawWork; }
    // The window's share of formula work this view takes part in (DrawWork.h); none: it alone.
    void SetDrawWorkShare(std::shared_ptr<CDrawWorkShare> share) { m_DrawWorkPart.SetShare(std::move(share)); }
    // Near the polyline (two rows above to one below) or on a bar, in the horizontal mapping.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

    void OnExtraPixelsChanged() { m_ExtraPixelsChangedEvent.Notify(); }
    void OnCurveChanged() { NotifyRedrawAll(); }
    void OnDisplayChanged() { m_Sampling.mapped = false; }

private:
    // The sample points of one drawing and what they map to, kept while the key stays the same and
    // no axis setting changes.
    struct CSampling
    {
        // The key: the drawing that these points serve.
        Core::C2DSize size;
        bool vertical = false;
        bool bars = false;
        bool antiAlias = false;
        std::int64_t count = 0;
        float step = 0.0f;
        bool mapped = false;
        // The points' positions and arguments (never null once mapped).
        std::shared_ptr<const CMappedArguments> points;
        // The samples point i covers: from bounds[i] to bounds[i + 1] (the lower of the two
        // included, the higher not), on the grid they were found for.
        CSampleGrid grid;
        std::vector<int> bounds;
        bool binned = false;
    };
    // The lowest and highest level a point shows.
    struct CLevels
    {
        float low, high;
    };

    void MapSampling(const CSampling& key);
    void MapBins();
    CLevels LevelsAt(const Math::IFunction& curve, std::size_t i, bool binned) const;
    void ReadHighLevels(const Math::IFunction& curve, bool binned);
    template <class TCoord>
    void DrawPolyline(Graphics::IDrawSurface& surface, const Math::IFunction& curve, bool binned);
    template <class TCoord>
    void DrawBars(Graphics::IDrawSurface& surface, const Math::IFunction& curve, bool binned);
    float ValuePosition(float value) const { return m_Viewer.GetYViewerConfigConst().ValueToPosition(value, false); }
    float CurvePosition(float t) const { return m_Viewer.GetCurvePosition(t, false); }

    Controls::ICurveViewer& m_Viewer;
    Graphics::CColor m_Color{0, 0, 0};
    int m_PenStyle = 0;
    int m_GraphStyle = 0;
    Core::CEventProvider m_ExtraPixelsChangedEvent;
    float m_SampleRate = 1.0f;
    bool m_AntiAlias = false;
    std::uint64_t m_DrawWork = 0;
    CDrawWorkPart m_DrawWorkPart;
    Core::TCommand<CCurveGraphics> m_ExtraPixelsListener{this, &CCurveGraphics::OnExtraPixelsChanged};
    Core::TCommand<CCurveGraphics> m_CurveListener{this, &CCurveGraphics::OnCurveChanged};
    Core::TCommand<CCurveGraphics> m_DisplayListener{this, &CCurveGraphics::OnDisplayChanged};
    CSampling m_Sampling;
    std::vector<float> m_Samples;
    // The points' levels of one drawing, then their positions; kept for the storage.
    std::vector<float> m_Levels;
};

// The curve graph of skins: a light widget with a curve viewer (over the skin's placeholder curve
// until the skin connects the named one) and the drawer over it. Not mouse-sensitive by default.
class CGUICurveViewer : public GUI::CLightWidget
{
public:
    // The curve is not owned and must outlive the widget (or be replaced first).
    explicit CGUICurveViewer(Objects::IConstCaptureCurve& curve);
    ~CGUICurveViewer() override;

    CCurveGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CCurveViewer& GetViewer() { return m_Viewer; }

private:
    Controls::CCurveViewer m_Viewer;
    CCurveGraphics m_Graphics;
};

}  // namespace Zephal::DataModel::GUIWidgets
