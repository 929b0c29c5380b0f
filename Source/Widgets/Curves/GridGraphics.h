#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CurveViewer.h"
#include "DataModel/ParamViewerConfig.h"
#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"

namespace Zephal::DataModel::GUIWidgets {

// Graduation lines behind a graph: vertical lines at equally spaced display positions of the x axis
// and horizontal ones of the y axis, counted outwards from each axis's origin (its default value),
// with subdivision lines between them and an origin line per axis in colours and pen styles of
// their own. The background is not painted. Main thread only.
class CGridGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The configurations are not owned and must outlive the drawer.
    CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig);
    ~CGridGraphics() override;

    // Each stores a different value and redraws; an equal value changes nothing.
    void SetXLinesVisible(bool visible);
    void SetYLinesVisible(bool visible);
    void SetColor(const Graphics::CColor& colour);
    void SetOriginColor(const Graphics::CColor& colour);
    void SetSubdivColor(const Graphics::CColor& colour);
    void SetPenStyle(int style);
    void SetOriginPenStyle(int style);
    void SetSubdivPenStyle(int style);
    // Lines between two main lines; drawing takes none below 0 and keeps them a quarter pixel apart.
    void SetXSubdivCount(int count);
    void SetYSubdivCount(int count);
    bool AreXLinesVisible() const { return m_XLinesVisible; }
    bool AreYLinesVisible() const { return m_YLinesVisible; }
    int GetXSubdivCount() const { return m_XSubdivCount; }
    int GetYSubdivCount() const { return m_YSubdivCount; }

    // The pixels the zoomed axes extend beyond the drawer: (zoom - 1) x width, and x height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    Core::CEventProvider& GetExtraPixelsChangedEventProvider() { return m_ExtraPixelsChangedEvent; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    void OnExtraPixelsChanged() { m_ExtraPixelsChangedEvent.Notify(); }
    void OnConfigChanged() { NotifyRedrawAll(); }

private:
    // The lines of one axis, as pixel offsets u along it from its low end (the left column or the
    // bottom row).
    struct CAxisLines
    {
        int length = 0;       // pixels along the axis
        float positions = 0;  // visible positions, more than 1
        float origin = 0;     // the default's display position
        int subdivisions = 0;
        bool checkLowEnd = true;  // the last pass skips lines below the low end
    };

    template <class TDrawAt>
    void DrawAxisLines(Graphics::IDrawSurface& surface, const CAxisLines& axis, const TDrawAt& drawAt);
    template <class TValue>
    void Store(TValue& field, const TValue& value);
    void UseStyle(Graphics::IDrawSurface& surface, const Graphics::CColor& colour, int penStyle) const;

    Controls::IParamViewerConfig& m_XConfig;
    Controls::IParamViewerConfig& m_YConfig;
    bool m_XLinesVisible = true;
    bool m_YLinesVisible = true;
    Graphics::CColor m_Color{0, 0, 0};
    int m_PenStyle = 0;
    Graphics::CColor m_OriginColor{0, 0, 0};
    int m_OriginPenStyle = 0;
    Graphics::CColor m_SubdivColor{0, 0, 0};
    int m_SubdivPenStyle = 0;
    Core::CEventProvider m_ExtraPixelsChangedEvent;
    int m_XSubdivCount = 0;
    int m_YSubdivCount = 0;
    Core::TCommand<CGridGraphics> m_ExtraPixelsListener{this, &CGridGraphics::OnExtraPixelsChanged};
    Core::TCommand<CGridGraphics> m_ConfigListener{this, &CGridGraphics::OnConfigChanged};
};

// The grid of skins: a light widget with an axis configuration per direction, each over a parameter
// description that the skin replaces when it connects the grid. Not mouse-sensitive.
class CGUIGrid : public GUI::CLightWidget
{
public:
    // The descriptions are not owned and must outlive the widget (or be replaced first).
    CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);
    ~CGUIGrid() override;

    CGridGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CParamViewerConfig& GetXConfig() { return m_XConfig; }
    Controls::CParamViewerConfig& GetYConfig() { return m_YConfig; }

private:
    Controls::CParamViewerConfig m_XConfig;
    Controls::CParamViewerConfig m_YConfig;
    CGridGraphics m_Graphics;
};

// The curve grid of skins: the grid on a curve viewer's own axes, so that it follows the axes, zoom
// and offset of a curve (whose values it never reads). Not mouse-sensitive.
class CGUICurveGridViewer : public GUI::CLightWidget
{
public:
    // The curve is not owned and must outlive the widget (or be replaced first).
    explicit CGUICurveGridViewer(Objects::IConstCaptureCurve& curve);
    ~CGUICurveGridViewer() override;

    CGridGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CCurveViewer& GetViewer() { return m_Viewer; }

private:
    Controls::CCurveViewer m_Viewer;
    CGridGraphics m_Graphics;
};

}  // namespace Zephal::DataModel::GUIWidgets
