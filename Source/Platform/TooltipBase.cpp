/*
 * Manages a tooltip rectangle registered with the desktop on one owner's native view. The Create*
 * methods detach any previous owner, store the new one, register its rectangle, and subscribe to
 * its size changes. Each size change removes the registration and registers it again. The desktop
 * later calls GetTooltipText with the pointer position, and the text is read from the source only
 * then. The registration tag and its view are kept as a pair, so removal always targets the view
 * that holds the tag.
 */
#include "Platform/TooltipBase.h"

#include "Desktop/Views/Desktop.h"
#include "Graphics/Font.h"
#include "Graphics/SharedFont.h"
#include "Graphics/TextDrawer.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/NativeView.h"
#include "Platform/Window.h"

namespace Zephal::GUI::Widgets {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

// Without a shared default font, a font from a default description is used, so m_Font is never
// null.
std::unique_ptr<Graphics::IFont> CloneDefaultFont()
{
    const Graphics::IFont* font = Graphics::CSharedFont::GetDefault();
    return std::unique_ptr<Graphics::IFont>(font != nullptr ? font->Clone()
                                                            : new Graphics::CFont(Graphics::CFontDescription()));
}

}  // namespace

CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>& text, bool balloonStyle)
    : m_Text(text), m_Font(CloneDefaultFont()), m_BalloonStyle(balloonStyle)
{
    // The listener's handler does nothing; it is detached in the destructor.
    m_Text.GetValueChangedEvent().AddListener(&m_TextCommand);
}

CTooltipBase::~CTooltipBase()
{
    m_Text.GetValueChangedEvent().RemoveListener(&m_TextCommand);
    Detach();
}

bool CTooltipBase::CreateInWidget(IWidget* owner)
{
    Detach();
    if (owner == nullptr)
        return false;
    m_OwnerWidget = owner;
    // If the widget has no native view yet, nothing is registered, but the size listener stays. A
    // later size change can then register.
    Register();
    owner->GetSizeChangedEvent().AddListener(&m_RectangleCommand);
    return true;
}

bool CTooltipBase::CreateInLightWidget(ILightWidget* owner)
{
    Detach();
    if (owner == nullptr)
        return false;
    m_OwnerLightWidget = owner;
    Register();
    owner->GetSizeChangedEvent().AddListener(&m_RectangleCommand);
    // The owner and listener stay even when there is no host, so a size change once hosted can
    // register.
    return owner->GetHost() != nullptr;
}

bool CTooltipBase::CreateInWindow(IWindow* window)
{
    Detach();
    IWidget* content = window != nullptr ? window->GetContentWidget() : nullptr;
    // Detach already ran above, so a window without a content widget leaves the tooltip with no
    // owner.
    return content != nullptr && CreateInWidget(content);
}

void CTooltipBase::UpdateRectangle()
{
    // A remove-then-add replaces the old rectangle instead of adding a second one.
    RemoveRegistration();
    Register();
}

void CTooltipBase::SetFont(const Graphics::IFont& font)
{
    // Copied before the old copy goes: the font given may be the one kept.
    std::unique_ptr<Graphics::IFont> copy(font.Clone());
    m_Font = std::move(copy);
}

void CTooltipBase::Register()
{
    C2DRectangle rect;
    Desktop::CDesktopView* view = nullptr;
    if (m_OwnerWidget != nullptr) {
        view = Desktop::AsDesktopView(m_OwnerWidget->GetNativeHandle());
        const Core::C2DSize size = m_OwnerWidget->GetSize();
        // The widget's whole area, in its own coordinates.
        rect = C2DRectangle(0, 0, size.width, size.height);
    } else if (m_OwnerLightWidget != nullptr) {
        IWidget* host = m_OwnerLightWidget->GetHost();
        view = host != nullptr ? Desktop::AsDesktopView(host->GetNativeHandle()) : nullptr;
        // Only the part of the light widget visible in its host's view.
        rect = GetVisibleRectangleInHost(*m_OwnerLightWidget);
    }
    if (view == nullptr)
        return;
    // The tooltip passes itself as user data; GetTooltipText answers nothing when that data is
    // null.
    m_Tag = Desktop::CDesktop::GetCurrent().AddTooltipRect(*view, rect, *this, this);
    // A tag of -1 means the desktop refused the rectangle, so no view is recorded.
    m_RegisteredView = m_Tag != -1 ? view : nullptr;
}

void CTooltipBase::RemoveRegistration()
{
    // Resetting both fields afterwards makes a second call do nothing.
    if (m_Tag != -1 && m_RegisteredView != nullptr)
        Desktop::CDesktop::GetCurrent().RemoveTooltip(*m_RegisteredView, m_Tag);
    m_Tag = -1;
    m_RegisteredView = nullptr;
}

void CTooltipBase::Detach()
{
    RemoveRegistration();
    if (m_OwnerWidget != nullptr)
        m_OwnerWidget->GetSizeChangedEvent().RemoveListener(&m_RectangleCommand);
    if (m_OwnerLightWidget != nullptr)
        m_OwnerLightWidget->GetSizeChangedEvent().RemoveListener(&m_RectangleCommand);
    m_OwnerWidget = nullptr;
    m_OwnerLightWidget = nullptr;
}

bool CTooltipBase::IsInsideOwner(const C2DPoint& point)
{
    if (m_OwnerWidget != nullptr)
        return m_OwnerWidget->HitTest(point);
    if (m_OwnerLightWidget == nullptr)
        return false;
    const C2DPoint origin = m_OwnerLightWidget->GetPositionInHost();
    const Core::C2DSize size = m_OwnerLightWidget->GetSize();
    const C2DRectangle area(origin.x, origin.y, size.width, size.height);
    // The point is in host coordinates. Example: origin (10, 20), size 30 x 5. Point (40, 22)
    // fails because 40 >= 10 + 30, while point (15, 22) reaches HitTest as (5, 2).
    if (point.x < area.x || point.y < area.y || point.x >= area.x + area.width || point.y >= area.y + area.height)
        return false;
    return m_OwnerLightWidget->HitTest(C2DPoint(point.x - origin.x, point.y - origin.y));
}

bool CTooltipBase::GetTooltipText(Desktop::CDesktopView&, int, const C2DPoint& point, void* userData, std::string& text)
{
    // The view and tag are not checked; only the user data and the owner's hit test decide.
    if (userData == nullptr || !IsInsideOwner(point))
        return false;
    // A long text shows its first bytes, as a text drawer does.
    text = Graphics::CTextDrawer::ShownText(m_Text.Get());
    return true;
}

}  // namespace Zephal::GUI::Widgets
