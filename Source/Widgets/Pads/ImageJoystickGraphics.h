#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/Value.h"
#include "DataModel/ParamViewer.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/ImageCatalog.h"
#include "Graphics/PictureHolder.h"
#include "Widgets/Common/PushableWidgetState.h"

#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

// A handle image placed by two parameters, x to the right and y upwards, inside margins; only the
// handle is drawn and hit. Main thread.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase, public Graphics::IPictureHolder
{
public:
    static constexpr int kStateCount = 5;

    // The state value and the viewers (not owned) must outlive the graphics.
    CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state, Controls::IParamViewer& x,
                           Controls::IParamViewer& y);
    CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
    CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;
    ~CImageJoystickGraphics() override;

    void SetHMargin(int margin);
    void SetVMargin(int margin);
    int GetHMargin() const { return m_HMargin; }
    int GetVMargin() const { return m_VMargin; }
    Core::IEventProvider& GetMarginsChangedEvent() { return m_MarginsChanged; }
    void SetImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       std::uint8_t opacity);

    // The handle image's point that sits on the parameters' point: its middle unless set.
    Core::C2DPoint GetHotSpot() const;
    // The handle's top-left corner.
    Core::C2DPoint GetHandlePosition() const;
    // Redraws the old and the new place of the handle.
    void OnPositionChanged();
    void OnStateChanged() { NotifyRedrawAll(); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // The state images go; the pad then draws nothing.
    void ReleasePictures() override { m_Catalog.ReleaseImages(); }
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

private:
    Core::C2DRectangle HandleRectangle(const Core::C2DPoint& position) const;

    Core::C2DPoint m_LastHandlePosition;
    Core::C2DPoint m_HotSpot{-1, -1};
    Graphics::CDynamicImageCatalog m_Catalog{kStateCount};
    Core::TIConstValue<PushableWidget::EStateValue>& m_State;
    Controls::IParamViewer& m_X;
    Controls::IParamViewer& m_Y;
    int m_HMargin = 0;
    int m_VMargin = 0;
    Core::TCommand<CImageJoystickGraphics> m_PositionCommand{this, &CImageJoystickGraphics::OnPositionChanged};
    Core::TCommand<CImageJoystickGraphics> m_StateCommand{this, &CImageJoystickGraphics::OnStateChanged};
    Core::CEventProvider m_MarginsChanged;
};

}  // namespace Zephal::DataModel::GUIWidgets
