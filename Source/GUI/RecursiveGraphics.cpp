#include "GUI/LightWidget.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/Simple2DRegion.h"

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

Core::C2DPoint Negated(Core::C2DPoint point)
{
    return point.Negate();
}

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
    if (m_Widget.HitTest(point))
        return true;
    for (CChildRecord& record : m_Widget.m_Children) {
        ILightWidget& child = *record.Get();
        Core::C2DPoint inChild = point;
        inChild += Negated(child.GetPosition());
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
    std::unique_ptr<Graphics::CSimple2DRegion> whole;
    if (region == nullptr || m_Buffered)
        whole = std::make_unique<Graphics::CSimple2DRegion>(Core::C2DRectangle(0, 0, size.width, size.height));
    const Graphics::ISimple2DRegion& content = whole != nullptr ? *whole : *region;

    surface.SaveState();
    surface.ClipToRectangle(region != nullptr ? region->GetBounds() : whole->GetBounds());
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
    if (m_Cache != nullptr && m_Cache->GetSize() != size)
        m_Cache.reset();
    if (m_Cache == nullptr) {
        // A size the bitmap cannot hold leaves it without pixels: nothing can be drawn into it.
        m_Cache = std::make_unique<Graphics::CDIBBitmap>(size, 32);
        m_Dirty = true;
    }
    const bool transparent = m_Widget.IsTransparent();
    if (m_Dirty || !m_Buffered) {
        if (transparent)
            m_Cache->Clear();
        std::unique_ptr<Graphics::IDrawSurface> cacheSurface(m_Cache->CreateDrawSurface());
        if (cacheSurface != nullptr) {
            DrawContent(*cacheSurface, content);
            m_Dirty = false;
        }
    }
    Core::C2DRectangle copied(0, 0, size.width, size.height);
    if (region != nullptr)
        copied = region->GetIntersectionBounds(copied);
    const Core::C2DPoint at(copied.x, copied.y);
    const Core::C2DSize extent(copied.width, copied.height);
    if (transparent)
        surface.DrawBitmapAlpha(*m_Cache, at, at, extent, std::uint8_t(alpha & 0xFF));
    else
        surface.DrawBitmap(*m_Cache, at, at, extent);
}

void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface& surface,
                                                   const Graphics::ISimple2DRegion& region)
{
    if (Graphics::I2DGraphics* drawer = m_Widget.GetGraphics())
        drawer->Draw(surface, &region);
    for (CChildRecord& record : m_Widget.m_Children) {
        ILightWidget& child = *record.Get();
        if (!child.IsVisible())
            continue;
        const Core::C2DPoint position = child.GetPosition();
        const Core::C2DSize childSize = child.GetSize();
        std::unique_ptr<Graphics::ISimple2DRegion> inChild(region.Clone());
        inChild->Offset(Negated(position));
        inChild->IntersectWithRectangle(Core::C2DRectangle(0, 0, childSize.width, childSize.height));
        if (inChild->IsEmpty())
            continue;
        surface.Translate(position);
        child.GetRecursiveGraphics()->Draw(surface, inChild.get());
        surface.Translate(Negated(position));
    }
}

}  // namespace Zephal::GUI
