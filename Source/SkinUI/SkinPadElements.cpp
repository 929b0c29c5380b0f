// The pads that edit one parameter per axis (the XY pad, the zoom selector, the joystick and the
// scratch pad) and the parameter text control, dragged like a knob; the scratch pad's published
// pixel ranges.

#include "Core/AttributeReaders.h"
#include "Core/MessageLog.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinStateImages.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Pads/GUIImageParamJoystick.h"
#include "Widgets/Pads/GUIParamMouseCoordinates.h"
#include "Widgets/Pads/GUIXYZoomSelector.h"
#include "Widgets/Pads/ParamScratchPad.h"
#include "Widgets/Texts/GUIParamTextControl.h"

#include <limits>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using Core::IMessageLog;
using DataModel::Controls::CParamControl;
namespace Widgets = DataModel::GUIWidgets;

namespace {

using Attributes = Containers::IConstNamedAttributes;

// One axis of a pad: its attribute prefix and its control.
struct CAxis
{
    // Put before each attribute name of the axis, as in "x_param_id".
    const char* prefix;
    // Refers into the pad, so an axis list must not outlive its widget.
    CParamControl& control;
};

bool HasParamId(const Attributes& attributes, const char* prefix)
{
    // Only the attribute's presence counts, not its value.
    return attributes.GetValue((std::string(prefix) + "param_id").c_str()) != nullptr;
}

// Queues the connect request of each axis that names a parameter; whether any did.
bool ConnectAxes(CSkinUIElementsHandler& handler, const std::vector<CAxis>& axes, const Attributes& attributes)
{
    bool any = false;
    // Every axis that names a parameter is queued; the loop does not stop at the first one.
    for (const CAxis& axis : axes) {
        if (!HasParamId(attributes, axis.prefix))
            continue;
        handler.ConnectParameter(&axis.control, attributes, axis.prefix);
        any = true;
    }
    return any;
}

void WarnUnconnected(CSkinUIElementsHandler& handler, const char* axes)
{
    CSkinParser* parser = handler.GetParser();
    // Without a parser the warning begins with an empty file name.
    std::string text(parser != nullptr ? parser->GetCurrentFile() : "");
    text += ", not connected to any parameter (";
    text += axes;
    text += ")";
    handler.Log(IMessageLog::kWarning, text.c_str());
}

// Every axis's control attributes, each run whatever the others answered.
bool ApplyAxesAttributes(CSkinUIElementsHandler& handler, const std::vector<CAxis>& axes, const Attributes& attributes)
{
    bool result = true;
    for (const CAxis& axis : axes)
        result = handler.ApplyParamControlAttributes(axis.control, attributes, axis.prefix) && result;
    return result;
}

// "width" x "height" of a pad, a missing side (-1) starting at 0 and sized by the layout; the
// drawer takes the size, then the widget opens mouse-sensitive.
bool OpenPad(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget, Graphics::I2DGraphics& drawer,
             const Attributes& attributes)
{
    constexpr int kMax = CSkinUIElementsHandler::kMaxPixels;
    // A default of -1 within the allowed range marks a side the skin leaves out; other values lie
    // between -1 and kMaxPixels.
    const int width = handler.ReadIntAttribute(attributes, "width", -1, -1, kMax);
    const int height = handler.ReadIntAttribute(attributes, "height", -1, -1, kMax);
    // A missing side starts at 0, and its auto-size flag below lets the layout size it.
    const Core::C2DSize size(width != -1 ? width : 0, height != -1 ? height : 0);
    drawer.SetSize(size);
    return handler.OpenWidgetCommon(widget, attributes, true, size, width == -1, height == -1, true);
}

// An axis's pixel range attribute: -1 (or none) leaves the widget's own (false); 0 locks the axis
// (drags and steps leave it alone); a range below 0 would move it backwards and is raised to 0 with
// a warning.
bool ReadPixelRange(CSkinUIElementsHandler& handler, const Attributes& attributes, const char* name, int& range)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The first read allows any int, so it tells a missing or -1 value apart from the others.
    if (handler.ReadIntAttribute(attributes, name, -1, kMin, kMax) == -1)
        return false;
    // The second read, with a minimum of 0, gives the value used: "-5" passes the first test and
    // is read here as 0.
    range = handler.ReadIntAttribute(attributes, name, -1, 0, kMax);
    return true;
}

// One axis of the scratch pad: its pixel range's getter and setter.
struct CScratchAxis
{
    const char* prefix;
    int (Widgets::CParamScratchPad::*get)() const;
    void (Widgets::CParamScratchPad::*set)(int);
};

// Member pointers let one loop set and publish each axis's range, in the order x, y, z.
constexpr CScratchAxis kScratchAxes[] = {
    {"x_", &Widgets::CParamScratchPad::GetXPixelRange, &Widgets::CParamScratchPad::SetXPixelRange},
    {"y_", &Widgets::CParamScratchPad::GetYPixelRange, &Widgets::CParamScratchPad::SetYPixelRange},
    {"z_", &Widgets::CParamScratchPad::GetZPixelRange, &Widgets::CParamScratchPad::SetZPixelRange},
};

