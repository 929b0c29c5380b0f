#pragma once

#include "Core/Command.h"
#include "Core/Value.h"
#include "DataModel/ParamViewer.h"
#include "Widgets/MultiFilmStripDrawer.h"
#include "Widgets/PushableImageWidgetGraphics.h"
#include "Widgets/PushableWidgetState.h"

#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

// The film-strip drawer of a parameter: the frame follows the parameter's position, the strip (one
// per state slot) the state value. Main thread.
class CParamKnobGraphics : public Graphics::C2DGraphicsBase
{
public:
    static constexpr int kStateCount = 5;

    // The viewer and the state value (not owned) must outlive the graphics.
    CParamKnobGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<PushableWidget::EStateValue>& state);
    CParamKnobGraphics(const CParamKnobGraphics&) = delete;
    CParamKnobGraphics& operator=(const CParamKnobGraphics&) = delete;
    ~CParamKnobGraphics() override;

    // n frames per strip and n positions of the display; a count below 1 is taken as 1.
    void SetImagesCount(int count);
    int GetImagesCount() const { return m_ImagesCount; }
    // 1: frames stacked top to bottom; 0: side by side.
    void SetImageOrientation(int vertical) { m_Drawer.SetVertical(vertical); }
    void SetImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       std::uint8_t opacity);
    // One frame large.
    void FitSizeToImages();
    void UpdateFrame();
    const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return m_Drawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        m_Drawer.Draw(surface, region);
    }
    bool HitTest(const Core::C2DPoint& point) override { return m_Drawer.HitTest(point); }
    bool IsTransparent() override { return m_Drawer.IsTransparent(); }
    // The drawer first, then this graphics.
    void SetSize(const Core::C2DSize& size) override;

private:
    Controls::IParamViewer& m_Viewer;
    Core::TIConstValue<PushableWidget::EStateValue>& m_State;
    Graphics::CMultiFilmStripDrawer m_Drawer;
    Core::TCommand<CParamKnobGraphics> m_UpdateCommand{this, &CParamKnobGraphics::UpdateFrame};
    CRedrawRelay m_RedrawRelay{m_Drawer, *this};
    int m_ImagesCount = 2;
};

}  // namespace Zephal::DataModel::GUIWidgets
