#pragma once

#include "Core/Command.h"
#include "Core/Value.h"
#include "DataModel/ParamViewer.h"
#include "Platform/Widget.h"
#include "Widgets/Images/MultiBitmapLinearDrawer.h"
#include "Widgets/Images/MultiImageDrawer.h"

namespace Zephal::DataModel::GUIWidgets {

// The bar-and-thumb drawing of linear sliders and meters: a two-image bar showing the parameter's
// position with a thumb image riding on it, placed so that both fit at either end of the travel.
// The instances differ in the number of state slots and in how a widget state picks one. Main thread.
class CLinearMeterGraphicsBase : public Graphics::C2DGraphicsBase
{
public:
    // The viewer and the state value (not owned) must outlive the graphics.
    CLinearMeterGraphicsBase(int slotCount, Controls::IParamViewer& viewer,
                             Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);
    CLinearMeterGraphicsBase(const CLinearMeterGraphicsBase&) = delete;
    CLinearMeterGraphicsBase& operator=(const CLinearMeterGraphicsBase&) = delete;
    ~CLinearMeterGraphicsBase() override;

    // The slot shown for a widget state.
    virtual int GetImageIndex(GUI::IWidgetBase::EWidgetState state) const = 0;

    void OnValueChanged();
    void OnStateChanged();
    // The thumb's hot point; a centre component of -1 is the middle of the largest thumb image.
    Core::C2DPoint GetThumbHotSpot() const;
    // Where the bar's top-left corner lies.
    Core::C2DPoint GetBarOrigin() const;
    // The thumb's top-left corner at the bar's value.
    Core::C2DPoint GetThumbPosition() const;
    // The smallest size holding the bar and the thumb at both ends of its travel.
    Core::C2DSize ComputeSize() const;

    // Stores the size and gives the bar the length that remains along its axis.
    void SetSize(const Core::C2DSize& size) override;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    CMultiBitmapLinearDrawer& GetBar() { return m_Bar; }
    const CMultiBitmapLinearDrawer& GetBar() const { return m_Bar; }
    Graphics::CMultiImageDrawer& GetThumb() { return m_Thumb; }
    // Written directly by the skin; -1 components mean the middle.
    Core::C2DPoint& BarCentre() { return m_BarCentre; }
    Core::C2DPoint& ThumbCentre() { return m_ThumbCentre; }

private:
    // The bar centre with -1 components replaced by the middle of the bar.
    Core::C2DPoint GetBarCentre() const;

    Core::C2DPoint m_BarCentre{-1, -1};
    Core::C2DPoint m_ThumbCentre{-1, -1};
    CMultiBitmapLinearDrawer m_Bar;
    Graphics::CMultiImageDrawer m_Thumb;
    Controls::IParamViewer& m_Viewer;
    Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& m_State;
    Core::TCommand<CLinearMeterGraphicsBase> m_ValueCommand{this, &CLinearMeterGraphicsBase::OnValueChanged};
    Core::TCommand<CLinearMeterGraphicsBase> m_StateCommand{this, &CLinearMeterGraphicsBase::OnStateChanged};
};

template <class TIndex, int N, class TState>
class TGUISkinParamLinearMeterGraphics : public CLinearMeterGraphicsBase
{
public:
    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<TState>& state)
        : CLinearMeterGraphicsBase(N, viewer, state)
    {
    }
};

// The slider's drawing: four state slots, the widget state itself.
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState>
{
public:
    using TGUISkinParamLinearMeterGraphics::TGUISkinParamLinearMeterGraphics;

    int GetImageIndex(GUI::IWidgetBase::EWidgetState state) const override { return int(state); }
};

}  // namespace Zephal::DataModel::GUIWidgets
