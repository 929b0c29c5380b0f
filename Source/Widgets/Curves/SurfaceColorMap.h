#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/SurfaceViewer.h"
#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/SharedBitmap.h"
#include "Widgets/Common/DrawWork.h"
#include "Widgets/Curves/HSVColorRange.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Zephal::DataModel::GUIWidgets {

// Shows a surface as a flat image: every cell of a grid of x and y display positions gets the
// colour of the surface's value there (its z display position, clamped, between the low and the
// high colour). The cells are computed into a bitmap, one pixel per cell, which the surface
// stretches over the drawer, so the cost follows the number of cells, not the area. Main thread.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase
{
public:
    // Cells along one axis: at most this, or 4 per pixel when that is more, and in all at most
    // kMaxCells; larger grids are thinned evenly.
    static constexpr int kMinCellsLimit = 1024;
    static constexpr int kCellsPerPixelLimit = 4;
    static constexpr long long kMaxCells = 1 << 20;

    // The viewer is not owned and must outlive the drawer.
    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
    ~CGUISurfaceColorMapDrawer() override;

    // Each stores a different value, notifies the settings event and redraws; an equal value (or a
    // rate that is not a number) changes nothing.
    void SetLowColor(const Graphics::CColor& colour);
    void SetHighColor(const Graphics::CColor& colour);
    // Cells per pixel along a continuous axis.
    void SetSampleRate(float rate);
    // Kept for the skin; the drawing does not depend on it.
    void SetAntiAlias(bool antiAlias);
    const Graphics::CColor& GetLowColor() const { return m_LowColor; }
    const Graphics::CColor& GetHighColor() const { return m_HighColor; }
    float GetSampleRate() const { return m_SampleRate; }
    bool IsAntiAliased() const { return m_AntiAlias; }
    Core::IEventProvider& GetSettingsChangedEvent() { return m_SettingsEvent; }

    // The pixels a zoomed axis would need beyond the drawer: (zoom - 1) x its length.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Fired when the extra pixels may have changed: after a resize or a zoom change.
    Core::IEventProvider& GetExtraPixelsChangedEventProvider() { return m_ExtraPixelsEvent; }

    // The cells along x and y that a drawing at the current size computes, within the formula work
    // a drawing may do (DrawWork.h); an axis with fewer than two draws nothing.
    Core::C2DSize GetCellCounts() const;
    // The formula work of the last drawing: its cells times what one evaluation of the surface
    // cost; 0 before the first.
    std::uint64_t GetDrawWork() const { return m_DrawWork; }
    // The window's share of formula work this view takes part in (DrawWork.h); none: it alone.
    void SetDrawWorkShare(std::shared_ptr<CDrawWorkShare> share) { m_DrawWorkPart.SetShare(std::move(share)); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }

    void OnExtraPixelsChanged() { m_ExtraPixelsEvent.Notify(); }
    void OnSurfaceChanged() { NotifyRedrawAll(); }

private:
    void OnSettingChanged();
    // Remakes the cache at the cells' size when it cannot hold them; false when it has no pixels.
    bool PrepareCache(const Core::C2DSize& cells);
    Core::C2DSize GetCellCounts(std::uint64_t work) const;
    void FillCells(const Core::C2DSize& cells);

    Controls::ISurfaceViewer& m_Viewer;
    Graphics::CColor m_LowColor{0, 0, 0};
    Graphics::CColor m_HighColor{255, 255, 255};
    Core::CEventProvider m_SettingsEvent;
    Core::CEventProvider m_ExtraPixelsEvent;
    float m_SampleRate = 1.0f;
    bool m_AntiAlias = false;
    std::uint64_t m_DrawWork = 0;
    CDrawWorkPart m_DrawWorkPart;
    Graphics::CDIBBitmap m_Cache{Core::C2DSize(0, 0), 32};
    Core::TCommand<CGUISurfaceColorMapDrawer> m_ExtraPixelsCommand{this,
                                                                   &CGUISurfaceColorMapDrawer::OnExtraPixelsChanged};
    Core::TCommand<CGUISurfaceColorMapDrawer> m_SurfaceCommand{this, &CGUISurfaceColorMapDrawer::OnSurfaceChanged};
    CHSVColorRange m_Colors;
};

// The surface colour map of skins: a light widget with a surface viewer of its own (built over the
// skin's placeholder surface until the skin connects the named one) and the drawer over it. Not
// mouse-sensitive.
class CGUISurfaceColorMap : public GUI::CLightWidget
{
public:
    // The surface is not owned and must outlive the widget (or be replaced first).
    explicit CGUISurfaceColorMap(Objects::IConstCaptureSurface& surface);
    ~CGUISurfaceColorMap() override;

    CGUISurfaceColorMapDrawer* GetGraphics() override { return &m_Drawer; }
    Controls::CSurfaceViewer& GetViewer() { return m_Viewer; }

private:
    Controls::CSurfaceViewer m_Viewer;
    CGUISurfaceColorMapDrawer m_Drawer;
};

}  // namespace Zephal::DataModel::GUIWidgets
