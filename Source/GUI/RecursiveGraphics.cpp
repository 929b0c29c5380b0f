#include "GUI/LightWidget.h"

#include "GUI/LayoutArithmetic.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/Simple2DRegion.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Zephal::GUI {

namespace {

// opacity × 255 + 0.5, truncated, kept within 0 to 255: NaN and anything not above 0 draw
// nothing, anything from 1 up draws opaque.
int OpacityToAlpha(float opacity)
{
    const double scaled = double(opacity * 255.0f) + 0.5;
    if (!(scaled >= 0.0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return int(scaled);
}

Core::C2DPoint Negated(const Core::C2DPoint& point)
{
    return CLightWidget::Opposite(point);
}

// The part of rect (in the parent's coordinates) that falls on a child at position of the given
// size, in the child's coordinates: rect offset by the opposite of position, then cut to the child,
// with every step saturating at the int range as C2DRectangle's Offset and Intersection do. Inline:
// the tree asks it for every child of every widget that a redraw reaches, most of them missed.
Core::C2DRectangle PartInChild(const Core::C2DRectangle& rect, const Core::C2DPoint& position,
                               const Core::C2DSize& size)
{
    using Layout::Arithmetic::Saturate;
    const Core::C2DPoint opposite = Negated(position);
    const int x = Saturate(std::int64_t(rect.x) + opposite.x);
    const int y = Saturate(std::int64_t(rect.y) + opposite.y);
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const std::int64_t right = std::min(std::int64_t(x) + rect.width, std::int64_t(size.width));
    const std::int64_t bottom = std::min(std::int64_t(y) + rect.height, std::int64_t(size.height));
    return Core::C2DRectangle(left, top, Saturate(std::max<std::int64_t>(0, right - left)),
                              Saturate(std::max<std::int64_t>(0, bottom - top)));
}

// A region of one rectangle held by value: what the tree hands down while the region it draws is a
// single rectangle (a whole widget, or a part of one), without the platform shape a general region
// carries. Empty regions have the bounds (0, 0, 0, 0), as general ones do.
class CRectangleRegion final : public Graphics::ISimple2DRegion
{
public:
    explicit CRectangleRegion(const Core::C2DRectangle& rect) : m_Rect(Canonical(rect)) {}

    Core::C2DRectangle GetBounds() const override { return m_Rect; }
    bool IsEmpty() const override { return m_Rect.width <= 0; }
    bool IsRectangle() const override { return true; }
    Graphics::ISimple2DRegion* Clone() const override { return new CRectangleRegion(m_Rect); }
    void IntersectWithRectangle(const Core::C2DRectangle& rect) override
    {
        m_Rect = Canonical(m_Rect.Intersection(rect));
    }
    void Offset(const Core::C2DPoint& offset) override
    {
        if (!IsEmpty())
            m_Rect.Offset(offset);
    }
    Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const override
    {
        return Canonical(m_Rect.Intersection(rect));
    }

private:
    static Core::C2DRectangle Canonical(const Core::C2DRectangle& rect)
    {
        return rect.width > 0 && rect.height > 0 ? rect : Core::C2DRectangle();
    }

    Core::C2DRectangle m_Rect;
};

}  // namespace

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& widget)
    : m_Widget(widget), m_InvalidatedCommand(this, &CRecursiveGraphics::OnWidgetInvalidated)
{
    m_Widget.m_InvalidateRect.AddListener(&m_InvalidatedCommand);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics()
{
    m_Widget.m_InvalidateRect.RemoveListener(&m_InvalidatedCommand);
}

void CLightWidget::CRecursiveGraphics::OnWidgetInvalidated(const Core::C2DRectangle& rect)
{
    m_Dirty = true;
    m_Redraw.Notify(rect);
}

void CLightWidget::CRecursiveGraphics::SetBuffered(bool buffered)
{
    if (buffered == m_Buffered)
        return;
    m_Buffered = buffered;
    if (!buffered)
        m_Cache.reset();
}

bool CLightWidget::CRecursiveGraphics::IsTransparent()
{
    Graphics::I2DGraphics* drawer = m_Widget.GetGraphics();
    return drawer != nullptr && drawer->IsTransparent();
}

void CLightWidget::CRecursiveGraphics::SetSize(const Core::C2DSize& size)
{
    m_Widget.SetSize(size);
}

Core::C2DSize CLightWidget::CRecursiveGraphics::GetSize() const
{
    return m_Widget.GetDrawerSize();
}

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEvent()
{
    Graphics::I2DGraphics* drawer = m_Widget.GetGraphics();
    return drawer != nullptr ? drawer->GetSizeChangedEvent() : m_Widget.m_SizeChanged;
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point)
{
    Graphics::I2DGraphics* drawer = m_Widget.GetGraphics();
    if (drawer != nullptr && drawer->HitTest(point))
        return true;
    for (CChildRecord& record : m_Widget.m_Children) {
        ILightWidget& child = *record.Get();
        const Core::C2DPoint inChild = CLightWidget::Sum(point, Negated(child.GetPosition()));
        if (child.GetRecursiveGraphics()->HitTest(inChild))
            return true;
    }
    return false;
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    if (!m_Widget.IsVisible())
        return;
    const Core::C2DSize size = m_Widget.GetDrawerSize();
    const CRectangleRegion whole(Core::C2DRectangle(0, 0, size.width, size.height));
    const bool drawWhole = region == nullptr || m_Buffered;
    const Graphics::ISimple2DRegion& content = drawWhole ? whole : *region;

    surface.SaveState();
    surface.ClipToRectangle(region != nullptr ? region->GetBounds() : whole.GetBounds());
    const int alpha = OpacityToAlpha(m_Widget.GetOpacity());
    if (!m_Buffered && alpha == 255)
        DrawContent(surface, content);
    else
        DrawThroughCache(surface, region, content, alpha);
    surface.RestoreState();
}

void CLightWidget::CRecursiveGraphics::DrawThroughCache(Graphics::IDrawSurface& surface,
                                                        const Graphics::ISimple2DRegion* region,
                                                        const Graphics::ISimple2DRegion& content, int alpha)
{
    const Core::C2DSize size = m_Widget.GetDrawerSize();
    const Core::C2DRectangle whole(0, 0, size.width, size.height);
    // A buffered widget keeps all of its drawing; a translucent one draws only what is asked
    // through a scratch of that part's size, gone after the copy, so that it keeps nothing at its
    // own size however many widgets are translucent.
    const Core::C2DRectangle area = m_Buffered ? whole : content.GetIntersectionBounds(whole);
    std::unique_ptr<Graphics::IBitmap> scratch;
    Graphics::IBitmap* bitmap = nullptr;
    if (m_Buffered) {
        if (m_Cache != nullptr && m_Cache->GetSize() != size)
            m_Cache.reset();
        if (m_Cache == nullptr) {
            // A size the bitmap cannot hold leaves it without pixels: nothing can be drawn into it.
            m_Cache = std::make_unique<Graphics::CDIBBitmap>(size, 32);
            m_Dirty = true;
        }
        bitmap = m_Cache.get();
    } else {
        // Made clear.
        scratch = std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(area.width, area.height), 32);
        bitmap = scratch.get();
    }
    const bool transparent = m_Widget.IsTransparent();
    if (m_Dirty || !m_Buffered) {
        if (transparent && m_Buffered)
            bitmap->Clear();
        std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(bitmap->CreateDrawSurface());
        if (bitmapSurface != nullptr) {
            bitmapSurface->Translate(Core::C2DPoint(-area.x, -area.y));
            DrawContent(*bitmapSurface, content);
            m_Dirty = false;
        }
    }
    Core::C2DRectangle copied = whole;
    if (region != nullptr)
        copied = region->GetIntersectionBounds(copied);
    const Core::C2DPoint at(copied.x, copied.y);
    const Core::C2DPoint from(copied.x - area.x, copied.y - area.y);
    const Core::C2DSize extent(copied.width, copied.height);
    if (transparent)
        surface.DrawBitmapAlpha(*bitmap, from, at, extent, std::uint8_t(alpha & 0xFF));
    else
        surface.DrawBitmap(*bitmap, from, at, extent);
}

void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface& surface,
                                                   const Graphics::ISimple2DRegion& region)
{
    if (Graphics::I2DGraphics* drawer = m_Widget.GetGraphics())
        drawer->Draw(surface, &region);
    // A region of a single rectangle (the usual dirty square, whatever its class) is cut for each
    // child by value; a general region through a clone.
    const bool rectangle = region.IsRectangle();
    const Core::C2DRectangle bounds = rectangle ? region.GetBounds() : Core::C2DRectangle();
    // The slots follow the child list; a child of the light-widget class answers from its fields.
    const std::vector<CChildSlot>& slots = m_Widget.m_Slots;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const CChildSlot& slot = slots[index];
        if (slot.child == nullptr)  // the empty slot of a child that left
            continue;
        ILightWidget& child = *slot.child;
        if (!(slot.light != nullptr ? slot.light->IsVisible() : child.IsVisible()))
            continue;
        const Core::C2DPoint position = slot.GetPosition();
        const Core::C2DSize childSize = slot.light != nullptr ? slot.light->GetSize() : child.GetSize();
        const Core::C2DRectangle childBounds(0, 0, childSize.width, childSize.height);
        std::unique_ptr<Graphics::ISimple2DRegion> clone;
        std::optional<CRectangleRegion> part;
        if (rectangle) {
            const Core::C2DRectangle inChild = PartInChild(bounds, position, childSize);
            if (inChild.width <= 0 || inChild.height <= 0)
                continue;
            part.emplace(inChild);
        } else {
            clone.reset(region.Clone());
            clone->Offset(Negated(position));
            clone->IntersectWithRectangle(childBounds);
        }
        const Graphics::ISimple2DRegion& inChild = part ? static_cast<const Graphics::ISimple2DRegion&>(*part) : *clone;
        if (inChild.IsEmpty())
            continue;
        surface.Translate(position);
        child.GetRecursiveGraphics()->Draw(surface, &inChild);
        surface.Translate(Negated(position));
    }
}

}  // namespace Zephal::GUI
