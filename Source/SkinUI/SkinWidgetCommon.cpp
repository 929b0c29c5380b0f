// The opening every widget element goes through: its container or an adapter of its own, its
// layout cell, its widget-stack entry, the common attributes (cursor, visibility, focus, enabled
// state, opacity, buffering, mouse sensitivity) and the common published properties.

#include "Core/AttributeReaders.h"
#include "Core/MessageLog.h"
#include "Core/TextHelpers.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/LightWidgetLayoutCell.h"
#include "GUI/WidgetLayoutCell.h"
#include "Graphics/Cursor.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using Core::IMessageLog;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamReal;

namespace {

// The attribute's value when present, else null; IsAttributeEqual only for present ones.
bool IsPresent(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return attributes.GetValue(name) != nullptr;
}

// "'<name>': <text>", built by appending (the operator+ chain trips a false overlap warning in
// optimised builds).
std::string Quoted(const std::string& name, const char* text)
{
    std::string message = "'";
    message += name;
    message += "': ";
    message += text;
    return message;
}

// Cursor, "visible" and "auto_focus": the steps light and native widgets share.
template <class Widget>
void ApplyCursorAndVisibility(CSkinUIElementsHandler& handler, Widget& widget,
                              const Containers::IConstNamedAttributes& attributes)
{
    if (std::unique_ptr<GUI::CCursor> cursor{handler.LoadCursorAttribute(attributes)})
        widget.SetCursor(cursor.get());
    if (IsPresent(attributes, "visible"))
        widget.SetVisible(!IsAttributeEqual(attributes, "visible", "false"));
    if (IsPresent(attributes, "auto_focus"))
        widget.SetAutoFocus(!IsAttributeEqual(attributes, "auto_focus", "false"));
}

// The enabled state (its publication's result does not count), the opacity.
template <class Widget>
void ApplyEnabledAndOpacity(CSkinUIElementsHandler& handler, Widget& widget,
                            const Containers::IConstNamedAttributes& attributes)
{
    handler.GetModelFactory().PublishEnableAttribute(&widget, attributes, nullptr);
    float opacity = 1.0f;
    if (handler.ReadOpacityAttribute(attributes, "opacity", opacity))
        widget.SetOpacity(opacity);
}

// ".mouse_over", ".focus" and ".opacity" of an element with an id; the first refusal ends the step.
bool PublishCommonProperties(CSkinUIElementsHandler& handler, GUI::IWidgetBase& widget,
                             const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    using GUI::IObject;
    using GUI::IWidgetBase;
    const CPublishedProperty mouseOver{"mouse_over", nullptr, kParamBoolean, 0.0f, 1.0f, nullptr, nullptr};
    const CPublishedProperty focus{"focus", nullptr, kParamBoolean, 0.0f, 1.0f, nullptr, nullptr};
    const CPublishedProperty opacity{"opacity", nullptr, kParamReal, 0.0f, 1.0f, nullptr, nullptr};
    return PublishReadOnlyElementProperty(handler, id, mouseOver, &widget, &IWidgetBase::IsMouseOver,
                                          &widget.GetMouseOverChangedEvent()) &&
           PublishElementProperty(handler, id, focus, static_cast<IObject*>(&widget), &IObject::HasFocus,
                                  &IObject::SetFocus, &widget.GetFocusChangedEvent()) &&
           PublishElementProperty(handler, id, opacity, static_cast<IObject*>(&widget), &IObject::GetOpacity,
                                  &IObject::SetOpacity, &widget.GetOpacityChangedEvent());
}

}  // namespace

bool CSkinUIElementsHandler::ReadOpacityAttribute(const Attributes& attributes, const char* name, float& opacity)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr || text[0] == '\0')
        return false;
    const bool percentage = std::strchr(text, '%') != nullptr;
    double parsed = 0.0;
    float value = percentage ? 100.0f : 1.0f;
    // A text that is no number gives the default; one that reads as NaN or infinity counts as absent.
    if (CoreUtilities::ParseDouble(text, parsed) != 0) {
        value = ReadFloatAttribute(attributes, name, std::numeric_limits<float>::quiet_NaN());
        if (std::isnan(value))
            return false;
    }
    if (percentage)
        value *= 0.01f;
    opacity = std::min(1.0f, std::max(value, 0.0f));
    return true;
}

GUI::ILightWidget* CSkinUIElementsHandler::GetCurrentLightContainer() const
{
    return GetCurrentWidget().second;
}

GUI::IWidget* CSkinUIElementsHandler::GetCurrentNativeWidget() const
{
    return GetCurrentWidget().first;
}

GUI::CCursor* CSkinUIElementsHandler::LoadCursorAttribute(const Attributes& attributes)
{
    std::unique_ptr<char[]> path{m_Parser != nullptr ? m_Parser->GetFilePathAttribute(attributes, "cursor") : nullptr};
    if (path == nullptr)
        return nullptr;
    const char* system = std::strstr(path.get(), GUI::CCursor::kSystemPrefix);
    if (system != nullptr) {
        const std::string name = system + std::strlen(GUI::CCursor::kSystemPrefix);
        const int kind = GUI::CCursor::GetSystemCursorKind((std::string(GUI::CCursor::kSystemPrefix) + name).c_str());
        if (kind >= 0)
            return GUI::CCursor::CreateSystemCursor(kind);
        Log(IMessageLog::kWarning, Quoted(name, "unknown system cursor. Using default cursor instead.").c_str());
        return nullptr;
    }
    if (GUI::CCursor* cursor = GUI::CCursor::CreateFromFile(path.get()))
        return cursor;
    Log(IMessageLog::kWarning, Quoted(path.get(), "could not load cursor. Using default cursor instead.").c_str());
    return nullptr;
}

