#pragma once

#include "Core/Command.h"
#include "DataModel/ParamViewerConfig.h"
#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/SharedBitmap.h"
#include "Widgets/Curves/HSVColorRange.h"

namespace Zephal::DataModel::GUIWidgets {

// The legend of displays that show values as colours: a strip with the colour of every display
// position of an axis, computed one pixel thick and stretched over the drawer. Each pixel's colour
// is that of the value at its position, normalised over the parameter's whole range, so the strip
// follows the axis's scale, response, reversal, zoom and offset. Main thread only.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Strips longer than this are computed at this length and stretched: the largest image side the
    // drawing layer makes, so that the strip's bitmap can always be drawn.
    static constexpr int kMaxStripLength = 16384;

    // The configuration is not owned and must outlive the drawer.
    explicit CColorScaleGraphics(Controls::IParamViewerConfig& config);
    ~CColorScaleGraphics() override;

    // Set one end of the colours and redraw, even when the colour is the same.
    void SetLowColor(const Graphics::CColor& colour);
    void SetHighColor(const Graphics::CColor& colour);
    // 0: along the width, low end at the left; otherwise along the height, high end at the top.
    void SetVertical(int vertical);
    int GetVertical() const { return m_Vertical; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }

    void OnConfigChanged() { NotifyRedrawAll(); }
    // The number of colours the strip shows (the pixels its cache keeps); 0 when there is nothing
    // sound to show.
    int GetStripLength() const;

private:
    // The colour at a display position.
    Graphics::CColor GetColorAt(float position) const;
    // Computes the strip into the cache; false when the cache has no pixels.
    bool FillStrip(int length);

    Core::TCommand<CColorScaleGraphics> m_RedrawCommand{this, &CColorScaleGraphics::OnConfigChanged};
    int m_Vertical = 0;
    Controls::IParamViewerConfig& m_Config;
    CHSVColorRange m_Colors;
    Graphics::CDIBBitmap m_Cache{Core::C2DSize(0, 0), 32};
};

// The colour scale of skins: a light widget showing the colours of an axis of its own, over a
// parameter description that the skin replaces when it connects the scale. Not mouse-sensitive.
class CGUIColorScaleViewer : public GUI::CLightWidget
{
public:
    // The description is not owned and must outlive the widget (or be replaced first).
    explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
    ~CGUIColorScaleViewer() override;

    CColorScaleGraphics* GetGraphics() override { return &m_Graphics; }
    Controls::CParamViewerConfig& GetConfig() { return m_Config; }

private:
    Controls::CParamViewerConfig m_Config;
    CColorScaleGraphics m_Graphics;
};

}  // namespace Zephal::DataModel::GUIWidgets
