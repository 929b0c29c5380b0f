#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CurveViewer.h"
#include "DataModel/ParamTextViewer.h"
#include "DataModel/ParamViewerConfig.h"
#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/TextDrawer.h"

namespace Zephal::DataModel::GUIWidgets {

// Graduation labels along one edge of a graph: the axis's values at equally spaced display
// positions, counted outwards from its origin (its default value) like the grid's lines. Each label
// is the text of a private parameter that takes the axis parameter's description and the label's
// value, so it follows the parameter's formatting, unit and value texts. Main thread only.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The configuration is not owned and must outlive the drawer.
    explicit CGUIRulerGraphics(Controls::IParamViewerConfig& config);
    ~CGUIRulerGraphics() override;

    // Each stores a different value and redraws.
    // 0: labels along the width, hanging from the top; otherwise up the height, right-aligned.
    void SetVertical(int vertical);
    // Pixels kept free at both ends of the labelled length.
    void SetMargin(int margin);
    // Centred on their positions (the default) or starting (hanging) there.
    void SetCentered(bool centered);
    void SetTextColor(const Graphics::CColor& colour);
    int GetVertical() const { return m_Vertical; }
    int GetMargin() const { return m_Margin; }
    bool IsCentered() const { return m_Centered; }
    // Keeps a copy of the font and always redraws.
    void SetFont(const Graphics::IFont& font);
    // Makes the ruler as high as the current label, when that has a height.
    void FitHeightToText();

    // For the skin's value-format, template and prefix settings.
    Controls::CParamTextViewer& GetLabelText() { return m_LabelText; }
    Graphics::CTextDrawer& GetLabelDrawer() { return m_LabelDrawer; }

    // Leaves the surface as it found it.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    void OnConfigChanged() { NotifyRedrawAll(); }

private:
    void SetLabel(float position);
    void DrawLabels(Graphics::IDrawSurface& surface, float step, float origin);
    // The label's top-left corner for a display position (half its height up when centred on a
    // vertical ruler comes in a separate, single translation).
    Core::C2DPoint LabelCorner(float position, float length) const;

    int m_Vertical = 0;
    Controls::IParamViewerConfig& m_Config;
    Objects::CCaptureParam m_LabelParam;
    int m_Margin = 0;
    bool m_Centered = true;
    Controls::CParamTextViewer m_LabelText;
    Graphics::CTextDrawer m_LabelDrawer{m_LabelText};
    Core::TCommand<CGUIRulerGraphics> m_RedrawCommand{this, &CGUIRulerGraphics::OnConfigChanged};
};

// The ruler of skins: labels of an axis of its own, over a parameter description that the skin
// replaces when it connects the ruler. Horizontal until the skin says otherwise. Not mouse-sensitive.
class CGUIRuler : public GUI::CLightWidget
{
public:
    // The description is not owned and must outlive the widget (or be replaced first).
    explicit CGUIRuler(const Objects::IConstParamInfo& info);
    ~CGUIRuler() override;

    CGUIRulerGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CParamViewerConfig& GetConfig() { return m_Config; }

private:
    Controls::CParamViewerConfig m_Config;
    CGUIRulerGraphics m_Graphics;
};

// The x scale of a curve: a horizontal ruler of a curve viewer's argument axis.
class CGUIXCurveRuler : public GUI::CLightWidget
{
public:
    // The curve is not owned and must outlive the widget (or be replaced first).
    explicit CGUIXCurveRuler(Objects::IConstCaptureCurve& curve);
    ~CGUIXCurveRuler() override;

    CGUIRulerGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CCurveViewer& GetViewer() { return m_Viewer; }

private:
    Controls::CCurveViewer m_Viewer;
    CGUIRulerGraphics m_Graphics;
};

// The y scale of a curve: a vertical ruler of a curve viewer's value axis.
class CGUIYCurveRuler : public GUI::CLightWidget
{
public:
    // The curve is not owned and must outlive the widget (or be replaced first).
    explicit CGUIYCurveRuler(Objects::IConstCaptureCurve& curve);
    ~CGUIYCurveRuler() override;

    CGUIRulerGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CCurveViewer& GetViewer() { return m_Viewer; }

private:
    Controls::CCurveViewer m_Viewer;
    CGUIRulerGraphics m_Graphics;
};

}  // namespace Zephal::DataModel::GUIWidgets