bool CSkinUIElementsHandler::ApplyWidgetProperties(GUI::ILightWidget& widget, const Attributes& attributes)
{
    ApplyCursorAndVisibility(*this, widget, attributes);
    ApplyEnabledAndOpacity(*this, widget, attributes);
    const char* buffering = IsPresent(attributes, "buffered") ? "buffered" : "anti_flicker";
    if (IsAttributeEqual(attributes, buffering, "true"))
        widget.SetBuffered(true);
    return PublishCommonProperties(*this, widget, attributes);
}

bool CSkinUIElementsHandler::ApplyNativeWidgetProperties(GUI::IWidget& widget, const Attributes& attributes)
{
    ApplyCursorAndVisibility(*this, widget, attributes);
    int mode = 2;
    if (IsAttributeEqual(attributes, "offscreen_type", "card"))
        mode = 1;
    else if (IsAttributeEqual(attributes, "offscreen_type", "none"))
        mode = 0;
    for (const char* name : {"anti_flicker", "buffered"})
        if (IsPresent(attributes, name) && !IsAttributeEqual(attributes, name, "true"))
            mode = 0;
    widget.SetOffscreenMode(mode);
    if (m_SkinUI->GetRefreshPriority() > 1)
        widget.SetAsyncRedraw(true);
    ApplyEnabledAndOpacity(*this, widget, attributes);
    return PublishCommonProperties(*this, widget, attributes);
}

bool CSkinUIElementsHandler::OpenWidgetCommon(GUI::ILightWidget* widget, const Attributes& attributes,
                                              bool mouseSensitiveDefault, const Core::C2DSize& size, bool autoWidth,
                                              bool autoHeight, bool applySize)
{
    GUI::ILightWidget* container = GetCurrentLightContainer();
    bool result = false;
    if (container == nullptr || !m_RootState.lightMode || IsAttributeEqual(attributes, "system_widget", "true")) {
        // The adapter is a plain view, no native control: it does not count against the window's
        // limit of native views, so a collection of thousands of items still loads.
        auto* adapter = new GUI::CLightWidgetAdapter(widget, true);
        m_SkinUI->AddNativeWidget(adapter);
        const bool applied = ApplyNativeWidgetProperties(*adapter, attributes);
        const bool opened = OpenAdaptedWidget(adapter, attributes, size, autoWidth, autoHeight, applySize);
        result = applied && opened;
    } else {
        const bool applied = ApplyWidgetProperties(*widget, attributes);
        const bool placed =
            CreateLightWidgetLayoutCell(*widget, attributes, size, autoWidth, autoHeight, applySize) != nullptr;
        container->AddChild(widget, true);
        m_SkinUI->AddLightWidget(widget);
        PushWidget(nullptr, widget);
        result = applied && placed;
    }
    widget->SetMouseSensitive(mouseSensitiveDefault ? !IsAttributeEqual(attributes, "mouse_sensitive", "false")
                                                    : IsAttributeEqual(attributes, "mouse_sensitive", "true"));
    return result;
}

namespace {

// Steps 1 to 3 of opening a native widget: its cell, placed relative to the enclosing light
// container, and its deferred open request.
bool PlaceNativeWidget(CSkinUIElementsHandler& handler, GUI::ICreatableWidget& widget,
                       const Containers::IConstNamedAttributes& attributes, const Core::C2DSize& size, bool autoWidth,
                       bool autoHeight, bool applySize)
{
    GUI::ILightWidget* container = handler.GetCurrentLightContainer();
    GUI::CWidgetLayoutCell* cell =
        handler.CreateWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, applySize);
    if (cell != nullptr)
        cell->SetReferenceWidget(container);
    handler.RequestOpenWidget(&widget);
    return cell != nullptr;
}

}  // namespace

bool CSkinUIElementsHandler::OpenAdaptedWidget(GUI::CLightWidgetAdapter* adapter, const Attributes& attributes,
                                               const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                               bool applySize)
{
    const bool placed = PlaceNativeWidget(*this, *adapter, attributes, size, autoWidth, autoHeight, applySize);
    PushWidget(adapter, adapter->GetRoot());
    return placed;
}

bool CSkinUIElementsHandler::OpenNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes,
                                              const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                              bool applySize)
{
    // Past the window's limit the view is still kept and closed with the skin, but the load fails,
    // so no native view is ever made for it.
    const bool allowed = ChargeNativeView();
    const bool placed = PlaceNativeWidget(*this, *widget, attributes, size, autoWidth, autoHeight, applySize);
    m_SkinUI->AddNativeWidget(widget);
    PushWidget(widget, nullptr);
    return allowed && placed;
}

}  // namespace Zephal::SkinEngine