// The axis's "pixel_range" attribute, then its publication when the skin refers to it.
bool ApplyScratchPixelRange(CSkinUIElementsHandler& handler, Widgets::CParamScratchPad& pad, const CScratchAxis& axis,
                            const Attributes& attributes)
{
    // The name of the attribute, and of the published property: "x_pixel_range", for example.
    const std::string key = std::string(axis.prefix) + "pixel_range";
    int range = 0;
    if (ReadPixelRange(handler, attributes, key.c_str(), range))
        (pad.*axis.set)(range);
    const char* id = GetElementId(attributes);
    // Without an element id nothing refers to the pad, so nothing is published.
    if (id == nullptr)
        return true;
    // Published as an integer property read and written through the axis's getter and setter on
    // the pad.
    const CPublishedProperty property{key.c_str(), nullptr, DataModel::Objects::kParamInteger, 0.0f, 2147483648.0f,
                                      nullptr,     "%.2f"};
    return PublishElementProperty(handler, id, property, &pad, axis.get, axis.set, nullptr);
}

// The text control's colour in each state: disabled and hover fall back on the normal colour, focus
// on hover, pushed on focus.
void ApplyTextControlColours(CSkinUIElementsHandler& handler, Widgets::CTextControlGraphics& drawer,
                             const Attributes& attributes)
{
    using namespace Widgets::PushableWidget;
    const Graphics::CColor normal = handler.GetCurrentTextColor();
    const Graphics::CColor hover = Containers::GetColorAttribute(attributes, "text_color_hover", normal);
    // The fallbacks chain: given only "text_color_hover", focus and pushed take the hover colour,
    // and disabled takes the normal one.
    const Graphics::CColor focus = Containers::GetColorAttribute(attributes, "text_color_focus", hover);
    drawer.SetTextColor(kNormal, normal);
    drawer.SetTextColor(kDisabled, Containers::GetColorAttribute(attributes, "text_color_disabled", normal));
    drawer.SetTextColor(kMouseOver, hover);
    drawer.SetTextColor(kFocused, focus);
    drawer.SetTextColor(kPushed, Containers::GetColorAttribute(attributes, "text_color_pushed", focus));
}

}  // namespace

bool CSkinUIElementsHandler::OnXYParamPadElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    // Every axis starts on the model's placeholder parameter until the queued connect requests
    // replace it.
    CParameter& placeholder = *m_SkinUI->GetSkinModel().GetParamPlaceholder();
    auto* pad = new Widgets::CGUIParamMouseCoordinates(placeholder, placeholder);
    const std::vector<CAxis> axes{{"x_", pad->GetXControl()}, {"y_", pad->GetYControl()}};
    if (!ConnectAxes(*this, axes, attributes))
        WarnUnconnected(*this, "x or y");
    const bool controls = ApplyAxesAttributes(*this, axes, attributes);
    const bool opened = OpenPad(*this, pad, *pad->GetGraphics(), attributes);
    // Both steps run before the results are combined, so a failing attribute never keeps the pad
    // from opening.
    return controls && opened;
}

bool CSkinUIElementsHandler::OnXYZoomSelectPadElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    CParameter& placeholder = *m_SkinUI->GetSkinModel().GetParamPlaceholder();
    auto* pad =
        new Widgets::CGUIXYZoomSelector(placeholder, placeholder, placeholder, placeholder, placeholder, placeholder);
    const std::vector<CAxis> axes{{"x_", pad->GetXControl()},
                                  {"y_", pad->GetYControl()},
                                  {"x_zoom_", pad->GetXZoomControl()},
                                  {"y_zoom_", pad->GetYZoomControl()},
                                  {"x_offset_", pad->GetXOffsetControl()},
                                  {"y_offset_", pad->GetYOffsetControl()}};
    // Unlike the other pads, the zoom selector gives no warning when no axis is connected.
    ConnectAxes(*this, axes, attributes);
    pad->GetGraphics()->GetRectangleGraphics().SetColor(
        Containers::GetColorAttribute(attributes, "color", Graphics::CColor(255, 255, 255)));
    const bool controls = ApplyAxesAttributes(*this, axes, attributes);
    const bool opened = OpenPad(*this, pad, *pad->GetGraphics(), attributes);
    return controls && opened;
}

