#pragma once

#include "Core/Command.h"
#include "Core/Value.h"
#include "DataModel/ParamViewer.h"
#include "Widgets/Common/PixelRounding.h"
#include "Widgets/Images/MultiFilmStripDrawer.h"
#include "Widgets/Images/PushableImageWidgetGraphics.h"

#include <algorithm>
#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

// The film-strip drawing of a parameter: the frame follows the parameter's position, the strip the
// state value, whose value is the catalog slot. Knobs and meters differ only in their N states, the
// catalog's size once the images count is set. Main thread.
template <class TState, int N>
class TParamFilmStripGraphics : public Graphics::C2DGraphicsBase, public Graphics::IPictureHolder
{
public:
    static constexpr int kStateCount = N;

    // The viewer and the state value (not owned) must outlive the graphics.
    TParamFilmStripGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<TState>& state)
        : m_Viewer(viewer), m_State(state)
    {
        m_Viewer.GetValueChangedEvent().AddListener(&m_UpdateCommand);
        m_State.GetValueChangedEvent().AddListener(&m_UpdateCommand);
        UpdateFrame();
    }
    TParamFilmStripGraphics(const TParamFilmStripGraphics&) = delete;
    TParamFilmStripGraphics& operator=(const TParamFilmStripGraphics&) = delete;
    ~TParamFilmStripGraphics() override
    {
        m_Viewer.GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
        m_State.GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
    }

    // n frames per strip and n positions of the display; a count below 1 is taken as 1 (a skin's 0
    // would divide every frame computation by zero). The frame follows at the next change.
    void SetImagesCount(int count)
    {
        if (count < 1)
            count = 1;
        m_Drawer.GetCatalog().SetCount(kStateCount);
        m_Viewer.SetSteps(count);
        m_ImagesCount = count;
        m_Drawer.SetFramesCount(count);
    }
    int GetImagesCount() const { return m_ImagesCount; }
    // 1: frames stacked top to bottom; 0: side by side.
    void SetImageOrientation(int vertical) { m_Drawer.SetVertical(vertical); }
    void SetImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask)
    {
        m_Drawer.GetCatalog().SetImage(slot, image, mask);
    }
    void SetAlphaImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       std::uint8_t opacity)
    {
        m_Drawer.GetCatalog().SetAlphaImage(slot, image, mask, opacity);
    }
    // One frame large.
    void FitSizeToImages()
    {
        m_Drawer.UpdateSize();
        SetSize(m_Drawer.GetSize());
    }
    // Frame trunc(position x (count - 1) + 0.5) in single precision, of the state's strip; never
    // past the last frame, where single precision rounds a count above 2^24 up.
    void UpdateFrame()
    {
        const float position = m_Viewer.GetValue();
        m_Drawer.SetFrame(std::min(RoundHalfUpSingle(position * float(m_ImagesCount - 1)), m_ImagesCount - 1));
        m_Drawer.SetImageIndex(m_State.Get());
    }
    const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return m_Drawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        m_Drawer.Draw(surface, region);
    }
    bool HitTest(const Core::C2DPoint& point) override { return m_Drawer.HitTest(point); }
    bool IsTransparent() override { return m_Drawer.IsTransparent(); }
    // The strips go; the meter then draws nothing.
    void ReleasePictures() override { m_Drawer.ReleasePictures(); }
    // The drawer first, then this graphics.
    void SetSize(const Core::C2DSize& size) override
    {
        m_Drawer.SetSize(size);
        C2DGraphicsBase::SetSize(size);
    }

private:
    Controls::IParamViewer& m_Viewer;
    Core::TIConstValue<TState>& m_State;
    Graphics::CMultiFilmStripDrawer m_Drawer;
    Core::TCommand<TParamFilmStripGraphics> m_UpdateCommand{this, &TParamFilmStripGraphics::UpdateFrame};
    CRedrawRelay m_RedrawRelay{m_Drawer, *this};
    int m_ImagesCount = 2;
};

}  // namespace Zephal::DataModel::GUIWidgets
