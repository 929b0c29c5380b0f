#pragma once

#include "Core/Command.h"
#include "Core/Value.h"
#include "Widgets/Common/PushableWidgetState.h"
#include "Widgets/Images/MultiImageDrawer.h"

#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

// Passes each rectangle of an inner drawer's redraw event on to an outer drawer's redraw event.
class CRedrawRelay : public Core::TIArgCommand<const Core::C2DRectangle&>
{
public:
    CRedrawRelay(Graphics::I2DGraphics& inner, Graphics::I2DGraphics& outer);
    CRedrawRelay(const CRedrawRelay&) = delete;
    CRedrawRelay& operator=(const CRedrawRelay&) = delete;
    ~CRedrawRelay() override;

    void Execute(const Core::C2DRectangle& rect) override { m_Outer.GetRedrawEvent().Notify(rect); }

private:
    Graphics::I2DGraphics& m_Inner;
    Graphics::I2DGraphics& m_Outer;
};

// Shows one of five state images (disabled, normal, focus, hover, pushed), following a state value
// by itself: the state value is the slot. Main thread.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase, public Graphics::IPictureHolder
{
public:
    static constexpr int kStateCount = 5;

    // The state value (not owned) must outlive the drawer.
    explicit CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state);
    CPushableImageWidgetGraphics(const CPushableImageWidgetGraphics&) = delete;
    CPushableImageWidgetGraphics& operator=(const CPushableImageWidgetGraphics&) = delete;
    ~CPushableImageWidgetGraphics() override;

    // Neither redraws nor resizes.
    void SetImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       std::uint8_t opacity);
    void FitSizeToImages();
    void OnStateChanged();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        m_Inner.Draw(surface, region);
    }
    bool HitTest(const Core::C2DPoint& point) override { return m_Inner.HitTest(point); }
    bool IsTransparent() override { return m_Inner.IsTransparent(); }
    // The state images go; the widget then draws nothing.
    void ReleasePictures() override { m_Inner.ReleasePictures(); }

private:
    Core::TIConstValue<PushableWidget::EStateValue>& m_State;
    Graphics::CMultiImageDrawer m_Inner;
    Core::TCommand<CPushableImageWidgetGraphics> m_StateListener{this, &CPushableImageWidgetGraphics::OnStateChanged};
    CRedrawRelay m_RedrawRelay{m_Inner, *this};
};

}  // namespace Zephal::DataModel::GUIWidgets