bool CSkinUIElementsHandler::OnXYZImageParamJoystickElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    CParameter& placeholder = *m_SkinUI->GetSkinModel().GetParamPlaceholder();
    auto* joystick = new Widgets::CGUIImageParamJoystick(placeholder, placeholder, placeholder);
    const std::vector<CAxis> axes{
        {"x_", joystick->GetXControl()}, {"y_", joystick->GetYControl()}, {"z_", joystick->GetZControl()}};
    bool result = true;
    bool any = false;
    for (const CAxis& axis : axes) {
        if (HasParamId(attributes, axis.prefix)) {
            ConnectParameter(&axis.control, attributes, axis.prefix);
            // Only a connected axis gets its enable attribute published.
            result = m_ModelFactory.PublishEnableAttribute(&axis.control, attributes, axis.prefix) && result;
            any = true;
        } else {
            // An axis that names no parameter is disabled on its control.
            axis.control.SetEnabled(false);
        }
    }
    if (!HasParamId(attributes, "z_"))
        joystick->SetZEnabled(false);
    if (!any)
        WarnUnconnected(*this, "x, y or z");
    result = ApplyAxesAttributes(*this, axes, attributes) && result;
    Widgets::CImageJoystickGraphics& drawer = *joystick->GetGraphics();
    // The thumb's pictures in each state come from the "thumb_image" attributes.
    SetStateImages(*this, drawer, attributes, "thumb_image");
    drawer.SetHMargin(ReadIntAttribute(attributes, "h_margin", drawer.GetHMargin(), 0, kMaxPixels));
    drawer.SetVMargin(ReadIntAttribute(attributes, "v_margin", drawer.GetVMargin(), 0, kMaxPixels));
    result = ApplyPushedAttribute(joystick->GetPushableState(), attributes) && result;
    const bool opened = OpenPad(*this, joystick, drawer, attributes);
    return result && opened;
}

bool CSkinUIElementsHandler::OnXYZParamScratchPadElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    CParameter& placeholder = *m_SkinUI->GetSkinModel().GetParamPlaceholder();
    auto* pad = new Widgets::CParamScratchPad(placeholder, placeholder, placeholder);
    const std::vector<CAxis> axes{{"x_", pad->GetXControl()}, {"y_", pad->GetYControl()}, {"z_", pad->GetZControl()}};
    if (!ConnectAxes(*this, axes, attributes))
        WarnUnconnected(*this, "x, y or z");
    // Without a z parameter the scratch pad turns its z axis off, as the joystick does.
    if (!HasParamId(attributes, "z_"))
        pad->SetZEnabled(false);
    bool result = ApplyAxesAttributes(*this, axes, attributes);
    for (const CScratchAxis& axis : kScratchAxes)
        result = ApplyScratchPixelRange(*this, *pad, axis, attributes) && result;
    const bool opened = OpenPad(*this, pad, *pad->GetGraphics(), attributes);
    return result && opened;
}

bool CSkinUIElementsHandler::OnParamTextControlElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* control = new Widgets::CGUIParamTextControl(*m_SkinUI->GetSkinModel().GetParamPlaceholder(), true);
    ConnectParameter(&control->GetParamControl(), attributes, nullptr);
    ConnectConstParameter(&control->GetTextViewer(), attributes);
    Widgets::CTextControlGraphics& graphics = *control->GetGraphics();
    Graphics::CTextDrawer& text = graphics.GetTextDrawer();
    HoldTextSize(text);
    const bool drawer = ApplyTextDrawerAttributes(text, attributes);
    const bool format =
        m_ModelFactory.ApplyValueFormatAttributes(control->GetTextViewer().GetValueToText(), attributes);
    const int width = ReadIntAttribute(attributes, "width", -1, -1, kMaxPixels);
    const int height = ReadIntAttribute(attributes, "height", -1, -1, kMaxPixels);
    if (width == -1) {
        Graphics::CTextOptions options = text.GetTextOptions();
        // With no width, word breaking is turned off, so the text is measured on one line instead
        // of wrapping at width 0.
        options.flags &= ~Graphics::CTextOptions::kWordBreak;
        text.SetTextOptions(options);
    }
    const bool measuring = width == -1 || height == -1;
    // A free width is measured at 0, and a given width is measured at that width to find the
    // height: width 80 with no height gives 80 x the measured height.
    const Core::C2DSize measured = measuring ? text.MeasureText(width == -1 ? 0 : width, nullptr) : Core::C2DSize();
    const Core::C2DSize size(width != -1 ? width : measured.width, height != -1 ? height : measured.height);
    // The text drawer keeps resizing each side that the skin left free.
    text.SetAutoSize(width == -1, height == -1);
    ApplyTextControlColours(*this, graphics, attributes);
    const int range = ReadPixelRangeAttribute(attributes);
    // -1 leaves the control's own pixel range.
    if (range != -1)
        control->SetPixelRange(range);
    // Dragging is vertical unless "orientation" is "horizontal".
    control->SetHorizontalDrag(IsAttributeEqual(attributes, "orientation", "horizontal"));
    const bool controlResult = ApplyParamControlAttributes(control->GetParamControl(), attributes, nullptr);
    // Both layout auto-size flags are false here; sides the skin leaves free follow the text
    // drawer's auto size instead.
    const bool opened = OpenWidgetCommon(control, attributes, true, size, false, false, width != -1);
    // All four steps have already run, so one failure does not skip the others.
    return drawer && format && controlResult && opened;
}

}  // namespace Zephal::SkinEngine
