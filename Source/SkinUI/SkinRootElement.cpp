// The SKIN root element: the window's texts, report switches, refresh priority, background, size
// and opacity, the root of the layout and of the widget tree, and the window's two published
// properties.

#include "Core/AttributeReaders.h"
#include "Core/NamedAttributes.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/WidgetLayoutCell.h"
#include "Graphics/ImageGraphics.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIFactory.h"
#include "SkinUI/SkinWindowInterfaces.h"

#include <memory>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamReal;

namespace {

// Set on every window as its engine version. The language version comes from the skin's own
// attribute.
constexpr const char* kEngineVersion = "1.8";

// Setters always get text: an absent attribute becomes "".
const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The background drawer and whether the skin fits its content.
struct CBackground
{
    // Owns the drawer until OnSkinElement releases it to the root light widget or to the window.
    std::unique_ptr<Graphics::I2DGraphics> drawer;
    // Stays 0×0 for a colour background and for a repeated image.
    Core::C2DSize size{0, 0};
    // False only for a non-repeated image, whose size then fixes the window's size.
    bool fitsContent = true;
};

CBackground MakeBackground(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes)
{
    CBackground background;
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    const bool alpha = handler.LoadImageAttribute(attributes, "background_image", image, mask);
    // Both references are owned here and deleted on every return path.
    const std::unique_ptr<Graphics::ISharedImage> imageReference{image};
    const std::unique_ptr<Graphics::ISharedBitmap> maskReference{mask};
    // With no image, a colour fill (black by default) leaves the size at 0×0 and the content
    // fitted.
    if (image == nullptr) {
        background.drawer = std::make_unique<Graphics::CColorDrawer>(
            Containers::GetColorAttribute(attributes, "background_color", Graphics::CColor(0, 0, 0)), true);
        return background;
    }
    auto drawer = std::make_unique<Graphics::CImageGraphics>();
    if (alpha)
        drawer->SetAlphaImage(*image, mask, 255);
    else
        drawer->SetImage(*image, mask);
    const bool repeat = IsAttributeEqual(attributes, "repeat", "true");
    // "stretch" is checked after "repeat", so when both are "true" the stretch mode is set last.
    // fitsContent still follows "repeat" alone.
    if (repeat)
        drawer->SetDrawMode(1);
    if (IsAttributeEqual(attributes, "stretch", "true"))
        drawer->SetDrawMode(2);
    background.fitsContent = repeat;
    // For example, a non-repeated 300×200 image gives size 300×200 and fitsContent false.
    if (!repeat)
        background.size = drawer->GetImageSize();
    background.drawer = std::move(drawer);
    return background;
}

}  // namespace

bool CSkinUIFactory::OnSkinElement(const Attributes& attributes)
{
    // A root-open callback replaces all of the handling below.
    if (m_RootOpen)
        return m_RootOpen(*this, attributes);
    bool ok = m_Handler.GetModelFactory().OnModelElement(attributes);
    ISkinUI* skinUI = m_Handler.GetSkinUI();
    // A child skin takes its parent's refresh priority before its own attributes are read.
    if (ISkinUI* parent = m_Handler.GetParentSkinUI())
        skinUI->SetRefreshPriority(parent->GetRefreshPriority());
    m_Handler.PushTextStyle(attributes);
    ConfigureWindow(attributes);

    CBackground background = MakeBackground(m_Handler, attributes);
    const int width = m_Handler.ReadIntAttribute(attributes, "width", -1, -1, CSkinUIElementsHandler::kMaxPixels);
    const int height = m_Handler.ReadIntAttribute(attributes, "height", -1, -1, CSkinUIElementsHandler::kMaxPixels);
    Core::C2DSize size = background.size;
    // When one side is given, the other comes from the window's current size, not the image. For
    // example, a 300×200 image with width="400" gives 400 × the window's current height.
    if (width != -1 || height != -1) {
        const Core::C2DSize current = m_Window->GetSize();
        size = Core::C2DSize(width != -1 ? width : current.width, height != -1 ? height : current.height);
    }
    // A side is automatic only when it is absent and the background fits its content. A
    // non-repeated image fixes both sides.
    const bool autoWidth = width == -1 && background.fitsContent;
    const bool autoHeight = height == -1 && background.fitsContent;
    // A size known now is counted before any picture of the skin is decoded.
    if (!autoWidth || !autoHeight)
        ok = ReserveWindowSurfaces(size) && ok;
    // Only image backgrounds are charged a stretched copy, at the size just computed.
    if (auto* picture = dynamic_cast<Graphics::CImageGraphics*>(background.drawer.get()))
        m_Handler.ChargeStretchedCopy(*picture, size);

    CSkinUIElementsHandler::CHandlerState state;
    state.lightMode = !IsAttributeEqual(attributes, "light_mode", "false");
    GUI::CWidgetLayoutCell* windowCell = nullptr;
    // In light mode (the default), the window's cell takes no attributes and a 0×0 automatic size.
    // A root light widget then holds the background and opens with the skin's attributes and size.
    // Otherwise the window itself draws the background, and its cell gets those attributes.
    if (state.lightMode && !IsAttributeEqual(attributes, "system_widget", "true")) {
        // Tells OnSkinElementEnd to pop the extra widget and text style that this path leaves.
        m_RootLightWidgetPushed = true;
        windowCell = m_Handler.CreateWidgetLayoutCell(*m_Window, Containers::CNamedAttributes(), Core::C2DSize(0, 0),
                                                      true, true, false);
        m_Handler.PushWidget(m_Window, nullptr);
        // After release, background.drawer is null, and the widget holds the drawer.
        auto* root = new GUI::LightWidgets::CGraphicsLightWidget(background.drawer.release(), 1);
        ok = m_Handler.OpenWidgetCommon(root, attributes, false, size, autoWidth, autoHeight, true) && ok;
    } else {
        m_RootLightWidgetPushed = false;
        m_Window->SetBackgroundDrawer(background.drawer.release());
        const bool applied = m_Handler.ApplyNativeWidgetProperties(*m_Window, attributes);
        windowCell = m_Handler.CreateWidgetLayoutCell(*m_Window, attributes, size, autoWidth, autoHeight, true);
        m_Handler.PushWidget(m_Window, nullptr);
        // Placed after the cell and push, so a failed native property still leaves the window
        // pushed.
        ok = ok && applied;
    }
    // A missing cell is a failure, and the handler state then keeps no group.
    ok = ok && windowCell != nullptr;
    if (windowCell != nullptr) {
        skinUI->AddLayoutGroup(windowCell);
        // The window's cell is added to the skin UI as a layout group, then made inactive.
        windowCell->SetActive(false);
        state.group = windowCell;
        state.groupInsertionPoint = windowCell->GetInsertAfter();
    }
    m_Handler.SetHandlerState(state);

    // The opacity changes only when the attribute is read. Otherwise the window keeps its own.
    float opacity = 1.0f;
    if (m_Handler.ReadOpacityAttribute(attributes, "window.opacity", opacity))
        m_Window->SetOpacity(opacity);
    // Published even when earlier steps failed, so the skin can still refer to the names.
    return PublishWindowProperties() && ok;
}

