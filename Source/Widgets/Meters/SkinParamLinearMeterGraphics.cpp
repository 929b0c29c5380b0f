/*
 * Lays out, draws and hit-tests a bar with a thumb riding on it, following a parameter viewer's
 * value and a widget state. The viewer's value and reverse events and the state's change event run
 * OnValueChanged and OnStateChanged, which copy the value or the image slot into the bar and thumb
 * drawers and request a full redraw. All geometry derives from the bar centre and the thumb hot
 * spot. The bar origin shifts the bar so the thumb can overhang it at the start of its travel, and
 * the thumb position adds travel proportional to the value. SetSize subtracts from the given
 * length the same overhang terms that ComputeSize adds.
 */
#include "Widgets/Meters/SkinParamLinearMeterGraphics.h"

#include "Graphics/DrawSurface.h"
#include "Widgets/Common/PixelRounding.h"

#include <algorithm>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DSize;

namespace {

// Geometry in 64 bits: margins and centres come from skins and may be anything.
using Wide = long long;

// Negative overhangs count as 0, so a side only adds room where the thumb really extends past the
// bar.
Wide Max0(Wide value)
{
    return std::max<Wide>(value, 0);
}

}  // namespace

CLinearMeterGraphicsBase::CLinearMeterGraphicsBase(int slotCount, Controls::IParamViewer& viewer,
                                                   Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : m_Viewer(viewer), m_State(state)
{
    m_Bar.GetOffCatalog().SetCount(slotCount);
    m_Bar.GetOnCatalog().SetCount(slotCount);
    m_Thumb.GetCatalog().SetCount(slotCount);
    // Reverse changes also run OnValueChanged, since reversing changes the lit part of the bar.
    m_Viewer.GetValueChangedEvent().AddListener(&m_ValueCommand);
    m_Viewer.GetReverseChangedEvent().AddListener(&m_ValueCommand);
    m_State.GetValueChangedEvent().AddListener(&m_StateCommand);
}

CLinearMeterGraphicsBase::~CLinearMeterGraphicsBase()
{
    m_Viewer.GetValueChangedEvent().RemoveListener(&m_ValueCommand);
    m_Viewer.GetReverseChangedEvent().RemoveListener(&m_ValueCommand);
    m_State.GetValueChangedEvent().RemoveListener(&m_StateCommand);
}

void CLinearMeterGraphicsBase::OnValueChanged()
{
    m_Bar.SetValue(m_Viewer.GetValue());
    m_Bar.SetReversed(m_Viewer.IsReverse());
    NotifyRedrawAll();
}

void CLinearMeterGraphicsBase::OnStateChanged()
{
    // One slot index, chosen by the subclass from the state, serves both the bar and the thumb
    // images.
    const int index = GetImageIndex(m_State.Get());
    m_Bar.SetImageIndex(index);
    m_Thumb.SetImageIndex(index);
    NotifyRedrawAll();
}

C2DPoint CLinearMeterGraphicsBase::GetThumbHotSpot() const
{
    const C2DSize thumb = m_Thumb.GetMaxImageSize();
    // Example: a 9-pixel-wide thumb with x centre -1 gets hot spot x 4; a 10-pixel-wide one also
    // gets 4, the left of its two middle pixels.
    return C2DPoint(m_ThumbCentre.x == -1 ? (thumb.width - 1) / 2 : m_ThumbCentre.x,
                    m_ThumbCentre.y == -1 ? (thumb.height - 1) / 2 : m_ThumbCentre.y);
}

C2DPoint CLinearMeterGraphicsBase::GetBarCentre() const
{
    const C2DSize bar = m_Bar.GetSize();
    return C2DPoint(m_BarCentre.x == -1 ? (bar.width - 1) / 2 : m_BarCentre.x,
                    m_BarCentre.y == -1 ? (bar.height - 1) / 2 : m_BarCentre.y);
}

C2DPoint CLinearMeterGraphicsBase::GetBarOrigin() const
{
    const C2DPoint b = GetBarCentre();
    const C2DPoint t = GetThumbHotSpot();
    // Horizontally, the bar moves right by however far the hot spot lies beyond the leading
    // margin, so the thumb at value 0 does not start left of 0. Across the axis, the bar and thumb
    // are aligned on their centres, and the one with the smaller centre is shifted down.
    if (m_Bar.IsHorizontal())
        return C2DPoint(ClampToInt(Max0(Wide(t.x) - m_Bar.GetMarginBefore())),
                        ClampToInt(Wide(std::max(t.y, b.y)) - b.y));
    // Vertically the roles swap: the trailing margin is at the top, matching the inverted value.
    return C2DPoint(ClampToInt(Wide(std::max(t.x, b.x)) - b.x), ClampToInt(Max0(Wide(t.y) - m_Bar.GetMarginAfter())));
}

C2DPoint CLinearMeterGraphicsBase::GetThumbPosition() const
{
    const C2DPoint o = GetBarOrigin();
    const C2DPoint b = GetBarCentre();
    const C2DPoint t = GetThumbHotSpot();
    const C2DSize bar = m_Bar.GetSize();
    const Wide mb = m_Bar.GetMarginBefore();
    const Wide ma = m_Bar.GetMarginAfter();
    const float v = m_Bar.GetValue();
    if (m_Bar.IsHorizontal()) {
        // The hot spot lies on the first pixel after the leading margin at value 0 and on the last
        // pixel before the trailing margin at 1. Example: width 110, margins 5 and 5, value 0.25
        // gives 99 × 0.25 = 24.75, rounded to 25.
        const int travel = RoundHalfUp(float(bar.width - ma - mb - 1) * v);
        return C2DPoint(ClampToInt(o.x + mb - t.x + travel), ClampToInt(Wide(std::max(t.y, b.y)) - t.y));
    }
    // Vertical travel uses 1 − value, so that value 1 puts the thumb at the top.
    const int travel = RoundHalfUp(float(bar.height - ma - mb - 1) * (1.0f - v));
    return C2DPoint(ClampToInt(Wide(std::max(t.x, b.x)) - t.x), ClampToInt(o.y + ma - t.y + travel));
}

C2DSize CLinearMeterGraphicsBase::ComputeSize() const
{
    const C2DSize thumb = m_Thumb.GetMaxImageSize();
    const C2DSize bar = m_Bar.GetSize();
    const C2DPoint b = GetBarCentre();
    const C2DPoint t = GetThumbHotSpot();
    const Wide mb = m_Bar.GetMarginBefore();
    const Wide ma = m_Bar.GetMarginAfter();
    if (m_Bar.IsHorizontal()) {
        // The thumb's overhang before the bar and its overhang past the trailing margin both add
        // to the bar length; a thumb with no width adds nothing.
        const Wide width =
            thumb.width != 0 ? bar.width + Max0(t.x - mb) + Max0(Wide(thumb.width) - t.x - 1 - ma) : bar.width;
        // Across the axis, the height covers the larger of the two centres plus the larger extent
        // below it.
        const Wide height = Wide(std::max(t.y, b.y)) + std::max(Wide(thumb.height) - t.y, Wide(bar.height) - b.y);
        return C2DSize(ClampToInt(width), ClampToInt(height));
    }
    const Wide height =
        thumb.height != 0 ? bar.height + Max0(t.y - ma) + Max0(Wide(thumb.height) - t.y - 1 - mb) : bar.height;
    const Wide width = Wide(std::max(t.x, b.x)) + std::max(Wide(thumb.width) - t.x, Wide(bar.width) - b.x);
    return C2DSize(ClampToInt(width), ClampToInt(height));
}

void CLinearMeterGraphicsBase::SetSize(const C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    const C2DSize thumb = m_Thumb.GetSize();
    const C2DPoint t = GetThumbHotSpot();
    const Wide mb = m_Bar.GetMarginBefore();
    const Wide ma = m_Bar.GetMarginAfter();
    C2DSize bar = m_Bar.GetSize();
    if (m_Bar.IsHorizontal()) {
        // Whatever remains after both overhangs becomes the bar's length, and that length is never
        // negative.
        Wide length = Wide(size.width) - Max0(t.x - mb);
        if (thumb.width != 0)
            length -= Max0(Wide(thumb.width) - t.x - 1 - ma);
        bar.width = ClampToInt(Max0(length));
    } else {
        Wide length = Wide(size.height) - Max0(t.y - ma);
        if (thumb.height != 0)
            length -= Max0(Wide(thumb.height) - t.y - 1 - mb);
        bar.height = ClampToInt(Max0(length));
    }
    m_Bar.SetSize(bar);
}

void CLinearMeterGraphicsBase::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    // The bar draws itself whole, so the region is not needed below.
    const C2DPoint o = GetBarOrigin();
    surface.Translate(o);
    m_Bar.Draw(surface, nullptr);
    // Each translation is undone by hand, so each drawer draws relative to its own top-left
    // corner.
    surface.Translate(C2DPoint(-o.x, -o.y));
    const C2DPoint t = GetThumbPosition();
    surface.Translate(t);
    m_Thumb.Draw(surface, nullptr);
    surface.Translate(C2DPoint(-t.x, -t.y));
}

bool CLinearMeterGraphicsBase::HitTest(const C2DPoint& point)
{
    const C2DPoint o = GetBarOrigin();
    // The bar is tried first, then the thumb, each with the point made relative to its own
    // top-left corner.
    if (m_Bar.HitTest(C2DPoint(SaturatingSub(point.x, o.x), SaturatingSub(point.y, o.y))))
        return true;
    const C2DPoint t = GetThumbPosition();
    return m_Thumb.HitTest(C2DPoint(SaturatingSub(point.x, t.x), SaturatingSub(point.y, t.y)));
}

bool CLinearMeterGraphicsBase::IsTransparent()
{
    const C2DSize needed = ComputeSize();
    const C2DSize bar = m_Bar.GetSize();
    // Also transparent when the bar is smaller than the whole layout, which leaves uncovered area
    // around it.
    return m_Bar.IsTransparent() || bar.width < needed.width || bar.height < needed.height;
}

}  // namespace Zephal::DataModel::GUIWidgets
