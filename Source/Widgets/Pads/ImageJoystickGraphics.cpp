/*
 * Places, draws and hit-tests a joystick handle image at a point set by two parameter viewers. The
 * constructor subscribes one command to both viewers and to the size event, so any of them redraws
 * the handle's old and new rectangles. A second command on the pushable state redraws everything.
 * The handle's top-left is each value scaled across the travel between the margins, shifted by the
 * margins and minus the hot spot. Drawing and hit-testing map surface points into the current
 * state's image at that offset.
 */
#include "Widgets/Pads/ImageJoystickGraphics.h"

#include "Graphics/Simple2DRegion.h"
#include "Widgets/Common/PixelRounding.h"
#include "Widgets/Images/MultiImageDrawer.h"

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// The slot whose image size gives the handle's rectangle and default hot spot, whatever the state.
constexpr int kNormalSlot = 1;

}  // namespace

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state,
                                               Controls::IParamViewer& x, Controls::IParamViewer& y)
    : m_State(state), m_X(x), m_Y(y)
{
    m_X.GetValueChangedEvent().AddListener(&m_PositionCommand);
    m_Y.GetValueChangedEvent().AddListener(&m_PositionCommand);
    GetSizeChangedEvent().AddListener(&m_PositionCommand);
    m_State.GetValueChangedEvent().AddListener(&m_StateCommand);
    // Seeds the last position so the first change repaints where the handle was actually drawn.
    m_LastHandlePosition = GetHandlePosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics()
{
    // Removes exactly the four listeners added in the constructor, because the viewers, the size
    // event and the state outlive these commands.
    m_X.GetValueChangedEvent().RemoveListener(&m_PositionCommand);
    m_Y.GetValueChangedEvent().RemoveListener(&m_PositionCommand);
    GetSizeChangedEvent().RemoveListener(&m_PositionCommand);
    m_State.GetValueChangedEvent().RemoveListener(&m_StateCommand);
}

void CImageJoystickGraphics::SetHMargin(int margin)
{
    // An unchanged margin neither notifies listeners nor redraws.
    if (margin == m_HMargin)
        return;
    m_HMargin = margin;
    m_MarginsChanged.Notify();
    // A margin moves the handle at every value, so the whole area is redrawn rather than two
    // rectangles.
    NotifyRedrawAll();
}

void CImageJoystickGraphics::SetVMargin(int margin)
{
    if (margin == m_VMargin)
        return;
    m_VMargin = margin;
    m_MarginsChanged.Notify();
    NotifyRedrawAll();
}

void CImageJoystickGraphics::SetImage(int slot, const Graphics::ISharedImage& image,
                                      const Graphics::ISharedBitmap* mask)
{
    m_Catalog.SetImage(slot, image, mask);
}

void CImageJoystickGraphics::SetAlphaImage(int slot, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask, std::uint8_t opacity)
{
    m_Catalog.SetAlphaImage(slot, image, mask, opacity);
}

C2DPoint CImageJoystickGraphics::GetHotSpot() const
{
    const C2DSize handle = m_Catalog.GetImageSize(kNormalSlot);
    // -1 on an axis means unset; for example, a 31×20 handle gives the hot spot (15, 10) by
    // integer halving.
    return C2DPoint(m_HotSpot.x == -1 ? handle.width / 2 : m_HotSpot.x,
                    m_HotSpot.y == -1 ? handle.height / 2 : m_HotSpot.y);
}

C2DPoint CImageJoystickGraphics::GetHandlePosition() const
{
    const C2DSize size = GetSize();
    const C2DPoint hot = GetHotSpot();
    // Travel is the size minus both margins, in long long so doubled margins cannot overflow int;
    // it goes negative when the margins exceed half the size.
    const long long travelX = static_cast<long long>(size.width) - 2LL * m_HMargin;
    const long long travelY = static_cast<long long>(size.height) - 2LL * m_VMargin;
    // Example: width 200, margin 10, x 0.5, hot x 15 gives round(0.5·180) = 90, plus 10, minus 15,
    // so 85; y is inverted, so value 1 puts the handle's hot spot on the top margin.
    const long long x = static_cast<long long>(RoundHalfUpSingle(m_X.GetValue() * float(travelX))) + m_HMargin - hot.x;
    const long long y =
        static_cast<long long>(RoundHalfUpSingle((1.0f - m_Y.GetValue()) * float(travelY))) + m_VMargin - hot.y;
    // The long long sums are clamped back into int range.
    return C2DPoint(ClampToInt(x), ClampToInt(y));
}

C2DRectangle CImageJoystickGraphics::HandleRectangle(const C2DPoint& position) const
{
    const C2DSize handle = m_Catalog.GetImageSize(kNormalSlot);
    return C2DRectangle(position.x, position.y, handle.width, handle.height);
}

void CImageJoystickGraphics::OnPositionChanged()
{
    const C2DPoint current = GetHandlePosition();
    // The vacated rectangle is repainted as well as the new one; with no movement both
    // notifications cover the same box.
    GetRedrawEvent().Notify(HandleRectangle(m_LastHandlePosition));
    GetRedrawEvent().Notify(HandleRectangle(current));
    m_LastHandlePosition = current;
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    const C2DPoint handle = GetHandlePosition();
    C2DRectangle box = HandleRectangle(handle);
    // With a region, only the part of the handle inside it is drawn, so the box may shrink.
    if (region != nullptr)
        box = region->GetIntersectionBounds(box);
    // The source is the clipped box relative to the handle's corner, that is the offset inside the
    // image; the saturating subtraction cannot overflow.
    const C2DRectangle source(SaturatingSub(box.x, handle.x), SaturatingSub(box.y, handle.y), box.width, box.height);
    // The current state picks which of the five catalog images is drawn.
    m_Catalog.Draw(m_State.Get(), surface, source, C2DPoint(box.x, box.y));
}

bool CImageJoystickGraphics::HitTest(const C2DPoint& point)
{
    const C2DPoint handle = GetHandlePosition();
    // The point is moved into the handle image's coordinates, so only the current state's image is
    // hit.
    return m_Catalog.HitTest(m_State.Get(),
                             C2DPoint(SaturatingSub(point.x, handle.x), SaturatingSub(point.y, handle.y)),
                             Graphics::CMultiImageDrawer::kHitThreshold, C2DPoint(0, 0));
}

}  // namespace Zephal::DataModel::GUIWidgets