void CSkinUIFactory::ConfigureWindow(const Attributes& attributes)
{
    // Info messages are off unless "true". Warnings are on unless "false".
    m_Window->SetShowInfo(IsAttributeEqual(attributes, "show_info", "true"));
    m_Window->SetShowWarnings(!IsAttributeEqual(attributes, "show_warnings", "false"));
    m_Window->SetName(TextOrEmpty(attributes.GetValue("name")));
    m_Window->SetAuthor(TextOrEmpty(attributes.GetValue("author")));
    m_Window->SetComment(TextOrEmpty(attributes.GetValue("comment")));
    m_Window->SetEngineVersion(kEngineVersion);
    m_Window->SetLanguageVersion(TextOrEmpty(attributes.GetValue("language_version")));
    // The priority changes only when the attribute is present. "normal" gives 1, "high" gives 2,
    // and any other text gives 0.
    if (attributes.GetValue("refresh_priority") != nullptr) {
        unsigned priority = 0;
        if (IsAttributeEqual(attributes, "refresh_priority", "normal"))
            priority = 1;
        else if (IsAttributeEqual(attributes, "refresh_priority", "high"))
            priority = 2;
        m_Window->SetRefreshPriority(priority);
    }
}

bool CSkinUIFactory::PublishWindowProperties()
{
    // The value texts' first entry, "Not loaded", stands for the minimum 0.
    const CPublishedProperty opacity{"opacity", "Window Opacity", kParamReal, 0.0f, 1.0f, nullptr, "%.2f"};
    const CPublishedProperty loaded{"loaded", "Window Loaded", kParamBoolean, 0.0f, 1.0f, "Not loaded;Loaded", nullptr};
    using GUI::IObject;
    // Opacity is read and written through IObject, and without a change event.
    const bool opacityPublished = PublishElementProperty(m_Handler, "window", opacity, static_cast<IObject*>(m_Window),
                                                         &IObject::GetOpacity, &IObject::SetOpacity, nullptr);
    // Loaded is read-only, with its change event coming from the window.
    const bool loadedPublished = PublishReadOnlyElementProperty(
        m_Handler, "window", loaded, m_Window, &ISkinWindow::IsLoaded, &m_Window->GetLoadedChangedEvent());
    return opacityPublished && loadedPublished;
}

bool CSkinUIFactory::OnSkinElementEnd()
{
    if (m_RootClose)
        return m_RootClose(*this);
    // Always pops the widget most recently pushed. The light-mode path pops one more widget and
    // one more text style than the system-widget path.
    m_Handler.PopWidget();
    if (m_RootLightWidgetPushed) {
        m_Handler.PopWidget();
        m_Handler.PopTextStyle();
    }
    // Matches the PushTextStyle made at the start of OnSkinElement.
    m_Handler.PopTextStyle();
    // The widgets are laid out before their views open: a window past its budget opens none.
    return BuildWidgets(m_Handler, [this] { return ChargeWindowSurfaces(); });
}

}  // namespace Zephal::SkinEngine
