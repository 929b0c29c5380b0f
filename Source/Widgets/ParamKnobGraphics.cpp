/*
 * Draws a knob as a film strip, with one strip per pushable state, and keeps the shown frame in
 * step with the viewed parameter and the widget state. The constructor subscribes one update
 * command to both value-changed events and the destructor removes it. The skin first sets the
 * frame count and the images, then may fit the widget to them. UpdateFrame maps the position to a
 * frame and the state to a strip.
 */
#include "Widgets/ParamKnobGraphics.h"

#include "Widgets/PixelRounding.h"

namespace Zephal::DataModel::GUIWidgets {

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer& viewer,
                                       Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_Viewer(viewer), m_State(state)
{
    // Value and state changes both reach m_UpdateCommand, so either one can redraw the knob.
    m_Viewer.GetValueChangedEvent().AddListener(&m_UpdateCommand);
    m_State.GetValueChangedEvent().AddListener(&m_UpdateCommand);
    // The first frame matches the current value and state before any event arrives.
    UpdateFrame();
}

CParamKnobGraphics::~CParamKnobGraphics()
{
    // Both listeners come off here, so neither event keeps a pointer to this object's command.
    m_Viewer.GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
    m_State.GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
}

void CParamKnobGraphics::SetImagesCount(int count)
{
    // A skin's count of 0 or below would divide every frame computation by zero.
    if (count < 1)
        count = 1;
    // The catalog holds one strip per state, whatever the frame count is.
    m_Drawer.GetCatalog().SetCount(kStateCount);
    m_Viewer.SetSteps(count);
    m_ImagesCount = count;
    // The viewer's steps, the stored count and the drawer's frames all get the same clamped count.
    m_Drawer.SetFramesCount(count);
}

void CParamKnobGraphics::SetImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask)
{
    m_Drawer.GetCatalog().SetImage(slot, image, mask);
}

void CParamKnobGraphics::SetAlphaImage(int slot, const Graphics::ISharedImage& image,
                                       const Graphics::ISharedBitmap* mask, std::uint8_t opacity)
{
    m_Drawer.GetCatalog().SetAlphaImage(slot, image, mask, opacity);
}

void CParamKnobGraphics::FitSizeToImages()
{
    // The drawer works out its size from the loaded images, and the widget then takes that size.
    m_Drawer.UpdateSize();
    SetSize(m_Drawer.GetSize());
}

void CParamKnobGraphics::UpdateFrame()
{
    const float position = m_Viewer.GetValue();
    // With 64 frames and position 0.5, the product is 31.5, which rounds to frame 32. With a count
    // of 1 the product is always 0, so frame 0 is shown.
    m_Drawer.SetFrame(RoundHalfUpSingle(position * float(m_ImagesCount - 1)));
    // The state's value picks the strip.
    m_Drawer.SetImageIndex(m_State.Get());
}

void CParamKnobGraphics::SetSize(const Core::C2DSize& size)
{
    m_Drawer.SetSize(size);
    // The drawer and the base receive the same size, so drawing and layout agree.
    C2DGraphicsBase::SetSize(size);
}

}  // namespace Zephal::DataModel::GUIWidgets
